#include "WindowsFileSystem.h"

#include "EInOutError.h"
#include "NewNames.h"

#include <cstdint>
#include <cwchar>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace mpremark {

namespace {

// The folder part of path with its last separator ("C:\maps\" of
// "C:\maps\city.mp", "C:" of "C:city.mp"), empty for a bare name: what a
// name beside path is put after. Both "\" and "/" separate.
std::wstring FolderPrefixOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        return path.substr(0, slash + 1);
    if (path.size() >= 2 && path[1] == L':')
        return path.substr(0, 2);
    return {};
}

std::wstring NameOf(const std::wstring& path)
{
    return path.substr(FolderPrefixOf(path).size());
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    const std::size_t length = std::wcslen(prefix);
    return text.size() >= length && text.compare(0, length, prefix) == 0;
}

// Whether text begins with prefix in any letter case (ASCII prefixes).
bool StartsWithAnyCase(const std::wstring& text, const wchar_t* prefix)
{
    const std::size_t length = std::wcslen(prefix);
    return text.size() >= length &&
           ::CompareStringOrdinal(text.c_str(), static_cast<int>(length), prefix, static_cast<int>(length), TRUE) ==
               CSTR_EQUAL;
}

// The full path the system makes of path (GetFullPathNameW), empty when it
// makes none.
std::wstring FullPathOf(const std::wstring& path)
{
    if (path.empty())
        return {};
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0)
            return {};
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

// A handle closed when it goes out of scope.
class THandle {
public:
    explicit THandle(HANDLE handle = INVALID_HANDLE_VALUE) : Handle_(handle) {}
    ~THandle() { Reset(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;

    HANDLE Get() const { return Handle_; }
    bool IsValid() const { return Handle_ != INVALID_HANDLE_VALUE && Handle_ != nullptr; }
    void Reset()
    {
        if (IsValid())
            ::CloseHandle(Handle_);
        Handle_ = INVALID_HANDLE_VALUE;
    }
    // Closes and reports whether the system could.
    bool Close()
    {
        const BOOL closed = ::CloseHandle(Handle_);
        Handle_ = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

private:
    HANDLE Handle_;
};

// Reads what is there; the end of a file or of a pipe whose writer closed
// it reads as nothing.
std::size_t ReadFromHandle(HANDLE handle, char* buffer, std::size_t size, const std::string& path)
{
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (::ReadFile(handle, buffer, wanted, &got, nullptr))
        return got;
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE)
        return 0;
    throw ErrorFromWindows(error, path);
}

void WriteToHandle(HANDLE handle, const char* data, std::size_t size, const std::string& path)
{
    while (size > 0) {
        DWORD put = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::WriteFile(handle, data, chunk, &put, nullptr))
            throw ErrorFromWindows(::GetLastError(), path);
        if (put == 0)
            throw ErrorFromWindows(ERROR_WRITE_FAULT, path);
        data += put;
        size -= put;
    }
}

// Whether the system deletes the file of handle when its last handle is
// closed.
bool SetDeleteOnClose(HANDLE handle, bool deleteOnClose)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// What handle is open on, by the volume's serial number and the file's ID:
// a File for a file on a disk; Unknown for a folder, a device, a pipe, or
// where the system cannot tell.
TFileIdentity IdentityOfHandle(HANDLE handle, bool folder = false)
{
    TFileIdentity identity;
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || ::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle, &information))
        return identity;
    if (((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder)
        return identity;
    identity.Kind = TFileIdentity::TKind::File;
    identity.Device = information.dwVolumeSerialNumber;
    identity.Node = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return identity;
}

// Opens what path names for its attributes alone, links followed, as
// opening it for reading or writing would; shared with every other use.
HANDLE OpenForIdentity(const std::wstring& systemPath)
{
    return ::CreateFileW(systemPath.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

class TWindowsInput : public TInputFile {
public:
    // A file opened by path, closed with it.
    TWindowsInput(HANDLE handle, std::string path) : Owned_(handle), Handle_(handle), Path_(std::move(path)) {}
    // A handle the program keeps open (standard input), with no path.
    TWindowsInput(HANDLE handle, std::string name, bool) : Handle_(handle), Name_(std::move(name)) {}

    std::size_t Read(char* buffer, std::size_t size) override
    {
        return ReadFromHandle(Handle_, buffer, size, Path_.empty() ? Name_ : Path_);
    }
    std::string Path() const override { return Path_; }
    TFileIdentity Identity() const override { return IdentityOfHandle(Handle_); }

private:
    THandle Owned_;
    HANDLE Handle_;
    std::string Path_;
    std::string Name_;  // for errors, when there is no path
};

// The names of new files beside path.
TNewNames<wchar_t> NewNamesBeside(const std::wstring& path)
{
    return TNewNames<wchar_t>(FolderPrefixOf(path), NameOf(path), ::GetCurrentProcessId());
}

// A new file beside its path, deleted by the system when closed unless
// Commit puts it in place: a crash, a killed process or a closed console
// leaves nothing of it.
class TReplacingOutput : public TOutputFile {
public:
    TReplacingOutput(HANDLE handle, std::wstring tempPath, std::wstring target, std::string path, bool deleteOnClose)
        : Handle_(handle), TempPath_(std::move(tempPath)), Target_(std::move(target)), Path_(std::move(path)),
          DeleteOnClose_(deleteOnClose)
    {
    }
    ~TReplacingOutput() override
    {
        if (Committed_)
            return;
        Handle_.Reset();
        if (!DeleteOnClose_)
            ::DeleteFileW(TempPath_.c_str());
    }
    void Write(const char* data, std::size_t size) override { WriteToHandle(Handle_.Get(), data, size, Path_); }
    void Commit() override
    {
        if (!::FlushFileBuffers(Handle_.Get()))
            throw ErrorFromWindows(::GetLastError(), Path_);
        // Made read-only while the pass ran: refused, as at the start.
        const DWORD attributes = ::GetFileAttributesW(Target_.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            throw ErrorFromWindows(ERROR_ACCESS_DENIED, Path_);
        if (DeleteOnClose_ && !SetDeleteOnClose(Handle_.Get(), false))
            throw ErrorFromWindows(::GetLastError(), Path_);
        DeleteOnClose_ = false;
        if (!::MoveFileExW(TempPath_.c_str(), Target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            DWORD error = ::GetLastError();
            // A system that will not move a file open for writing: closed,
            // then moved.
            bool moved = false;
            if (error == ERROR_SHARING_VIOLATION) {
                Handle_.Reset();
                moved = ::MoveFileExW(TempPath_.c_str(), Target_.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
                if (!moved)
                    error = ::GetLastError();
            }
            if (!moved) {
                if (Handle_.IsValid())
                    DeleteOnClose_ = SetDeleteOnClose(Handle_.Get(), true);
                throw ErrorFromWindows(error, Path_);
            }
        }
        Committed_ = true;
        if (Handle_.IsValid() && !Handle_.Close())
            throw ErrorFromWindows(::GetLastError(), Path_);
    }

private:
    THandle Handle_;
    std::wstring TempPath_;
    std::wstring Target_;
    std::string Path_;
    bool DeleteOnClose_;
    bool Committed_ = false;
};

// An output written as it is made: standard output, or a device opened by
// its name (closed with the output).
class TStreamOutput : public TOutputFile {
public:
    TStreamOutput(HANDLE handle, std::string name) : Handle_(handle), Name_(std::move(name)) {}
    TStreamOutput(HANDLE handle, std::string name, bool) : Owned_(handle), Handle_(handle), Name_(std::move(name)) {}
    void Write(const char* data, std::size_t size) override { WriteToHandle(Handle_, data, size, Name_); }
    void Commit() override
    {
        // A pipe or a console cannot be flushed to disk, a file can.
        if (::GetFileType(Handle_) == FILE_TYPE_DISK && !::FlushFileBuffers(Handle_))
            throw ErrorFromWindows(::GetLastError(), Name_);
    }

private:
    THandle Owned_;
    HANDLE Handle_;
    std::string Name_;
};

// What the folder of held lines is, for its errors (GetTempPathW takes it
// from TMP, else TEMP).
const char* const HeldLinesFolder = "the folder for held lines, set by TMP";

class TWindowsScratch : public TScratchFile {
public:
    // folder: where the file lies, to name it in errors.
    TWindowsScratch(HANDLE handle, std::string folder) : Handle_(handle), Folder_(std::move(folder)) {}
    std::size_t Read(char* buffer, std::size_t size) override
    {
        return WithRoleOnError(HeldLinesFolder, [&] { return ReadFromHandle(Handle_.Get(), buffer, size, Folder_); });
    }
    void Write(const char* data, std::size_t size) override
    {
        WithRoleOnError(HeldLinesFolder, [&] { WriteToHandle(Handle_.Get(), data, size, Folder_); });
    }
    void Rewind() override
    {
        LARGE_INTEGER start{};
        if (!::SetFilePointerEx(Handle_.Get(), start, nullptr, FILE_BEGIN))
            throw ErrorFromWindows(::GetLastError(), Folder_).WithRole(HeldLinesFolder);
    }
    void Clear() override
    {
        Rewind();
        if (!::SetEndOfFile(Handle_.Get()))
            throw ErrorFromWindows(::GetLastError(), Folder_).WithRole(HeldLinesFolder);
    }

private:
    THandle Handle_;
    std::string Folder_;
};

std::wstring TemporaryFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH + 2);
    for (;;) {
        const DWORD length = ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return L".\\";
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);  // ends in "\"
        buffer.resize(length + 1);
    }
}

}  // namespace

EInOutError ErrorFromWindows(unsigned long code, const std::string& path)
{
    using TCause = EInOutError::TCause;
    const int number = static_cast<int>(code);
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return EInOutError(TCause::FileNotFound, number, path);
    case ERROR_PATH_NOT_FOUND: return EInOutError(TCause::InvalidFilename, number, path);
    case ERROR_TOO_MANY_OPEN_FILES: return EInOutError(TCause::TooManyOpenFiles, number, path);
    case ERROR_ACCESS_DENIED: return EInOutError(TCause::AccessDenied, number, path);
    default: return EInOutError(TCause::Other, number, path);
    }
}

std::wstring WideFromUtf8(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t code = 0, least = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xc2 && lead < 0xe0) {
            length = 2;
            code = lead & 0x1f;
            least = 0x80;
        } else if (lead >= 0xe0 && lead < 0xf0) {
            length = 3;
            code = lead & 0x0f;
            least = 0x800;
        } else if (lead >= 0xf0 && lead < 0xf5) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        }
        bool valid = length > 0 && i + length <= size;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        valid = valid && code >= least && code <= 0x10ffff;
        if (!valid) {
            result.push_back(0xfffd);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(static_cast<wchar_t>(0xd800 + (code >> 10)));
            result.push_back(static_cast<wchar_t>(0xdc00 + (code & 0x3ff)));
        } else {
            result.push_back(static_cast<wchar_t>(code));  // a lone surrogate's form included
        }
        i += length;
    }
    return result;
}

std::string Utf8FromWide(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = static_cast<std::uint16_t>(text[i]);
        if (code >= 0xd800 && code < 0xdc00 && i + 1 < text.size()) {
            const std::uint32_t low = static_cast<std::uint16_t>(text[i + 1]);
            if (low >= 0xdc00 && low < 0xe000) {
                code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                ++i;
            }
        }
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xc0 | (code >> 6)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xe0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        } else {
            result.push_back(static_cast<char>(0xf0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
    }
    return result;
}

std::wstring SystemPathOf(const std::wstring& path)
{
    if (StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\"))
        return path;
    const std::wstring full = FullPathOf(path);
    if (full.size() < MAX_PATH || StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\"))
        return path;
    if (StartsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool IsDevicePath(const std::wstring& path)
{
    // CreateFileW takes these two names for the console before any path.
    for (const wchar_t* console : {L"CONIN$", L"CONOUT$"})
        if (::CompareStringOrdinal(path.c_str(), static_cast<int>(path.size()), console, -1, TRUE) == CSTR_EQUAL)
            return true;
    // A path behind "\\?\" is taken as it is written, without the system's
    // device names; one behind "\\.\", and any other, as the system makes it.
    const std::wstring full = StartsWith(path, L"\\\\?\\") ? path : FullPathOf(path);
    if (!StartsWith(full, L"\\\\.\\") && !StartsWith(full, L"\\\\?\\"))
        return false;
    // "\\.\NUL", "\\?\NUL", "\\.\COM1", "\\.\CONOUT$"...; "\\.\C:\maps\city.mp"
    // and "\\?\C:\maps\NUL" are files' paths through the same namespaces.
    const std::wstring name = full.substr(4);
    return name.find(L'\\') == std::wstring::npos || StartsWithAnyCase(name, L"pipe\\") ||
           StartsWithAnyCase(name, L"mailslot\\");
}

std::unique_ptr<TInputFile> TWindowsFileSystem::OpenInput(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (IsDevicePath(wide))
        // Read as the device gives: NUL as nothing, CON what is typed up to
        // Ctrl-Z. A device's sharing is its own.
        handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
    else
        handle = ::CreateFileW(SystemPathOf(wide).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw ErrorFromWindows(::GetLastError(), path);
    return std::make_unique<TWindowsInput>(handle, path);
}

std::unique_ptr<TOutputFile> TWindowsFileSystem::CreateOutput(const std::string& path, const TInputFile& source)
{
    const std::wstring wide = WideFromUtf8(path);
    if (IsDevicePath(wide)) {
        // Written into as the output is made, as FIFOs and devices are on
        // POSIX systems; a disk or a volume is no output.
        HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            throw ErrorFromWindows(::GetLastError(), path);
        if (::GetFileType(handle) == FILE_TYPE_DISK) {
            ::CloseHandle(handle);
            throw ErrorFromWindows(ERROR_ACCESS_DENIED, path);
        }
        return std::make_unique<TStreamOutput>(handle, path, true);
    }

    const std::wstring target = SystemPathOf(wide);
    if (OutputIdentity(path).Same(source.Identity()))
        throw EInOutError(EInOutError::TCause::OutputIsInput, 0, source.Path());

    // What is at the name now, known before the whole pass: a folder or a
    // read-only file cannot be replaced, and a name whose folder is missing
    // or that is no good as a name fails as the system says.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            throw ErrorFromWindows(error, path);
    } else if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
        throw ErrorFromWindows(ERROR_ACCESS_DENIED, path);
    }

    // The new name is longer than the output's: it may need the long form
    // where the output's own name does not.
    TNewNames<wchar_t> names = NewNamesBeside(wide);
    for (int attempt = 0;; ++attempt) {
        const std::wstring tempPath = SystemPathOf(names.Next());
        // Delete access, for the delete-on-close disposition; shared for
        // deleting, so that the move can take it while it is open.
        HANDLE handle = ::CreateFileW(tempPath.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            const bool deleteOnClose = SetDeleteOnClose(handle, true);
            return std::make_unique<TReplacingOutput>(handle, tempPath, target, path, deleteOnClose);
        }
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == TNewNames<wchar_t>::Attempts)
            throw ErrorFromWindows(error, path);
    }
}

TFileIdentity TWindowsFileSystem::InputIdentity(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    if (IsDevicePath(wide))
        return {};
    THandle handle(OpenForIdentity(SystemPathOf(wide)));
    return IdentityOfHandle(handle.Get());
}

TFileIdentity TWindowsFileSystem::OutputIdentity(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    if (IsDevicePath(wide))
        return {};  // written into, never replaced
    const std::wstring target = SystemPathOf(wide);
    {
        THandle handle(OpenForIdentity(target));
        if (handle.IsValid())
            return IdentityOfHandle(handle.Get());
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
        return {};  // no folder to make it in, or no name: creating it fails
    if (error != ERROR_FILE_NOT_FOUND)
        throw ErrorFromWindows(error, path);
    // No file yet: the name as the folder will keep it, after the system's
    // own rewriting of paths (trailing dots and blanks dropped, "/" and "\"
    // alike, "." and ".." resolved), in one letter case, as the file
    // systems of Windows compare names.
    const std::wstring full = FullPathOf(wide);
    THandle folder(OpenForIdentity(SystemPathOf(FolderPrefixOf(full))));
    TFileIdentity identity = IdentityOfHandle(folder.Get(), true);
    if (identity.Kind == TFileIdentity::TKind::Unknown)
        return identity;
    std::wstring name = NameOf(full);
    if (!name.empty())
        ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    identity.Kind = TFileIdentity::TKind::NewName;
    identity.Name = Utf8FromWide(name);
    return identity;
}

std::unique_ptr<TScratchFile> TWindowsFileSystem::CreateScratch()
{
    const std::wstring folder = TemporaryFolder();
    const std::string folderName = Utf8FromWide(folder);
    TNewNames<wchar_t> names = NewNamesBeside(folder + L"mpremark");
    for (int attempt = 0;; ++attempt) {
        const std::wstring tempPath = SystemPathOf(names.Next());
        HANDLE handle = ::CreateFileW(tempPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return std::make_unique<TWindowsScratch>(handle, folderName);
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == TNewNames<wchar_t>::Attempts)
            throw ErrorFromWindows(error, folderName).WithRole(HeldLinesFolder);
    }
}

std::unique_ptr<TInputFile> StandardInput()
{
    return std::make_unique<TWindowsInput>(::GetStdHandle(STD_INPUT_HANDLE), "-", true);
}

std::unique_ptr<TOutputFile> StandardOutput()
{
    return std::make_unique<TStreamOutput>(::GetStdHandle(STD_OUTPUT_HANDLE), "-");
}

TFileIdentity StandardOutputIdentity()
{
    TFileIdentity identity = IdentityOfHandle(::GetStdHandle(STD_OUTPUT_HANDLE));
    identity.WrittenInto = true;
    return identity;
}

// An uncommitted output is a file the system deletes when its handle is
// closed, and every way a process ends closes its handles: the default
// action of Ctrl-C, Ctrl-Break and a closed console (ExitProcess), a crash,
// TerminateProcess. So nothing is left to clean up here, except that a
// crash must end the process rather than wait in an error dialog with the
// file still open.
void RemoveUnfinishedOutputsAtInterruption()
{
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

bool TWindowsFileSystem::IsExistingFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(SystemPathOf(WideFromUtf8(path)).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string SystemErrorWords(int code)
{
    // In the user's language, where the system has the message in it.
    wchar_t* words = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::wstring text = length ? std::wstring(words, length) : std::wstring();
    ::LocalFree(words);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return Utf8FromWide(text);
}

TFileSystem& SystemFiles()
{
    static TWindowsFileSystem files;
    return files;
}

}  // namespace mpremark
