// The passes on real files of a Windows system: errors by the system's
// codes, sharing, read-only targets, the output put in place only on
// success, names in any script and in every spelling of a folder, and no
// file left anywhere else.

#include "Passes.h"
#include "TempFolder.h"
#include "TestMaps.h"
#include "WindowsFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark::test {
namespace {

const std::string Map = "[POI]\r\nNas=1\r\nLabel=x\r\n[END]\r\n";
const std::string Commented = "; Nas=1\r\n[POI]\r\nLabel=x\r\n[END]\r\n";

struct TFailure {
    EInOutError::TCause Cause;
    int Code;
    std::string Message;
};

bool operator==(const TFailure& a, const TFailure& b)
{
    return a.Cause == b.Cause && a.Code == b.Code && a.Message == b.Message;
}

void PrintTo(const TFailure& failure, std::ostream* out)
{
    *out << "{" << static_cast<int>(failure.Cause) << ", " << failure.Code << ", \"" << failure.Message << "\"}";
}

// Runs both passes on path and returns the error each stopped with.
std::vector<TFailure> Failures(const std::string& path, const TPassOptions& options = {})
{
    std::vector<TFailure> failures;
    for (TPass pass : {TPass::CommentOut, TPass::Uncomment}) {
        try {
            RunPass(pass, path, Settings("Nas="), options);
            failures.push_back({EInOutError::TCause::Other, -1, "no error"});
        } catch (const EInOutError& error) {
            failures.push_back({error.Cause(), error.Code(), error.what()});
        }
    }
    return failures;
}

// A handle of the test's own on a file, closed with the object.
class TOpenFile {
public:
    TOpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING)
        : Handle_(::CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, disposition, 0, nullptr)),
          Error_(::GetLastError())
    {
    }
    ~TOpenFile()
    {
        if (IsOpen())
            ::CloseHandle(Handle_);
    }
    bool IsOpen() const { return Handle_ != INVALID_HANDLE_VALUE; }
    DWORD Error() const { return Error_; }

private:
    HANDLE Handle_;
    DWORD Error_;
};

TEST(WindowsFiles, ErrorsAreTheSystemsCodes)
{
    using TCause = EInOutError::TCause;
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    std::filesystem::create_directory(PathOf(folder / "maps.mp"));
    struct TCase {
        std::string Path;
        TFailure Expected;
    };
    const std::vector<TCase> cases = {
        {folder / "city.mp", {TCause::FileNotFound, 2, "File not found"}},
        {folder / "none\\city.mp", {TCause::InvalidFilename, 3, "Invalid filename"}},
        {folder / "none/city.mp", {TCause::InvalidFilename, 3, "Invalid filename"}},
        {folder / "maps.mp", {TCause::AccessDenied, 5, "File access denied"}},  // a folder
        {folder / "a<b.mp", {TCause::Other, 123, "I/O error 123"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Failures(c.Path), (std::vector<TFailure>{c.Expected, c.Expected})) << c.Path;
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "maps.mp"}));
}

TEST(WindowsFiles, ErrorFromWindowsNamesTheFourCausesAndKeepsEveryCode)
{
    using TCause = EInOutError::TCause;
    const std::vector<TFailure> cases = {
        {TCause::FileNotFound, 2, "File not found"},     {TCause::InvalidFilename, 3, "Invalid filename"},
        {TCause::TooManyOpenFiles, 4, "Too many open files"}, {TCause::AccessDenied, 5, "File access denied"},
        {TCause::Other, 32, "I/O error 32"},              {TCause::Other, 112, "I/O error 112"},
        {TCause::Other, 123, "I/O error 123"},
    };
    for (const TFailure& c : cases) {
        const EInOutError error = ErrorFromWindows(static_cast<unsigned long>(c.Code), "x.mp");
        EXPECT_EQ((TFailure{error.Cause(), error.Code(), error.what()}), c);
        EXPECT_EQ(error.Path(), "x.mp");
    }
}

// The input is shared for reading only: a file another program holds open
// for writing cannot be read (a sharing violation, 32), and while a pass
// reads it, others may read it but not write it.
TEST(WindowsFiles, SharingOfTheInput)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    {
        TOpenFile writer(folder / "map.mp", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.IsOpen());
        const TFailure violation{EInOutError::TCause::Other, 32, "I/O error 32"};
        EXPECT_EQ(Failures(folder / "map.mp"), (std::vector<TFailure>{violation, violation}));
        EXPECT_EQ(folder.Names(), std::set<std::string>{"map.mp"});
    }
    TWindowsFileSystem files;
    const std::unique_ptr<TInputFile> input = files.OpenInput(folder / "map.mp");
    const TOpenFile reader(folder / "map.mp", GENERIC_READ, FILE_SHARE_READ);
    EXPECT_TRUE(reader.IsOpen()) << reader.Error();
    const TOpenFile writer(folder / "map.mp", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

// The new output is shared for reading only too, lies beside its name, and
// is gone when the output is dropped uncommitted.
TEST(WindowsFiles, NewOutputIsSharedForReadingAndGoneUnlessCommitted)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    WriteFile(folder / "map.mp_out.mp", "earlier");
    TWindowsFileSystem files;
    const std::unique_ptr<TInputFile> input = files.OpenInput(folder / "map.mp");
    {
        const std::unique_ptr<TOutputFile> output = files.CreateOutput(folder / "map.mp_out.mp", *input);
        output->Write("new", 3);
        std::set<std::string> names = folder.Names();
        ASSERT_EQ(names.size(), 3u);
        names.erase("map.mp");
        names.erase("map.mp_out.mp");
        const std::string temp = folder / *names.begin();
        const TOpenFile writer(temp, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), "earlier");
    }
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp"}));
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), "earlier");

    const std::unique_ptr<TOutputFile> output = files.CreateOutput(folder / "map.mp_out.mp", *input);
    output->Write("new", 3);
    output->Commit();
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), "new");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp"}));
}

// A read-only file at the output's name is not replaced, as Windows
// refuses to (Wine alone would replace it), and a folder there neither.
TEST(WindowsFiles, ReadOnlyFileOrFolderAtTheOutputIsAccessDenied)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    WriteFile(folder / "map.mp_out.mp", "read-only");
    ASSERT_TRUE(::SetFileAttributesW(WideFromUtf8(folder / "map.mp_out.mp").c_str(), FILE_ATTRIBUTE_READONLY));
    const TFailure denied{EInOutError::TCause::AccessDenied, 5, "File access denied"};
    EXPECT_EQ(Failures(folder / "map.mp"), (std::vector<TFailure>{denied, denied}));
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), "read-only");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp"}));

    WriteFile(folder / "other.mp", Map);
    std::filesystem::create_directory(PathOf(folder / "other.mp_out.mp"));
    EXPECT_EQ(Failures(folder / "other.mp"), (std::vector<TFailure>{denied, denied}));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf(folder / "other.mp_out.mp")));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp", "other.mp", "other.mp_out.mp"}));
}

TEST(WindowsFiles, OutputReplacesAnExistingFileAndKeepsTheInput)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    WriteFile(folder / "map.mp_out.mp", "earlier output, longer than the new one will be....................");
    CommentOutLines(folder / "map.mp", Settings("Nas="));
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), Commented);
    EXPECT_EQ(ReadFile(folder / "map.mp"), Map);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp"}));
}

// Every spelling of the input's own name is refused before anything is
// made; another hard link of it is another entry and is replaced.
TEST(WindowsFiles, AnOutputThatWouldTakeTheInputsPlaceIsRefused)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    std::filesystem::create_directory(PathOf(folder / "sub"));
    ASSERT_TRUE(::CreateHardLinkW(WideFromUtf8(folder / "link.mp").c_str(), WideFromUtf8(folder / "map.mp").c_str(),
                                  nullptr));
    // The input by any spelling, with the dots and blanks Windows drops,
    // and by another hard link: the same file ID.
    for (const std::string& output : {folder / "map.mp", folder / "MAP.MP", folder / "sub\\..\\map.mp",
                                      Utf8FromWide(folder.Path().wstring()) + "/map.mp", folder / "map.mp.",
                                      folder / "map.mp .", folder / "link.mp"}) {
        TPassOptions options;
        options.OutputPath = output;
        try {
            CommentOutLines(folder / "map.mp", Settings("Nas="), options);
            ADD_FAILURE() << "replaced the input by " << output;
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.Cause(), EInOutError::TCause::OutputIsInput) << output;
        }
    }
    EXPECT_EQ(ReadFile(folder / "map.mp"), Map);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"link.mp", "map.mp", "sub"}));
}

// The working folder for the life of the object.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const std::filesystem::path& folder) : Previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~TWorkingFolder() { std::filesystem::current_path(Previous_); }

private:
    std::filesystem::path Previous_;
};

// Names in Cyrillic, and a path's folder however it is spelt: "\", "/",
// a bare name, a drive with no separator after it. The output is made in
// the input's own folder and nothing is left anywhere else.
TEST(WindowsFiles, NamesInAnyScriptAndEverySpellingOfTheFolder)
{
    TTempFolder folder;
    const std::string maps = "\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b";  // Карты
    const std::string city = "\xd0\x93\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4.mp";  // Город.mp
    std::filesystem::create_directory(PathOf(folder / maps));
    const std::wstring root = folder.Path().wstring();
    ASSERT_GE(root.size(), 2u);
    ASSERT_EQ(root[1], L':');
    const std::string drive = Utf8FromWide(root.substr(0, 2));
    TWorkingFolder working(folder.Path());
    for (const std::string& path :
         {folder / maps + "\\" + city, Utf8FromWide(root) + "/" + maps + "/" + city, maps + "\\" + city,
          maps + "/" + city, ".\\" + maps + "\\" + city, drive + maps + "\\" + city}) {
        WriteFile(folder / maps + "\\" + city, Map);
        CommentOutLines(path, Settings("Nas="));
        EXPECT_EQ(ReadFile(folder / maps + "\\" + city + "_out.mp"), Commented) << path;
        std::set<std::string> inMaps;
        for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder / maps)))
            inMaps.insert(Utf8FromWide(entry.path().filename().wstring()));
        EXPECT_EQ(inMaps, (std::set<std::string>{city, city + "_out.mp"})) << path;
        EXPECT_EQ(folder.Names(), std::set<std::string>{maps}) << path;
        std::filesystem::remove(PathOf(folder / maps + "\\" + city + "_out.mp"));
    }
}

// An environment variable for the life of the object.
class TScopedVariable {
public:
    TScopedVariable(const wchar_t* name, const std::wstring& value) : Name_(name)
    {
        wchar_t buffer[32768];
        const DWORD length = ::GetEnvironmentVariableW(name, buffer, 32768);
        Had_ = length > 0 && length < 32768;
        if (Had_)
            Previous_.assign(buffer, length);
        ::SetEnvironmentVariableW(name, value.c_str());
    }
    ~TScopedVariable() { ::SetEnvironmentVariableW(Name_, Had_ ? Previous_.c_str() : nullptr); }

private:
    const wchar_t* Name_;
    std::wstring Previous_;
    bool Had_ = false;
};

// The scratch file lies in the user's temporary folder (TMP), is opened by
// nobody else, holds what is written, and is gone when destroyed; a
// temporary folder that does not exist is an error that names it.
TEST(WindowsFiles, ScratchFileInTheTemporaryFolder)
{
    TTempFolder folder;
    std::filesystem::create_directory(PathOf(folder / "temp"));
    TWindowsFileSystem files;
    {
        TScopedVariable tmp(L"TMP", WideFromUtf8(folder / "temp"));
        const std::unique_ptr<TScratchFile> scratch = files.CreateScratch();
        const std::set<std::string> names = [&] {
            std::set<std::string> result;
            for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder / "temp")))
                result.insert(Utf8FromWide(entry.path().filename().wstring()));
            return result;
        }();
        ASSERT_EQ(names.size(), 1u);
        const TOpenFile other(folder / "temp\\" + *names.begin(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        EXPECT_FALSE(other.IsOpen());
        EXPECT_EQ(other.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

        scratch->Write("held lines\r\n", 12);
        scratch->Rewind();
        char buffer[64];
        EXPECT_EQ(std::string(buffer, scratch->Read(buffer, sizeof buffer)), "held lines\r\n");
        scratch->Clear();
        scratch->Write("x", 1);
        scratch->Rewind();
        EXPECT_EQ(std::string(buffer, scratch->Read(buffer, sizeof buffer)), "x");
    }
    EXPECT_TRUE(std::filesystem::is_empty(PathOf(folder / "temp")));

    TScopedVariable tmp(L"TMP", WideFromUtf8(folder / "missing"));
    try {
        files.CreateScratch();
        ADD_FAILURE() << "a scratch file in a missing folder";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Cause(), EInOutError::TCause::InvalidFilename);
        EXPECT_EQ(error.Code(), 3);
        EXPECT_NE(error.Path().find("missing"), std::string::npos) << error.Path();
    }
}

// UTF-8 and UTF-16 both ways, surrogate pairs and unpaired surrogates
// (which Windows file names may hold) included.
TEST(WindowsFiles, PathsBetweenUtf8AndUtf16)
{
    struct TCase {
        std::string Utf8;
        std::wstring Utf16;
    };
    const std::vector<TCase> cases = {
        {"", L""},
        {"city.mp", L"city.mp"},
        {"\xd0\x93\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4", L"\x0413\x043e\x0440\x043e\x0434"},
        {"\xe6\x9d\xb1\xe4\xba\xac", L"\x6771\x4eac"},
        {"\xf0\x9f\x97\xba", std::wstring{wchar_t(0xd83d), wchar_t(0xddfa)}},  // a map, beyond 16 bits
        {"a\xed\xa0\x80z", std::wstring{L'a', wchar_t(0xd800), L'z'}},        // an unpaired surrogate
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.Utf8), c.Utf16) << c.Utf8;
        EXPECT_EQ(Utf8FromWide(c.Utf16), c.Utf8) << c.Utf8;
    }
    EXPECT_EQ(WideFromUtf8("a\xff" "b\xc0\xaf"), (std::wstring{L'a', wchar_t(0xfffd), L'b', wchar_t(0xfffd),
                                                              wchar_t(0xfffd)}));
}

// The file calls get a path past MAX_PATH in its full form behind "\\?\";
// a shorter one goes as it was given.
TEST(WindowsFiles, LongPathsGoBehindThePrefix)
{
    std::vector<wchar_t> buffer(32768);
    const std::wstring working(buffer.data(), ::GetCurrentDirectoryW(32768, buffer.data()));
    ASSERT_GE(working.size(), 3u);
    const std::wstring drive = working.substr(0, 2);
    const std::wstring deep = std::wstring(100, L'a') + L"/" + std::wstring(100, L'b') + L"/" + std::wstring(100, L'c');
    const std::wstring deepBack = std::wstring(100, L'a') + L"\\" + std::wstring(100, L'b') + L"\\" +
                                  std::wstring(100, L'c');
    const std::wstring inWorking = working.back() == L'\\' ? working : working + L"\\";
    struct TCase {
        std::wstring Path, Expected;
    };
    const std::vector<TCase> cases = {
        {L"city.mp", L"city.mp"},
        {L"maps/city.mp", L"maps/city.mp"},
        {drive + L"\\maps\\city.mp", drive + L"\\maps\\city.mp"},
        {deep + L"/city.mp", L"\\\\?\\" + inWorking + deepBack + L"\\city.mp"},
        {drive + L"/x/../" + deep + L"/./city.mp", L"\\\\?\\" + drive + L"\\" + deepBack + L"\\city.mp"},
        {L"\\\\server\\share\\" + deepBack, L"\\\\?\\UNC\\server\\share\\" + deepBack},
        {L"\\\\?\\" + drive + L"\\" + deepBack, L"\\\\?\\" + drive + L"\\" + deepBack},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SystemPathOf(c.Path), c.Expected) << Utf8FromWide(c.Path);
}

// Device names as the system resolves them; a file's path through the
// device namespace, or behind "\\?\", is no device.
TEST(WindowsFiles, DeviceNames)
{
    for (const wchar_t* device : {L"NUL", L"nul", L"Nul", L"\\\\.\\NUL", L"\\\\.\\nul", L"CON", L"con", L"COM1",
                                  L"AUX", L"CONIN$", L"conout$", L"\\\\.\\pipe\\mpremark", L"\\\\?\\NUL"})
        EXPECT_TRUE(IsDevicePath(device)) << Utf8FromWide(device);
    for (const wchar_t* file : {L"city.mp", L"NUL_out.mp", L"nul\\city.mp", L"COM0",
                                L"\\\\.\\C:\\maps\\city.mp", L"\\\\?\\C:\\NUL"})
        EXPECT_FALSE(IsDevicePath(file)) << Utf8FromWide(file);
}

// An output on a device is written into as it is made: no new file
// anywhere, nothing to put in place. NUL read as a map is an empty one.
TEST(WindowsFiles, TheNullDeviceAsInputAndOutput)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    TWorkingFolder working(folder.Path());
    for (const char* device : {"NUL", "nul", "\\\\.\\NUL", "\\\\?\\NUL"}) {
        TPassOptions options;
        options.OutputPath = device;
        CommentOutLines("map.mp", Settings("Nas="), options);
        UncommentLines("map.mp", Settings("Nas="), options);
        EXPECT_EQ(folder.Names(), std::set<std::string>{"map.mp"}) << device;
    }
    TWindowsFileSystem files;
    const std::unique_ptr<TInputFile> input = files.OpenInput("NUL");
    char buffer[16];
    EXPECT_EQ(input->Read(buffer, sizeof buffer), 0u);
    TPassOptions options;
    options.OutputPath = "out.mp";
    CommentOutLines("NUL", Settings("Nas="), options);
    EXPECT_EQ(ReadFile(folder / "out.mp"), "");
}

// A map 300 characters deep and its output beside it, by its absolute path
// and by a relative one with "/".
TEST(WindowsFiles, AMapPastMaxPath)
{
    TTempFolder folder;
    std::wstring deep = folder.Path().wstring();
    std::wstring relative;
    while (deep.size() < 300) {
        const std::wstring part = std::wstring(60, static_cast<wchar_t>(L'a' + relative.size() % 26));
        deep += L"\\" + part;
        relative += (relative.empty() ? L"" : L"/") + part;
        ASSERT_TRUE(::CreateDirectoryW(SystemPathOf(deep).c_str(), nullptr)) << ::GetLastError();
    }
    const std::wstring map = deep + L"\\map.mp";
    const auto write = [](const std::wstring& path, const std::string& bytes) {
        const HANDLE file = ::CreateFileW(SystemPathOf(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
    };
    const auto read = [](const std::wstring& path) {
        const HANDLE file = ::CreateFileW(SystemPathOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return std::string("(none)");
        std::string bytes(4096, '\0');
        DWORD got = 0;
        ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        ::CloseHandle(file);
        return bytes.substr(0, got);
    };
    write(map, Map);
    CommentOutLines(Utf8FromWide(map), Settings("Nas="));
    EXPECT_EQ(read(map + L"_out.mp"), Commented);
    {
        TWorkingFolder working(folder.Path());
        TPassOptions options;
        options.OutputPath = Utf8FromWide(relative + L"/second.mp");
        CommentOutLines(Utf8FromWide(relative + L"/map.mp"), Settings("Nas="), options);
    }
    EXPECT_EQ(read(deep + L"\\second.mp"), Commented);
    EXPECT_EQ(read(map), Map);
    // Nothing else in the deepest folder; emptied for the folder's removal.
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(SystemPathOf(deep + L"\\*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do
        names.insert(found.cFileName);
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    EXPECT_EQ(names, (std::set<std::wstring>{L".", L"..", L"map.mp", L"map.mp_out.mp", L"second.mp"}));
    for (const std::wstring& name : names)
        ::DeleteFileW(SystemPathOf(deep + L"\\" + name).c_str());
    while (deep.size() > folder.Path().wstring().size()) {
        ::RemoveDirectoryW(SystemPathOf(deep).c_str());
        deep = deep.substr(0, deep.find_last_of(L'\\'));
    }
}

}  // namespace
}  // namespace mpremark::test
