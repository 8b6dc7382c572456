#pragma once
// The file layer on POSIX systems.

#include "FileSystem.h"

#include <string>

namespace mpremark {

class TPosixFileSystem : public TFileSystem {
public:
    // unnamedOutputs false: new outputs are always named files, as where the
    // file system refuses unnamed ones.
    explicit TPosixFileSystem(bool unnamedOutputs = true) : UnnamedOutputs_(unnamedOutputs) {}

    // The input opened for reading; a directory is refused ("I/O error 21").
    std::unique_ptr<TInputFile> OpenInput(const std::string& path) override;
    // By what path names:
    // - /dev/stdout, /dev/stderr, /dev/fd/N: that descriptor, written to as
    //   it is made;
    // - an existing FIFO, device or socket (links followed): opened and
    //   written to as the output is made, never replaced;
    // - a folder: refused ("I/O error 21");
    // - anything else (a regular file, a link, nothing): a new file in path's
    //   folder with source's permission bits less the umask, unnamed where
    //   the file system allows (O_TMPFILE), renamed over path at Commit after
    //   a flush to disk; a link at path is replaced, never written through.
    // Refused with OutputIsInput, before anything is made, when path's
    // directory entry is the one that holds source.
    std::unique_ptr<TOutputFile> CreateOutput(const std::string& path, const TInputFile& source) override;
    // An unnamed file in the system's temporary folder ($TMPDIR or /tmp);
    // its errors name that folder.
    std::unique_ptr<TScratchFile> CreateScratch() override;

private:
    bool UnnamedOutputs_;
};

// The error of a failed call on path, by its errno value: ENOENT is "File
// not found", or "Invalid filename" when path's folder does not exist;
// ENOTDIR "Invalid filename"; EMFILE and ENFILE "Too many open files";
// EACCES and EPERM "File access denied"; any other "I/O error <errno>". The
// error carries errno as its code.
class EInOutError;
EInOutError ErrorFromErrno(int error, const std::string& path);

// Reads and writes on a descriptor the caller keeps open, retrying
// interrupted and partial calls; they throw on failure.
std::size_t ReadFromDescriptor(int fd, char* buffer, std::size_t size, const std::string& path);
void WriteToDescriptor(int fd, const char* data, std::size_t size, const std::string& path);

}  // namespace mpremark
