#pragma once
// The file layer on POSIX systems.

#include "FileSystem.h"

#include <string>

namespace mpremark {

class TPosixFileSystem : public TFileSystem {
public:
    // The input opened for reading; a directory is refused ("I/O error 21").
    std::unique_ptr<TInputFile> OpenInput(const std::string& path) override;
    // A new file beside path, with the permissions a newly created file gets
    // (0666 less the umask), renamed over path at Commit after a flush to
    // disk; a link at path is replaced, never written through.
    std::unique_ptr<TOutputFile> CreateOutput(const std::string& path) override;
    // An unnamed file in the system's temporary folder ($TMPDIR or /tmp).
    std::unique_ptr<TScratchFile> CreateScratch() override;
};

// Makes SIGINT, SIGTERM and SIGHUP remove the new files of unfinished
// outputs before they end the program, so that an interrupted pass leaves
// nothing in the output's folder.
void RemoveUnfinishedOutputsOnSignals();

// The error of a failed call on path, by its errno value: ENOENT is "File
// not found", or "Invalid filename" when path's folder does not exist;
// ENOTDIR "Invalid filename"; EMFILE and ENFILE "Too many open files";
// EACCES and EPERM "File access denied"; any other "I/O error <errno>".
class EInOutError;
EInOutError ErrorFromErrno(int error, const std::string& path);

// Reads and writes on a descriptor the caller keeps open, retrying
// interrupted and partial calls; they throw on failure.
std::size_t ReadFromDescriptor(int fd, char* buffer, std::size_t size, const std::string& path);
void WriteToDescriptor(int fd, const char* data, std::size_t size, const std::string& path);

}  // namespace mpremark
