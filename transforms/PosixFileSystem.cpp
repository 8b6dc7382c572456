#include "PosixFileSystem.h"

#include "EInOutError.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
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

bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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
    TPosixInput(int fd, std::string path) : Fd_(fd), Path_(std::move(path)) {}
    std::size_t Read(char* buffer, std::size_t size) override
    {
        return ReadFromDescriptor(Fd_.Get(), buffer, size, Path_);
    }

private:
    TDescriptor Fd_;
    std::string Path_;
};

// The names of the outputs being written, for removal when a signal ends the
// program. Read from a signal handler: fixed storage, lock-free flags, and a
// slot's name complete before the slot is marked in use.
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
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

class TPosixOutput : public TOutputFile {
public:
    // slot: the file's place among the unfinished outputs.
    TPosixOutput(int fd, std::string tempPath, std::string path, int slot)
        : Fd_(fd), TempPath_(std::move(tempPath)), Path_(std::move(path)), Slot_(slot)
    {
    }
    ~TPosixOutput() override
    {
        if (!Committed_) {
            Fd_.Reset();
            ::unlink(TempPath_.c_str());
        }
        UnregisterUnfinished(Slot_);
    }
    void Write(const char* data, std::size_t size) override
    {
        WriteToDescriptor(Fd_.Get(), data, size, Path_);
        Written_ += size;
#ifdef SYNC_FILE_RANGE_WRITE
        // Starts the writing to disk of what is written while the pass goes
        // on, so that the flush at Commit has little left to wait for. Only
        // a start: Commit's fsync still reports any failure.
        if (Written_ - Started_ >= WritebackStep) {
            ::sync_file_range(Fd_.Get(), static_cast<off_t>(Started_), static_cast<off_t>(Written_ - Started_),
                              SYNC_FILE_RANGE_WRITE);
            Started_ = Written_;
        }
#endif
    }
    void Commit() override
    {
        if (::fsync(Fd_.Get()) != 0 && errno != EINVAL)
            throw ErrorFromErrno(errno, Path_);
        if (Fd_.Close() != 0)
            throw ErrorFromErrno(errno, Path_);
        if (::rename(TempPath_.c_str(), Path_.c_str()) != 0)
            throw ErrorFromErrno(errno, Path_);
        Committed_ = true;
        UnregisterUnfinished(Slot_);
        Slot_ = -1;
        // Make the new name durable too; a folder that cannot be synced
        // (some file systems refuse) does not undo the finished output.
        TDescriptor folder(::open(FolderOf(Path_).c_str(), O_RDONLY | O_CLOEXEC));
        if (folder.Get() >= 0)
            ::fsync(folder.Get());
    }

private:
    TDescriptor Fd_;
    std::string TempPath_;
    std::string Path_;
    int Slot_;
    bool Committed_ = false;
    static constexpr std::size_t WritebackStep = 8 << 20;
    std::size_t Written_ = 0;  // bytes written so far
    std::size_t Started_ = 0;  // bytes whose writing to disk was started
};

class TPosixScratch : public TScratchFile {
public:
    explicit TPosixScratch(int fd) : Fd_(fd) {}
    std::size_t Read(char* buffer, std::size_t size) override
    {
        return ReadFromDescriptor(Fd_.Get(), buffer, size, Name);
    }
    void Write(const char* data, std::size_t size) override
    {
        WriteToDescriptor(Fd_.Get(), data, size, Name);
    }
    void Rewind() override
    {
        if (::lseek(Fd_.Get(), 0, SEEK_SET) < 0)
            throw ErrorFromErrno(errno, Name);
    }
    void Clear() override
    {
        if (::ftruncate(Fd_.Get(), 0) != 0)
            throw ErrorFromErrno(errno, Name);
        Rewind();
    }

private:
    static constexpr const char* Name = "scratch file";
    TDescriptor Fd_;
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
    switch (error) {
    case ENOENT:
        return EInOutError(IsFolder(FolderOf(path)) ? EInOutError::FileNotFound
                                                    : EInOutError::PathNotFound);
    case ENOTDIR:
        return EInOutError(EInOutError::PathNotFound);
    case EMFILE:
    case ENFILE:
        return EInOutError(EInOutError::TooManyOpenFiles);
    case EACCES:
    case EPERM:
        return EInOutError(EInOutError::AccessDenied);
    default:
        // Spelled out: errno values 2 to 5 of other causes are not those.
        return EInOutError(error, "I/O error " + std::to_string(error));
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
    return std::make_unique<TPosixInput>(fd.Release(), path);
}

std::unique_ptr<TOutputFile> TPosixFileSystem::CreateOutput(const std::string& path)
{
    // A name of our own beside the output, created exclusively, so that no
    // file or link already there is ever opened. Mode 0666 lets the umask
    // give it the permissions any new file gets.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    // Kept short, so that the temporary name is no longer than the output's.
    const std::string name = (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 64);
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^ ::getpid());
    for (int attempt = 0;; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                      static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        const std::string tempPath = folder + "." + name + suffix;
        // Known before it exists, so that a signal at any moment removes it.
        const int slot = RegisterUnfinished(tempPath);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return std::make_unique<TPosixOutput>(fd, tempPath, path, slot);
        const int error = errno;
        UnregisterUnfinished(slot);
        if (error != EEXIST || attempt == 100)
            throw ErrorFromErrno(error, path);
    }
}

std::unique_ptr<TScratchFile> TPosixFileSystem::CreateScratch()
{
    std::string pattern = TemporaryFolder() + "/mpremark-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw ErrorFromErrno(errno, pattern);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Unnamed at once: nothing else can open it, and it vanishes with the
    // process however that ends.
    ::unlink(pattern.c_str());
    return std::make_unique<TPosixScratch>(fd);
}

void RemoveUnfinishedOutputsOnSignals()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = RemoveUnfinishedAndDie;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

TFileSystem& SystemFiles()
{
    static TPosixFileSystem files;
    return files;
}

}  // namespace mpremark

// ---------------------------------------------------------------------------
// Typed text in a map's code page, through iconv (FileSystem.h).

#include "FragmentError.h"
#include "MapCodePage.h"

#include <iconv.h>
#include <langinfo.h>

namespace mpremark {

namespace {

// The encoding of the locale's LC_CTYPE, as the program set it with
// setlocale (a program that does not stays in the C locale).
std::string LocaleEncoding()
{
    const char* name = ::nl_langinfo(CODESET);
    return name && *name ? name : "ANSI_X3.4-1968";
}

// The C and POSIX locales: plain ASCII, no encoding of text.
bool IsPlainAscii(const std::string& encoding)
{
    return encoding == "ANSI_X3.4-1968" || encoding == "ASCII" || encoding == "US-ASCII";
}

std::string LocaleEncodingInWords(const std::string& encoding)
{
    return "the locale's encoding (" + encoding + ")";
}

// A conversion descriptor, closed when it goes out of scope.
class TIconv {
public:
    TIconv(const std::string& from, const std::string& to) : Cd_(::iconv_open(to.c_str(), from.c_str())) {}
    ~TIconv()
    {
        if (IsOpen())
            ::iconv_close(Cd_);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    bool IsOpen() const { return Cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return Cd_; }

private:
    iconv_t Cd_;
};

// text from one encoding to another, exactly: false when a sequence of it
// is not valid in from, has no place in to, or would be converted in a way
// that cannot be undone, and when this system has no such conversion.
bool Convert(const std::string& from, const std::string& to, const std::string& text, std::string& result)
{
    TIconv cd(from, to);
    if (!cd.IsOpen())
        return false;
    result.clear();
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    bool flushed = false;
    while (!flushed) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // Once the text is in, a call without input ends any shift state.
        const bool ending = inLeft == 0;
        const std::size_t done = ending ? ::iconv(cd.Get(), nullptr, nullptr, &out, &outLeft)
                                        : ::iconv(cd.Get(), &in, &inLeft, &out, &outLeft);
        const bool bufferFull = done == static_cast<std::size_t>(-1) && errno == E2BIG;
        if (done == static_cast<std::size_t>(-1) && !bufferFull)
            return false;  // EILSEQ: invalid or unwritable; EINVAL: cut short
        if (done != static_cast<std::size_t>(-1) && done > 0)
            return false;  // characters converted irreversibly
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        flushed = ending && !bufferFull;
    }
    return true;
}

// text in UTF-8, or NotText.
std::string TextInUtf8(const std::string& text, TTextEncoding encoding, const std::string& localeEncoding)
{
    const bool utf8 = encoding == TTextEncoding::Utf8;
    std::string result;
    if (!Convert(utf8 ? "UTF-8" : localeEncoding, "UTF-8", text, result))
        throw EFragmentError(EFragmentError::TReason::NotText,
                             utf8 ? "UTF-8" : LocaleEncodingInWords(localeEncoding));
    return result;
}

}  // namespace

std::string TextInCodePage(const std::string& text, TTextEncoding encoding, int codePage)
{
    const std::string locale = LocaleEncoding();
    if (encoding == TTextEncoding::Bytes || (encoding == TTextEncoding::Locale && IsPlainAscii(locale)))
        return text;
    // Through UTF-8, which holds every character: a failure on the way in is
    // invalid text, one on the way out a character the code page lacks.
    const std::string utf8 = TextInUtf8(text, encoding, locale);
    std::string target, words;
    if (const char* name = CodePageEncodingName(codePage)) {
        target = name;
        words = CodePageInWords(codePage);
    } else if (IsPlainAscii(locale)) {
        return text;
    } else {
        target = locale;
        words = LocaleEncodingInWords(locale);
    }
    std::string bytes;
    if (!Convert("UTF-8", target, utf8, bytes))
        throw EFragmentError(EFragmentError::TReason::NotWritable, words);
    return bytes;
}

void CheckText(const std::string& text, TTextEncoding encoding)
{
    const std::string locale = LocaleEncoding();
    if (encoding == TTextEncoding::Bytes || (encoding == TTextEncoding::Locale && IsPlainAscii(locale)))
        return;
    TextInUtf8(text, encoding, locale);
}

}  // namespace mpremark
