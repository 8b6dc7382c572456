#include "PosixFileSystem.h"

#include "EInOutError.h"
#include "FlushBehind.h"
#include "NewNames.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace mpremark {

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The last component of path ("" when it ends in "/").
std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The identity of a file by its stat: a File for a regular file, else
// Unknown.
TFileIdentity IdentityOf(const struct stat& info)
{
    TFileIdentity identity;
    if (S_ISREG(info.st_mode)) {
        identity.Kind = TFileIdentity::TKind::File;
        identity.Device = static_cast<std::uint64_t>(info.st_dev);
        identity.Node = static_cast<std::uint64_t>(info.st_ino);
    }
    return identity;
}

// The identity of the file open at fd; Unknown where fstat fails.
TFileIdentity IdentityOfDescriptor(int fd)
{
    struct stat info;
    return ::fstat(fd, &info) == 0 ? IdentityOf(info) : TFileIdentity();
}

// The descriptor N of a path that is, as written, a name of it:
// "/dev/stdin", "/dev/stdout", "/dev/stderr", "/dev/fd/N",
// "/proc/self/fd/N", "/proc/thread-self/fd/N", or "/proc/P/fd/N" and
// "/proc/P/task/T/fd/N" with P this process; -1 for any other.
int DescriptorOfName(const std::string& path)
{
    if (path == "/dev/stdin")
        return STDIN_FILENO;
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    const auto number = [](const std::string& text, std::size_t from, std::size_t to) {
        if (from >= to || to - from > 9)
            return -1;
        int value = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const std::size_t fd = path.rfind("/fd/");
    if (fd == std::string::npos)
        return -1;
    const int descriptor = number(path, fd + 4, path.size());
    if (descriptor < 0)
        return -1;
    const std::string before = path.substr(0, fd);
    if (before == "/dev" || before == "/proc/self" || before == "/proc/thread-self")
        return descriptor;
    const std::string own = "/proc/" + std::to_string(::getpid());
    if (before == own)
        return descriptor;
    const std::size_t task = before.find("/task/");
    if (task != std::string::npos && before.substr(0, task) == own &&
        number(before, task + 6, before.size()) >= 0)
        return descriptor;
    return -1;
}

// A node that is written through rather than replaced: a FIFO, a device or
// a socket.
bool IsStreamNode(mode_t mode)
{
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISSOCK(mode);
}

// A descriptor closed when it goes out of scope.
class TDescriptor {
public:
    explicit TDescriptor(int fd = -1) : Fd_(fd) {}
    ~TDescriptor() { Reset(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    int Get() const { return Fd_; }
    int Release()
    {
        const int fd = Fd_;
        Fd_ = -1;
        return fd;
    }
    void Reset()
    {
        if (Fd_ >= 0)
            ::close(Fd_);
        Fd_ = -1;
    }
    // Closes and reports the error a close may give (a delayed write error).
    int Close()
    {
        const int result = ::close(Fd_);
        Fd_ = -1;
        return result;
    }

private:
    int Fd_;
};

class TPosixInput : public TInputFile {
public:
    // An input file opened by path, its descriptor closed with it.
    TPosixInput(int fd, std::string path, unsigned permissions)
        : Owned_(fd), Fd_(fd), Path_(std::move(path)), Permissions_(permissions)
    {
    }
    // A descriptor the program keeps open (standard input), with no path.
    TPosixInput(int fd, std::string name) : Fd_(fd), Name_(std::move(name)) {}

    std::size_t Read(char* buffer, std::size_t size) override
    {
        return ReadFromDescriptor(Fd_, buffer, size, Path_.empty() ? Name_ : Path_);
    }
    std::string Path() const override { return Path_; }
    unsigned Permissions() const override { return Permissions_; }
    TFileIdentity Identity() const override { return IdentityOfDescriptor(Fd_); }

private:
    TDescriptor Owned_;
    int Fd_;
    std::string Path_;
    std::string Name_;  // for errors, when there is no path
    unsigned Permissions_ = 0666;
};

// The names of the new files of outputs not yet in place, for removal when a
// signal ends the program. Read from a signal handler: fixed storage,
// lock-free flags, and a slot's name complete before the slot is marked in
// use. An unnamed output has a name here only between its link and its
// rename at Commit.
struct TUnfinishedOutput {
    enum : int { Free, Filling, InUse };
    std::atomic<int> State{Free};
    char Path[4096];
};
TUnfinishedOutput UnfinishedOutputs[8];

int RegisterUnfinished(const std::string& path)
{
    if (path.size() >= sizeof UnfinishedOutputs[0].Path)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(UnfinishedOutputs)); ++i) {
        int expected = TUnfinishedOutput::Free;
        if (UnfinishedOutputs[i].State.compare_exchange_strong(expected, TUnfinishedOutput::Filling)) {
            std::memcpy(UnfinishedOutputs[i].Path, path.c_str(), path.size() + 1);
            UnfinishedOutputs[i].State = TUnfinishedOutput::InUse;
            return i;
        }
    }
    return -1;  // more than a pass needs; such a file is removed as usual, not on a signal
}

void UnregisterUnfinished(int slot)
{
    if (slot >= 0)
        UnfinishedOutputs[slot].State = TUnfinishedOutput::Free;
}

extern "C" void RemoveUnfinishedAndDie(int signal)
{
    for (TUnfinishedOutput& output : UnfinishedOutputs)
        if (output.State == TUnfinishedOutput::InUse)
            ::unlink(output.Path);
    // Delivered with the default action as soon as the handler returns.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The names of new files beside path.
TNewNames<char> NewNamesBeside(const std::string& path)
{
    return TNewNames<char>(path.substr(0, path.size() - NameOf(path).size()), NameOf(path),
                           static_cast<std::uint64_t>(::getpid()));
}

// A new regular file that is renamed over its path at Commit after a flush
// to disk. Unnamed (made with O_TMPFILE) it has no name at all until Commit
// links it beside path, so that nothing of it can outlive the program;
// named, it lies beside path from the start and is removed on failure, on
// destruction and on a terminating signal.
class TReplacingOutput : public TOutputFile {
public:
    // An unnamed file.
    TReplacingOutput(int fd, std::string path) : Fd_(fd), Path_(std::move(path)) {}
    // A named file, at tempPath, in slot among the unfinished outputs.
    TReplacingOutput(int fd, std::string tempPath, std::string path, int slot)
        : Fd_(fd), Path_(std::move(path)), TempPath_(std::move(tempPath)), Slot_(slot)
    {
    }
    ~TReplacingOutput() override
    {
        Flusher_.Stop();  // before the descriptor is closed
        if (!Committed_) {
            Fd_.Reset();
            if (!TempPath_.empty())
                ::unlink(TempPath_.c_str());
        }
        UnregisterUnfinished(Slot_);
    }
    void Write(const char* data, std::size_t size) override
    {
        WriteToDescriptor(Fd_.Get(), data, size, Path_);
        Written_ += size;
        if (Written_ - Flushed_ >= FlushStep) {
            Flusher_.Request();
            Flushed_ = Written_;
        }
    }
    void Commit() override
    {
        Flusher_.Finish();  // throws what failed behind
        if (::fsync(Fd_.Get()) != 0 && errno != EINVAL)
            throw ErrorFromErrno(errno, Path_);
        if (TempPath_.empty() && LinkAtPath()) {
            // In place in one step: nothing was there to replace. A close
            // that fails takes back the name just given.
            if (Fd_.Close() != 0) {
                const int error = errno;
                ::unlink(Path_.c_str());
                throw ErrorFromErrno(error, Path_);
            }
            Committed_ = true;
        } else {
            if (TempPath_.empty())
                LinkBesidePath();
            if (Fd_.Close() != 0)
                throw ErrorFromErrno(errno, Path_);
            if (::rename(TempPath_.c_str(), Path_.c_str()) != 0)
                throw ErrorFromErrno(errno, Path_);
            Committed_ = true;
        }
        UnregisterUnfinished(Slot_);
        Slot_ = -1;
        // Make the new name durable too; a folder that cannot be synced
        // (some file systems refuse) does not undo the finished output.
        TDescriptor folder(::open(FolderOf(Path_).c_str(), O_RDONLY | O_CLOEXEC));
        if (folder.Get() >= 0)
            ::fsync(folder.Get());
    }

private:
    // Gives the unnamed file path as its name, through its descriptor's
    // entry in /proc, when nothing is at path (no file, no link); false
    // when something is, which is then to be replaced by a rename.
    bool LinkAtPath()
    {
        struct stat node;
        if (::lstat(Path_.c_str(), &node) == 0)
            return false;
        const std::string self = "/proc/self/fd/" + std::to_string(Fd_.Get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, Path_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST)
            return false;  // made meanwhile: replaced as any other
        throw ErrorFromErrno(errno, Path_);
    }

    // Gives the unnamed file a name of its own beside path, through its
    // descriptor's entry in /proc, for the rename.
    void LinkBesidePath()
    {
        const std::string self = "/proc/self/fd/" + std::to_string(Fd_.Get());
        TNewNames<char> names = NewNamesBeside(Path_);
        for (int attempt = 0;; ++attempt) {
            const std::string tempPath = names.Next();
            const int slot = RegisterUnfinished(tempPath);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                TempPath_ = tempPath;
                Slot_ = slot;
                return;
            }
            const int error = errno;
            UnregisterUnfinished(slot);
            if (error != EEXIST || attempt == TNewNames<char>::Attempts)
                throw ErrorFromErrno(error, Path_);
        }
    }

    TDescriptor Fd_;
    std::string Path_;
    std::string TempPath_;  // the file's name beside path; empty while it has none
    int Slot_ = -1;
    bool Committed_ = false;
    // Every FlushStep bytes, what is written is flushed to disk on a helper
    // thread while the pass goes on, so that the flush at Commit has little
    // left to wait for; a failure of it fails Commit.
    static constexpr std::size_t FlushStep = 16 << 20;
    std::size_t Written_ = 0;  // bytes written so far
    std::size_t Flushed_ = 0;  // bytes written when a flush was last asked for
    TFlushBehind Flusher_{[this] {
        if (::fdatasync(Fd_.Get()) != 0 && errno != EINVAL)
            throw ErrorFromErrno(errno, Path_);
    }};
};

// An output written straight into what its name stands for (a FIFO, a
// device, a socket, an open descriptor), as it is made: nothing can be
// taken back, and there is nothing to put in place.
class TStreamOutput : public TOutputFile {
public:
    // owned: the descriptor is the output's, closed with it.
    TStreamOutput(int fd, bool owned, std::string path) : Fd_(owned ? fd : -1), Raw_(fd), Path_(std::move(path)) {}
    void Write(const char* data, std::size_t size) override { WriteToDescriptor(Raw_, data, size, Path_); }
    void Commit() override
    {
        if (Fd_.Get() >= 0 && Fd_.Close() != 0)
            throw ErrorFromErrno(errno, Path_);
    }

private:
    TDescriptor Fd_;
    int Raw_;
    std::string Path_;
};

// Opens the FIFO, device or socket at path for writing; null when the node
// turned out to be a regular file after all (replaced meanwhile).
std::unique_ptr<TOutputFile> OpenStreamNode(const std::string& path, mode_t mode)
{
    if (S_ISSOCK(mode)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            throw ErrorFromErrno(ENAMETOOLONG, path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        TDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (fd.Get() < 0 || ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw ErrorFromErrno(errno, path);
        return std::make_unique<TStreamOutput>(fd.Release(), true, path);
    }
    TDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        throw ErrorFromErrno(errno, path);
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0)
        throw ErrorFromErrno(errno, path);
    if (!IsStreamNode(info.st_mode))
        return nullptr;
    return std::make_unique<TStreamOutput>(fd.Release(), true, path);
}

// A new named file beside path, created exclusively, so that no file or
// link already there is ever opened.
std::unique_ptr<TOutputFile> CreateNamedOutput(const std::string& path, unsigned permissions)
{
    TNewNames<char> names = NewNamesBeside(path);
    for (int attempt = 0;; ++attempt) {
        const std::string tempPath = names.Next();
        // Known before it exists, so that a signal at any moment removes it.
        const int slot = RegisterUnfinished(tempPath);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (fd >= 0)
            return std::make_unique<TReplacingOutput>(fd, tempPath, path, slot);
        const int error = errno;
        UnregisterUnfinished(slot);
        if (error != EEXIST || attempt == TNewNames<char>::Attempts)
            throw ErrorFromErrno(error, path);
    }
}

// A new unnamed file in path's folder; null where the file system cannot
// make one (or the name could not be given at Commit without /proc).
std::unique_ptr<TOutputFile> CreateUnnamedOutput(const std::string& path, unsigned permissions)
{
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0)
        return nullptr;
    const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
    if (fd >= 0)
        return std::make_unique<TReplacingOutput>(fd, path);
    // Refused by the file system (or by a kernel that predates it, which
    // takes the flag for a folder opened for writing).
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return nullptr;
    throw ErrorFromErrno(errno, path);
#else
    (void)path;
    (void)permissions;
    return nullptr;
#endif
}

// What the folder of held lines is, for its errors.
const char* const HeldLinesFolder = "the folder for held lines, set by TMPDIR";

class TPosixScratch : public TScratchFile {
public:
    // folder: where the file lies, to name it in errors, as it has no name.
    TPosixScratch(int fd, std::string folder) : Fd_(fd), Folder_(std::move(folder)) {}
    std::size_t Read(char* buffer, std::size_t size) override
    {
        return WithRoleOnError(HeldLinesFolder, [&] { return ReadFromDescriptor(Fd_.Get(), buffer, size, Folder_); });
    }
    void Write(const char* data, std::size_t size) override
    {
        WithRoleOnError(HeldLinesFolder, [&] { WriteToDescriptor(Fd_.Get(), data, size, Folder_); });
    }
    void Rewind() override
    {
        if (::lseek(Fd_.Get(), 0, SEEK_SET) < 0)
            throw ErrorFromErrno(errno, Folder_).WithRole(HeldLinesFolder);
    }
    void Clear() override
    {
        if (::ftruncate(Fd_.Get(), 0) != 0)
            throw ErrorFromErrno(errno, Folder_).WithRole(HeldLinesFolder);
        Rewind();
    }

private:
    TDescriptor Fd_;
    std::string Folder_;
};

std::string TemporaryFolder()
{
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && *tmpdir)
        return tmpdir;
    return "/tmp";
}

}  // namespace

EInOutError ErrorFromErrno(int error, const std::string& path)
{
    using TCause = EInOutError::TCause;
    switch (error) {
    case ENOENT:
        return EInOutError(IsFolder(FolderOf(path)) ? TCause::FileNotFound : TCause::InvalidFilename, error, path);
    case ENOTDIR:
        return EInOutError(TCause::InvalidFilename, error, path);
    case EMFILE:
    case ENFILE:
        return EInOutError(TCause::TooManyOpenFiles, error, path);
    case EACCES:
    case EPERM:
        return EInOutError(TCause::AccessDenied, error, path);
    default:
        return EInOutError(TCause::Other, error, path);
    }
}

std::size_t ReadFromDescriptor(int fd, char* buffer, std::size_t size, const std::string& path)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw ErrorFromErrno(errno, path);
    }
}

void WriteToDescriptor(int fd, const char* data, std::size_t size, const std::string& path)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw ErrorFromErrno(errno, path);
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

std::unique_ptr<TInputFile> TPosixFileSystem::OpenInput(const std::string& path)
{
    TDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        throw ErrorFromErrno(errno, path);
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0)
        throw ErrorFromErrno(errno, path);
    if (S_ISDIR(info.st_mode))
        throw ErrorFromErrno(EISDIR, path);
    ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<TPosixInput>(fd.Release(), path, static_cast<unsigned>(info.st_mode & 0777));
}

std::unique_ptr<TOutputFile> TPosixFileSystem::CreateOutput(const std::string& path, const TInputFile& source)
{
    // What path names is the input itself: refused before anything is made.
    if (OutputIdentity(path).Same(source.Identity()))
        throw EInOutError(EInOutError::TCause::OutputIsInput, 0, source.Path());
    // The names of open descriptors: written to as standard output is.
    if (const int fd = DescriptorNamedBy(path); fd >= 0) {
        if (::fcntl(fd, F_GETFL) < 0)
            throw ErrorFromErrno(errno, path);
        return std::make_unique<TStreamOutput>(fd, false, path);
    }

    struct stat node;
    if (::lstat(path.c_str(), &node) == 0 && S_ISDIR(node.st_mode))
        throw ErrorFromErrno(EISDIR, path);  // known now, not after the whole pass
    if (::stat(path.c_str(), &node) == 0 && IsStreamNode(node.st_mode))
        if (std::unique_ptr<TOutputFile> stream = OpenStreamNode(path, node.st_mode))
            return stream;

    if (UnnamedOutputs_)
        if (std::unique_ptr<TOutputFile> unnamed = CreateUnnamedOutput(path, source.Permissions()))
            return unnamed;
    return CreateNamedOutput(path, source.Permissions());
}

TFileIdentity TPosixFileSystem::InputIdentity(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? IdentityOf(info) : TFileIdentity();
}

TFileIdentity TPosixFileSystem::OutputIdentity(const std::string& path)
{
    if (const int fd = DescriptorNamedBy(path); fd >= 0) {
        TFileIdentity identity = IdentityOfDescriptor(fd);
        identity.WrittenInto = true;
        return identity;
    }
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        return IdentityOf(info);
    if (errno != ENOENT)
        throw ErrorFromErrno(errno, path);
    // Nothing there (or a link to nothing, which is replaced): the name in
    // its folder.
    if (::stat(FolderOf(path).c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};  // no folder to make it in: creating it fails
        throw ErrorFromErrno(errno, path);
    }
    TFileIdentity identity;
    identity.Kind = TFileIdentity::TKind::NewName;
    identity.Device = static_cast<std::uint64_t>(info.st_dev);
    identity.Node = static_cast<std::uint64_t>(info.st_ino);
    identity.Name = NameOf(path);
    return identity;
}

std::unique_ptr<TScratchFile> TPosixFileSystem::CreateScratch()
{
    const std::string folder = TemporaryFolder();
    // An error names the folder, the scratch file having no name; its cause
    // is that of a file in it ("Invalid filename" for a missing folder).
    auto error = [&folder](int number) {
        EInOutError failure(ErrorFromErrno(number, folder + "/mpremark-scratch").Cause(), number, folder);
        return failure.WithRole(HeldLinesFolder);
    };
#ifdef O_TMPFILE
    // Unnamed from the start: nothing else can open it, and it vanishes with
    // the process however that ends.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        return std::make_unique<TPosixScratch>(fd, folder);
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        throw error(errno);
#endif
    std::string pattern = folder + "/mpremark-XXXXXX";
    const int named = ::mkstemp(pattern.data());
    if (named < 0)
        throw error(errno);
    ::fcntl(named, F_SETFD, FD_CLOEXEC);
    // Unnamed at once.
    ::unlink(pattern.c_str());
    return std::make_unique<TPosixScratch>(named, folder);
}

std::unique_ptr<TInputFile> StandardInput()
{
    return std::make_unique<TPosixInput>(STDIN_FILENO, "-");
}

std::unique_ptr<TOutputFile> StandardOutput()
{
    return std::make_unique<TStreamOutput>(STDOUT_FILENO, false, "-");
}

TFileIdentity StandardOutputIdentity()
{
    TFileIdentity identity = IdentityOfDescriptor(STDOUT_FILENO);
    identity.WrittenInto = true;
    return identity;
}

int DescriptorNamedBy(const std::string& path)
{
    // The links of path followed one part at a time, as the system does,
    // up to the system's own bound of links, but for the last one that
    // names a descriptor.
    constexpr int MostLinks = 40;
    std::vector<std::string> rest;  // the parts still to walk, last first
    const auto push = [&rest](const std::string& text) {
        std::size_t end = text.size();
        for (;;) {
            const std::size_t slash = end == 0 ? std::string::npos : text.rfind('/', end - 1);
            const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
            if (end > start)
                rest.push_back(text.substr(start, end - start));
            if (slash == std::string::npos)
                return;
            end = slash;
        }
    };
    if (path.empty())
        return -1;
    // The walked parts: absolute from "/", or relative to the working folder
    // (which holds no link of the path).
    std::string walked = path.front() == '/' ? "/" : "";
    push(path);
    int links = 0;
    while (!rest.empty()) {
        const std::string part = rest.back();
        rest.pop_back();
        if (part == ".")
            continue;
        if (part == "..") {
            // The walked parts hold no link, so their folder is the lexical one.
            if (walked == "/")
                continue;
            if (walked.empty() || (walked.size() >= 3 && walked.compare(walked.size() - 3, 3, "../") == 0)) {
                walked += "../";
            } else {
                const std::size_t slash = walked.find_last_of('/', walked.size() - 2);
                walked = slash == std::string::npos ? "" : walked.substr(0, slash + 1);
            }
            continue;
        }
        const std::string next = walked + part;
        if (rest.empty() && !next.empty() && next.front() == '/')
            if (const int fd = DescriptorOfName(next); fd >= 0)
                return fd;
        struct stat node;
        if (::lstat(next.c_str(), &node) != 0)
            return -1;
        if (!S_ISLNK(node.st_mode)) {
            walked = next + "/";
            continue;
        }
        if (++links > MostLinks)
            return -1;
        std::string target(static_cast<std::size_t>(node.st_size > 0 ? node.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(next.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return -1;
        target.resize(static_cast<std::size_t>(length));
        if (!target.empty() && target.front() == '/')
            walked = "/";
        push(target);
    }
    return -1;
}

// Every signal that ends a program by default and can be caught makes it
// remove the named new files of unfinished outputs first; one ignored (as
// by nohup) or handled by someone else is left as it is. SIGXFSZ is ignored,
// so that a write past the file size limit fails with EFBIG, reported as an
// error like a full disk, instead of ending the program.
void RemoveUnfinishedOutputsAtInterruption()
{
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);

    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
                                SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef SIGPOLL
    signals.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
#endif
    for (int signal : signals) {
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveUnfinishedAndDie;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

bool TPosixFileSystem::IsExistingFolder(const std::string& path)
{
    return IsFolder(path);
}

std::string SystemErrorWords(int code)
{
    // In the language of the locale's LC_MESSAGES, which the program set.
    const char* words = std::strerror(code);
    std::string text = words ? words : "";
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

TFileSystem& SystemFiles()
{
    static TPosixFileSystem files;
    return files;
}

}  // namespace mpremark
