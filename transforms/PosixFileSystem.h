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
    // - an open descriptor (DescriptorNamedBy: /dev/stdout, /dev/fd/N and any
    //   path whose links lead there): that descriptor, written to as it is
    //   made;
    // - an existing FIFO, device or socket (links followed): opened and
    //   written to as the output is made, never replaced;
    // - a folder: refused ("I/O error 21");
    // - anything else (a regular file, a link, nothing): a new file in path's
    //   folder with source's permission bits less the umask, unnamed where
    //   the file system allows (O_TMPFILE), put at path at Commit after a
    //   flush to disk: linked straight to path when nothing is there, else
    //   linked beside it and renamed over it; a link at path is replaced,
    //   never written through.
    // Refused with OutputIsInput, before anything is made, when what path
    // names, links followed, is source's file (by st_dev and st_ino).
    std::unique_ptr<TOutputFile> CreateOutput(const std::string& path, const TInputFile& source) override;
    // By stat (links followed).
    TFileIdentity InputIdentity(const std::string& path) override;
    // A descriptor's file by fstat, anything else by stat; a missing name
    // by its folder's stat and the name's bytes.
    TFileIdentity OutputIdentity(const std::string& path) override;
    // An unnamed file in the system's temporary folder ($TMPDIR or /tmp);
    // its errors name that folder.
    std::unique_ptr<TScratchFile> CreateScratch() override;
    // By stat.
    bool IsExistingFolder(const std::string& path) override;

private:
    bool UnnamedOutputs_;
};

// The descriptor that path names, or -1: /dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N, and any path whose links, followed one by one
// as the system would, lead to one of them, however spelled ("/dev/./stdout",
// "//dev/stdout", a link of one's own to /proc/self/fd/1). The last link,
// /proc/self/fd/N, is not followed: it stands for the open file itself.
int DescriptorNamedBy(const std::string& path);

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
