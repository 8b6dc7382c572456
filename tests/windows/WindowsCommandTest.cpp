// mpremark.exe run as a Windows program (CreateProcessW, and through
// cmd.exe where the shell matters): exit codes, standard error, the output
// bytes against the reference files, the system's error codes, names and a
// fragment in Cyrillic from the wide command line, nothing left behind by a
// killed run, wildcards, devices, long paths, the version information and
// manifest of both programs, and a double-click's console.

#include "CodePageMaps.h"
#include "EInOutError.h"
#include "FileSystem.h"
#include "OwnConsole.h"
#include "TempFolder.h"
#include "TestHandle.h"

#include <gtest/gtest.h>

#include <cwchar>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark::test {
namespace {

// A message as the program says it, with the system's words for code.
std::string WithSystemWords(const std::string& message, int code)
{
    const std::string words = SystemErrorWords(code);
    EXPECT_FALSE(words.empty()) << "the system has no words for " << code;
    EXPECT_NE(words.back(), '.');
    EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos);
    return message + " (" + words + ").";
}

// "I/O error N" as the program says it.
std::string IoErrorMessage(int code)
{
    return WithSystemWords("I/O error " + std::to_string(code), code);
}

const std::string Program = MPREMARK_PROGRAM;
const std::string Data = MPREMARK_TEST_DATA;
const std::string Sample = MPREMARK_SAMPLE;

// One argument as CommandLineToArgvW and the C run-time read it back.
std::wstring Quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(WideFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         disposition, 0, nullptr);
}

// The program's path with "\\" between its parts, as cmd.exe takes it.
std::wstring ProgramForCmd()
{
    std::wstring path = WideFromUtf8(Program);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// Starts commandLine in folder (application null: found by the system
// through the PATH), its standard streams on the handles unless all three
// are null, with the creation flags given.
PROCESS_INFORMATION StartCommandLine(const wchar_t* application, std::wstring commandLine, const TTempFolder& folder,
                                     HANDLE in, HANDLE out, HANDLE err, DWORD flags = 0)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const bool redirected = in || out || err;
    if (redirected) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
    }
    PROCESS_INFORMATION process{};
    // Wine, on a loaded machine, now and then fails a start with
    // ERROR_INTERNAL_ERROR that the next attempt makes: tried a few times.
    for (int attempt = 1;; ++attempt) {
        if (::CreateProcessW(application, commandLine.data(), nullptr, nullptr, redirected ? TRUE : FALSE, flags,
                             nullptr, folder.Path().wstring().c_str(), &startup, &process))
            return process;
        const DWORD error = ::GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 5)
            throw std::runtime_error("cannot start " + Utf8FromWide(commandLine) + ": error " +
                                     std::to_string(error));
    }
}

// Starts the program in folder with its standard streams on the handles.
PROCESS_INFORMATION Start(const std::vector<std::string>& arguments, const TTempFolder& folder, HANDLE in,
                          HANDLE out, HANDLE err)
{
    std::wstring commandLine = Quoted(WideFromUtf8(Program));
    for (const std::string& argument : arguments)
        commandLine += L" " + Quoted(WideFromUtf8(argument));
    return StartCommandLine(WideFromUtf8(Program).c_str(), commandLine, folder, in, out, err);
}

struct TResult {
    DWORD Status = 0;
    std::string Out;
    std::string Err;
};

// Runs a program in folder by start (given the three handles), standard
// input from a file, and waits for it.
template <typename TStart>
TResult RunWith(const TStart& start, const TTempFolder& folder, const std::string& input)
{
    const std::string in = folder / ".stdin", out = folder / ".stdout", err = folder / ".stderr";
    WriteFile(in, input);
    TResult result;
    {
        const THandle inHandle(Inheritable(in, GENERIC_READ, OPEN_EXISTING));
        const THandle outHandle(Inheritable(out, GENERIC_WRITE, CREATE_ALWAYS));
        const THandle errHandle(Inheritable(err, GENERIC_WRITE, CREATE_ALWAYS));
        const PROCESS_INFORMATION process = start(inHandle.Get(), outHandle.Get(), errHandle.Get());
        const THandle processHandle(process.hProcess), thread(process.hThread);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &result.Status);
    }
    result.Out = ReadFile(out);
    result.Err = ReadFile(err);
    for (const std::string& name : {in, out, err})
        ::DeleteFileW(WideFromUtf8(name).c_str());
    return result;
}

// Runs the program in folder, standard input from a file, and waits for it.
TResult RunProgram(const std::vector<std::string>& arguments, const TTempFolder& folder,
                   const std::string& input = "")
{
    return RunWith([&](HANDLE in, HANDLE out, HANDLE err) { return Start(arguments, folder, in, out, err); }, folder,
                   input);
}

// Runs a command line through cmd.exe in folder, as typed at its prompt.
TResult RunCmd(const std::wstring& typed, const TTempFolder& folder)
{
    // /s: cmd.exe takes what is between the outer quotes as it is.
    const std::wstring line = L"cmd.exe /s /c \"" + typed + L"\"";
    return RunWith([&](HANDLE in, HANDLE out, HANDLE err) {
        return StartCommandLine(nullptr, line, folder, in, out, err);
    }, folder, "");
}

// Runs the program through cmd.exe in folder, with the rest of its command
// line as a user types it after the program's name.
TResult RunThroughCmd(const std::wstring& rest, const TTempFolder& folder)
{
    return RunCmd(L"\"" + ProgramForCmd() + L"\" " + rest, folder);
}

TEST(WindowsCommand, CommentAndUncommentTheSample)
{
    TTempFolder folder;
    WriteFile(folder / "city.mp", ReadFile(Sample));
    TResult result = RunProgram({"comment", "--fragment", "Nas=", "city.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp"), ReadFile(Data + "/city.comment.mp"));

    result = RunProgram({"uncomment", "-f", "Nas=", "city.mp_out.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp_out.mp"), ReadFile(Data + "/city.uncomment.mp"));

    result = RunProgram({"comment", "-f", "KOATUU=", "--skip=", "-o", "all.mp", "city.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(ReadFile(folder / "all.mp"), ReadFile(Data + "/city.comment-koatuu-all.mp"));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"all.mp", "city.mp", "city.mp_out.mp", "city.mp_out.mp_out.mp"}));
}

// Standard input and output carry the bytes as they are: no CR added
// before LF, no Ctrl-Z taken for the end.
TEST(WindowsCommand, StandardStreamsAreBinary)
{
    TTempFolder folder;
    TResult result = RunProgram({"comment", "-f", "Nas=", "-"}, folder, ReadFile(Sample));
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, ReadFile(Data + "/city.comment.mp"));

    result = RunProgram({"comment", "-f", "Nas=", "-o", "-", "-"}, folder, "[POI]\nNas=1\nLabel=a\x1a \n[END]\n");
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Out, "; Nas=1\r\n[POI]\r\nLabel=a\r\n[END]\r\n");
    EXPECT_TRUE(folder.Names().empty());

    // Text after the Ctrl-Z would be lost: the map fails, as on Linux.
    result = RunProgram({"comment", "-f", "Nas=", "-o", "-", "-"}, folder, "[POI]\nNas=1\nLabel=a\x1a" "b\n[END]\n");
    EXPECT_EQ(result.Status, 1u);
    EXPECT_EQ(result.Err, "mpremark: -: Byte 26 (Ctrl-Z) at line 3 would end the map before its end: delete that "
                          "byte, or check that this is a map.\r\n");
    EXPECT_TRUE(folder.Names().empty());
}

// Each failing file is reported with its own message, on a line of the
// system's text convention, and the others are done.
TEST(WindowsCommand, FailedFilesAreReportedByTheSystemsCodes)
{
    TTempFolder folder;
    WriteFile(folder / "a.mp", ReadFile(Sample));
    WriteFile(folder / "b.mp", ReadFile(Sample));
    const TResult result =
        RunProgram({"comment", "-f", "Nas=", "a.mp", "city.mp", "maps\\x.mp", "maps/x.mp", ".", "b.mp"}, folder);
    EXPECT_EQ(result.Status, 1u);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err,
              "mpremark: city.mp: File not found.\r\n"
              "mpremark: maps\\x.mp: " + WithSystemWords("Invalid filename", ERROR_PATH_NOT_FOUND) + "\r\n"
              "mpremark: maps/x.mp: " + WithSystemWords("Invalid filename", ERROR_PATH_NOT_FOUND) + "\r\n"
              "mpremark: .: File access denied.\r\n");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.mp", "a.mp_out.mp", "b.mp", "b.mp_out.mp"}));
}

TEST(WindowsCommand, ReadOnlyTargetAndAnInputHeldForWriting)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", ReadFile(Sample));
    WriteFile(folder / "ro.mp", "read-only");
    ASSERT_TRUE(::SetFileAttributesW(WideFromUtf8(folder / "ro.mp").c_str(), FILE_ATTRIBUTE_READONLY));
    TResult result = RunProgram({"comment", "-f", "Nas=", "-o", "ro.mp", "map.mp"}, folder);
    EXPECT_EQ(result.Status, 1u);
    EXPECT_EQ(result.Err, "mpremark: ro.mp: File access denied.\r\n");
    EXPECT_EQ(ReadFile(folder / "ro.mp"), "read-only");

    {
        const THandle writer(::CreateFileW(WideFromUtf8(folder / "map.mp").c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(writer.Get(), INVALID_HANDLE_VALUE);
        result = RunProgram({"comment", "-f", "Nas=", "map.mp"}, folder);
    }
    EXPECT_EQ(result.Status, 1u);
    EXPECT_EQ(result.Err, "mpremark: map.mp: " + IoErrorMessage(ERROR_SHARING_VIOLATION) + "\r\n");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "ro.mp"}));
}

// File names and the fragment in Cyrillic come through the wide command
// line; the fragment is matched in each map's code page, and one that a
// map's code page cannot hold is that file's error.
TEST(WindowsCommand, CyrillicNamesAndFragment)
{
    TTempFolder folder;
    const std::string city = "\xd0\x93\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4";  // Город
    const std::string in1251 = ImgId("CodePage=1251") + "[POI]\r\nLabel=" + Cafe1251 + "\r\nType=1\r\n[END]\r\n";
    WriteFile(folder / (city + ".mp"), in1251);
    WriteFile(folder / (city + "-1252.mp"), ImgId("CodePage=1252") + "[POI]\r\nLabel=x\r\n[END]\r\n");
    for (const char* pass : {"comment", "uncomment"}) {
        const TResult result =
            RunProgram({pass, "-q", "-f", "Label=" + CafeUtf8, city + ".mp", city + "-1252.mp"}, folder);
        EXPECT_EQ(result.Status, 1u) << pass;
        EXPECT_EQ(result.Err,
                  "mpremark: " + city + "-1252.mp: The fragment \"Label=" + CafeUtf8 +
                      "\" cannot be written in code page 1252.\r\n")
            << pass;
    }
    EXPECT_EQ(ReadFile(folder / (city + ".mp_out.mp")), ImgId("CodePage=1251") + "[POI]\r\nLabel=" + Cafe1251 +
                                                           "\r\nType=1\r\n[END]\r\n")
        << "uncomment put the line back where it was";
    EXPECT_EQ(folder.Names(), (std::set<std::string>{city + ".mp", city + ".mp_out.mp", city + "-1252.mp"}));

    const TResult result = RunProgram({"comment", "-f", "Label=" + CafeUtf8, "-o", "-", city + ".mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Out, ImgId("CodePage=1251") + "; Label=" + Cafe1251 + "\r\n[POI]\r\nType=1\r\n[END]\r\n");
}

// The bytes of a raw fragment are those of the ANSI code page (1251 here),
// as a program that takes its arguments as bytes gets them, whatever code
// page the map declares; a character that code page lacks is a usage error.
TEST(WindowsCommand, RawFragmentIsInTheAnsiCodePage)
{
    TTempFolder folder;
    const std::string map = ImgId("CodePage=1252") + "[POI]\r\nLabel=" + Cafe1251 + "\r\nType=1\r\n[END]\r\n";
    WriteFile(folder / "map.mp", map);
    TResult result = RunProgram({"comment", "--raw-fragment", "-f", "Label=" + CafeUtf8, "-o", "-", "map.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, ImgId("CodePage=1252") + "; Label=" + Cafe1251 + "\r\n[POI]\r\nType=1\r\n[END]\r\n");

    result = RunProgram({"comment", "--raw-fragment", "-f", LodzUtf8, "map.mp"}, folder);
    EXPECT_EQ(result.Status, 2u);
    EXPECT_EQ(result.Err.rfind("mpremark: with --raw-fragment, the fragment \"" + LodzUtf8 +
                               "\" must be written in the system's ANSI "
                               "code page 1251, which cannot hold it\r\n", 0), 0u)
        << result.Err;
    EXPECT_EQ(folder.Names(), std::set<std::string>{"map.mp"});
}

// Several fragments through the wide command line: each one matched in the
// map's code page, the one a map cannot hold named, and with
// --raw-fragment each one's bytes in the ANSI code page.
TEST(WindowsCommand, SeveralFragments)
{
    TTempFolder folder;
    WriteFile(folder / "city.mp", ReadFile(Sample));
    TResult result = RunProgram({"comment", "-f", "Nas=", "-f", "KOATUU=", "city.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp"), ReadFile(Data + "/city.comment-nas-koatuu.mp"));
    result = RunProgram({"uncomment", "-v", "-f", "Nas=", "-f", "KOATUU=", "city.mp_out.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "mpremark: city.mp_out.mp -> city.mp_out.mp_out.mp: 3 lines put back into 2 objects (2 "
                          "with \"Nas=\", 1 with \"KOATUU=\"); scanned 2 objects (poi); skipped polyline, polygon: 0 "
                          "commented lines with a fragment left alone; code page 1251\r\n");
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp_out.mp"), ReadFile(Data + "/city.uncomment-nas-koatuu.mp"));

    const std::string body = "[POI]\r\nLabel=" + Cafe1251 + "\r\nType=1\r\nName=x\r\n[END]\r\n";
    WriteFile(folder / "east.mp", ImgId("CodePage=1251") + body);
    WriteFile(folder / "west.mp", ImgId("CodePage=1252") + body);
    result = RunProgram({"comment", "-f", "Type=", "-f", "Label=" + CafeUtf8, "-o", "-", "east.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Out, ImgId("CodePage=1251") + "; Label=" + Cafe1251 + "\r\n; Type=1\r\n[POI]\r\nName=x\r\n[END]\r\n");
    result = RunProgram({"comment", "-f", "Type=", "-f", "Label=" + CafeUtf8, "west.mp"}, folder);
    EXPECT_EQ(result.Status, 1u);
    EXPECT_EQ(result.Err, "mpremark: west.mp: The fragment \"Label=" + CafeUtf8 +
                              "\" cannot be written in code page 1252.\r\n");
    result = RunProgram({"comment", "--raw-fragment", "-f", "Type=", "-f", "Label=" + CafeUtf8, "-o", "-", "west.mp"},
                        folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Out, ImgId("CodePage=1252") + "; Label=" + Cafe1251 + "\r\n; Type=1\r\n[POI]\r\nName=x\r\n[END]\r\n");
    EXPECT_EQ(folder.Names(),
              (std::set<std::string>{"city.mp", "city.mp_out.mp", "city.mp_out.mp_out.mp", "east.mp", "west.mp"}));
}

TEST(WindowsCommand, UsageErrorsHelpAndVersion)
{
    TTempFolder folder;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"comment", "city.mp"}, {"comment", "-f", "x"}, {"strip", "-f", "x", "a"},
          {"comment", "-f", "x", "--skip", "roads", "a"}, {"comment", "-f", "x", "-o", "o", "a", "b"}}) {
        const TResult result = RunProgram(args, folder);
        EXPECT_EQ(result.Status, 2u);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err.rfind("mpremark: ", 0), 0u) << result.Err;
        EXPECT_NE(result.Err.find("Try 'mpremark --help' for more information."), std::string::npos);
    }
    // The help, as Windows programs give it too, says what holds on Windows
    // alone, in lines of one width.
    const TResult help = RunProgram({"--help"}, folder);
    EXPECT_EQ(help.Status, 0u);
    EXPECT_EQ(help.Out.rfind("Usage: mpremark comment --fragment TEXT", 0), 0u);
    for (const char* asked : {"-h", "/?"}) {
        const TResult result = RunProgram({"comment", asked, "-f", "x"}, folder);
        EXPECT_EQ(result.Status, 0u) << asked;
        EXPECT_EQ(result.Out, help.Out) << asked;
    }
    for (const char* linux : {"FIFO", "/dev/", "C locale", "tiles/"})
        EXPECT_EQ(help.Out.find(linux), std::string::npos) << linux;
    for (const char* windows : {"ANSI code page", "NUL", "tiles\\*.mp", "* and ?", "/?"})
        EXPECT_NE(help.Out.find(windows), std::string::npos) << windows;
    // Lines of at most 78 characters, then CR LF.
    std::size_t lineStart = 0;
    for (std::size_t end = help.Out.find('\n'); end != std::string::npos; end = help.Out.find('\n', lineStart)) {
        EXPECT_LE(end - lineStart, 79u) << help.Out.substr(lineStart, end - lineStart);
        EXPECT_EQ(help.Out[end - 1], '\r');
        lineStart = end + 1;
    }
    // "/?" after "--" is a FILE like any other.
    EXPECT_EQ(RunProgram({"comment", "-f", "x", "--", "/?"}, folder).Status, 1u);
    TResult result = RunProgram({"--version"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Out.rfind("mpremark ", 0), 0u);
    EXPECT_TRUE(folder.Names().empty());
}

// A run killed while its output is half made (TerminateProcess, as Task
// Manager does) leaves nothing: the system deletes the new file when the
// dead process's handles are closed.
TEST(WindowsCommand, AKilledRunLeavesNothing)
{
    TTempFolder folder;
    WriteFile(folder / "out.mp", "earlier");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    const THandle pipeIn(readEnd), pipeOut(writeEnd);
    ::SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    const THandle nul(Inheritable("NUL", GENERIC_WRITE, OPEN_EXISTING));
    const PROCESS_INFORMATION process =
        Start({"comment", "-f", "Nas=", "-o", "out.mp", "-"}, folder, readEnd, nul.Get(), nul.Get());
    const THandle processHandle(process.hProcess), thread(process.hThread);
    std::string map;
    for (int i = 0; i < 1000; ++i)
        map += "[POI]\r\nNas=" + std::to_string(i) + "\r\nLabel=x\r\n[END]\r\n";
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(writeEnd, map.data(), static_cast<DWORD>(map.size()), &written, nullptr));
    // The new output appears beside out.mp while the program waits for more.
    bool made = false;
    for (int wait = 0; wait < 600 && !made; ++wait) {
        made = folder.Names().size() > 1;
        if (!made)
            ::Sleep(50);
    }
    ASSERT_TRUE(made) << "no new output beside out.mp";
    ASSERT_TRUE(::TerminateProcess(process.hProcess, 9));
    ::WaitForSingleObject(process.hProcess, INFINITE);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"out.mp"});
    EXPECT_EQ(ReadFile(folder / "out.mp"), "earlier");
}

const std::string MapWithNas = "[POI]\r\nNas=1\r\nLabel=x\r\n[END]\r\n";
const std::string NasCommented = "; Nas=1\r\n[POI]\r\nLabel=x\r\n[END]\r\n";
const std::string Gorod = "\xd0\x93\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4";  // Город
const std::string Karta = "\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0";  // карта

// cmd.exe hands "*.mp" to the program, which expands it: files with Latin
// and Cyrillic names in any letter case, an earlier output among them (as
// Windows' own wildcards match it), a folder left out; the patterns are
// all expanded before the first file is done.
TEST(WindowsCommand, WildcardsThroughCmd)
{
    TTempFolder folder;
    for (const std::string& name : std::vector<std::string>{"a.mp", "B.MP", Gorod + ".mp", Karta + ".mp"})
        WriteFile(folder / name, MapWithNas);
    WriteFile(folder / "a.mp_out.mp", "earlier");
    WriteFile(folder / "notes.txt", "notes");
    std::filesystem::create_directory(PathOf(folder / "dir.mp"));
    std::filesystem::create_directory(PathOf(folder / "tiles"));
    WriteFile(folder / "tiles\\n37-001.mp", MapWithNas);
    WriteFile(folder / "tiles\\N37-002.mp", MapWithNas);

    // *.mp takes in the earlier output a.mp_out.mp too: a FILE of the run,
    // which a.mp's output would replace before it is read. a.mp fails, and
    // a.mp_out.mp is done as it is.
    TResult result = RunThroughCmd(L"comment -f Nas= *.mp", folder);
    EXPECT_EQ(result.Status, 1u);
    EXPECT_EQ(result.Err, "mpremark: a.mp_out.mp: The output would replace the input.\r\n");
    EXPECT_EQ(folder.Names(),
              (std::set<std::string>{"a.mp", "a.mp_out.mp", "a.mp_out.mp_out.mp", "B.MP", "B.MP_out.mp",
                                     Gorod + ".mp", Gorod + ".mp_out.mp", Karta + ".mp", Karta + ".mp_out.mp",
                                     "dir.mp", "notes.txt", "tiles"}));
    EXPECT_EQ(ReadFile(folder / "a.mp_out.mp"), "earlier");
    EXPECT_EQ(ReadFile(folder / "a.mp_out.mp_out.mp"), "earlier\r\n");
    for (const std::string& output : std::vector<std::string>{"B.MP_out.mp", Gorod + ".mp_out.mp"})
        EXPECT_EQ(ReadFile(folder / output), NasCommented) << output;

    result = RunThroughCmd(L"uncomment -q -f Nas= tiles\\n37-0??.mp", folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    std::set<std::string> tiles;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder / "tiles")))
        tiles.insert(Utf8FromWide(entry.path().filename().wstring()));
    EXPECT_EQ(tiles, (std::set<std::string>{"n37-001.mp", "n37-001.mp_out.mp", "N37-002.mp", "N37-002.mp_out.mp"}));
}

// What is not expanded: a pattern in double quotes (the system refuses "*"
// in a name), the fragment, the output's name; and a pattern that finds
// nothing is that argument's error while the other files are done.
TEST(WindowsCommand, WhatIsNotExpanded)
{
    TTempFolder folder;
    WriteFile(folder / "a.mp", MapWithNas);
    WriteFile(folder / "b.mp", MapWithNas);
    WriteFile(folder / "Nas=1", "a name the fragment would match as a pattern");
    WriteFile(folder / "out1.mp", "earlier");
    std::filesystem::create_directory(PathOf(folder / "tiles"));
    struct TCase {
        std::wstring Rest;
        DWORD Status;
        std::string Err;
        std::set<std::string> New;
    };
    const std::vector<TCase> cases = {
        {L"comment -f Nas= \"*.mp\"", 1, "mpremark: *.mp: " + IoErrorMessage(ERROR_INVALID_NAME) + "\r\n", {}},
        {L"comment -f Nas= \"tiles\\*.mp\"", 1, "mpremark: tiles\\*.mp: " + IoErrorMessage(ERROR_INVALID_NAME) + "\r\n",
         {}},
        {L"comment -f Nas= a.mp *.xyz b.mp", 1, "mpremark: *.xyz: File not found.\r\n",
         {"a.mp_out.mp", "b.mp_out.mp"}},
        {L"comment -f Nas= -o out*.mp a.mp", 1, "mpremark: out*.mp: " + IoErrorMessage(ERROR_INVALID_NAME) + "\r\n", {}},
        {L"comment -f Nas= -o one.mp *.mp", 2,
         "mpremark: --output needs exactly one FILE, or an existing folder; *.mp matches 3 files\r\n"
         "Try 'mpremark --help' for more information.\r\n",
         {}},
        {L"comment -f Nas= -o one.mp a*.mp", 0, "", {"one.mp"}},
    };
    const std::set<std::string> before = folder.Names();
    for (const TCase& c : cases) {
        const TResult result = RunThroughCmd(c.Rest, folder);
        EXPECT_EQ(result.Status, c.Status) << Utf8FromWide(c.Rest);
        EXPECT_EQ(result.Err, c.Err) << Utf8FromWide(c.Rest);
        std::set<std::string> expected = before;
        expected.insert(c.New.begin(), c.New.end());
        EXPECT_EQ(folder.Names(), expected) << Utf8FromWide(c.Rest);
        for (const std::string& name : c.New)
            ::DeleteFileW(WideFromUtf8(folder / name).c_str());
    }
    EXPECT_EQ(ReadFile(folder / "out1.mp"), "earlier");

    // The fragment "Nas=*" is text, whatever file "Nas=*" would match.
    WriteFile(folder / "star.mp", "[POI]\r\nNas=*\r\nLabel=x\r\n[END]\r\n");
    const TResult result = RunThroughCmd(L"comment -f Nas=* -o - star.mp", folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, "; Nas=*\r\n[POI]\r\nLabel=x\r\n[END]\r\n");
}

// An --output that names a folder takes the outputs of the FILEs that the
// wildcards give, each under its own name, whether the folder's name ends
// in "\" or not; two of one name in any letter case: the second fails.
TEST(WindowsCommand, OutputIntoAFolderWithWildcards)
{
    TTempFolder folder;
    std::filesystem::create_directory(PathOf(folder / "tiles"));
    std::filesystem::create_directory(PathOf(folder / "other"));
    std::filesystem::create_directory(PathOf(folder / "build"));
    WriteFile(folder / "tiles/n37-004.mp", MapWithNas);
    WriteFile(folder / "tiles/n37-005.mp", MapWithNas);
    WriteFile(folder / "other/N37-004.MP", MapWithNas);
    WriteFile(folder / "build/n37-005.mp", "earlier output");
    const TResult expected = RunProgram({"comment", "-f", "Nas=", "-o", "-", "tiles\\n37-004.mp"}, folder);
    ASSERT_EQ(expected.Status, 0u);
    for (const wchar_t* rest : {L"comment -f Nas= -o build tiles\\n37-*.mp other\\*.mp",
                                L"comment -f Nas= -o build\\ tiles\\N37-*.MP other\\*.mp"}) {
        const TResult result = RunThroughCmd(rest, folder);
        EXPECT_EQ(result.Status, 1u) << Utf8FromWide(rest);
        EXPECT_EQ(result.Err, "mpremark: build\\N37-004.MP: The output would replace an output of this run.\r\n")
            << Utf8FromWide(rest);
        EXPECT_EQ(ReadFile(folder / "build/n37-004.mp"), expected.Out);
        EXPECT_EQ(ReadFile(folder / "build/n37-005.mp"), expected.Out) << "an earlier output replaced";
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"build", "other", "tiles"}));
    }
    // A name ending in "\" that is no folder: nothing is made.
    const TResult result = RunThroughCmd(L"comment -f Nas= -o nodir\\ tiles\\*.mp", folder);
    EXPECT_EQ(result.Status, 1u);
    EXPECT_EQ(result.Err, "mpremark: nodir\\: Invalid filename.\r\n");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"build", "other", "tiles"}));
}

// Outputs are known by the file IDs of what they name, or by their folder's
// and the name as Windows keeps it: no spelling lets one replace a FILE of
// the run or an output made before it.
TEST(WindowsCommand, AnOutputNeverTakesAnotherFilesPlaceWhateverItsSpelling)
{
    const TResult expected = [] {
        TTempFolder folder;
        WriteFile(folder / "a.mp", MapWithNas);
        return RunProgram({"comment", "-f", "Nas=", "-o", "-", "a.mp"}, folder);
    }();
    ASSERT_EQ(expected.Status, 0u);
    struct TCase {
        std::vector<std::string> Arguments;  // after "comment -f Nas="
        std::string Errors;
        bool OutputMade;  // out\x.mp holds a\x.mp's output
    };
    const std::string replacesOutput = ": The output would replace an output of this run.\r\n";
    const std::string replacesInput = ": The output would replace the input.\r\n";
    const TCase cases[] = {
        // Windows drops trailing dots and blanks from a name, and compares
        // names in any letter case.
        {{"-o", "out", "a\\x.mp", "b\\x.mp."}, "mpremark: out\\x.mp." + replacesOutput, true},
        {{"-o", "out", "a\\x.mp", "b\\x.mp "}, "mpremark: out\\x.mp " + replacesOutput, true},
        {{"-o", "out", "a\\x.mp", "b\\X.MP"}, "mpremark: out\\X.MP" + replacesOutput, true},
        {{"-o", "out\\", "a\\x.mp", "-o", ".\\out", "b\\x.mp"}, "mpremark: .\\out\\x.mp" + replacesOutput, true},
        // Into a folder that holds a FILE of the run, by its name.
        {{"-o", "a", "a\\X.MP", "b\\x.mp"},
         "mpremark: a\\X.MP" + replacesInput + "mpremark: a\\X.MP" + replacesInput, false},
        // The default output of one FILE is another FILE of the run.
        {{"b\\x.mp", "b\\x.mp_out.mp."}, "mpremark: b\\x.mp_out.mp." + replacesInput, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.back());
        TTempFolder folder;
        for (const char* sub : {"a", "b", "out"})
            std::filesystem::create_directory(PathOf(folder / sub));
        WriteFile(folder / "a/x.mp", MapWithNas);
        WriteFile(folder / "b/x.mp", "; b\r\n" + MapWithNas);
        if (c.Arguments.size() == 2)
            WriteFile(folder / "b/x.mp_out.mp", "; b's earlier output\r\n");
        std::vector<std::string> arguments = {"comment", "-q", "-f", "Nas="};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const TResult result = RunProgram(arguments, folder);
        EXPECT_EQ(result.Status, 1u);
        EXPECT_EQ(result.Err, c.Errors);
        EXPECT_EQ(ReadFile(folder / "a/x.mp"), MapWithNas);
        EXPECT_EQ(ReadFile(folder / "b/x.mp"), "; b\r\n" + MapWithNas);
        if (c.OutputMade) {
            EXPECT_EQ(ReadFile(folder / "out/x.mp"), expected.Out);
        }
        if (c.Arguments.size() == 2) {
            EXPECT_EQ(ReadFile(folder / "b/x.mp_out.mp"), "; b's earlier output\r\n");
        }
        std::set<std::string> made;
        for (const char* sub : {"a", "b", "out"})
            for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder / sub)))
                made.insert(sub + std::string("/") + Utf8FromWide(entry.path().filename().wstring()));
        std::set<std::string> wanted = {"a/x.mp", "b/x.mp"};
        if (c.OutputMade)
            wanted.insert("out/x.mp");
        if (c.Arguments.size() == 2) {
            wanted.insert("b/x.mp_out.mp");
            wanted.insert("b/x.mp_out.mp._out.mp");  // the second FILE's own output
        }
        EXPECT_EQ(made, wanted);
    }
}

// A batch file over a folder of tiles, as a map maker writes one.
TEST(WindowsCommand, ABatchFileOverAFolderOfTiles)
{
    TTempFolder folder;
    std::filesystem::create_directory(PathOf(folder / "tiles"));
    for (const std::string& name : std::vector<std::string>{"n37-001.mp", "n37-002.mp", Gorod + "-003.mp"})
        WriteFile(folder / "tiles\\" + name, MapWithNas);
    WriteFile(folder / "tiles.bat", "@echo off\r\n\"" + Utf8FromWide(ProgramForCmd()) +
                                        "\" comment -f Nas= tiles\\*.mp\r\n"
                                        "if errorlevel 1 exit /b 1\r\n"
                                        "echo done\r\n");
    const TResult result = RunCmd(L"tiles.bat", folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    for (const std::string& name : std::vector<std::string>{"n37-001.mp", "n37-002.mp", Gorod + "-003.mp"})
        EXPECT_EQ(ReadFile(folder / "tiles\\" + name + "_out.mp"), NasCommented) << name;
}

// cmd reads a batch file in the console's code page (OEM: 866 here): a
// Cyrillic fragment saved in it is found; saved in the ANSI code page
// (Notepad's "ANSI"), it comes in as other letters, which the error shows.
TEST(WindowsCommand, ACyrillicFragmentInABatchFile)
{
    if (::GetOEMCP() != 866)
        GTEST_SKIP() << "the OEM code page is " << ::GetOEMCP() << ", not 866: run in ru_RU.UTF-8";
    TTempFolder folder;
    WriteFile(folder / "city.mp", ImgId("CodePage=1251") + "[POI]\r\nLabel=" + Cafe1251 + "\r\nType=1\r\n[END]\r\n");
    const std::string start = "@echo off\r\n\"" + Utf8FromWide(ProgramForCmd()) + "\" comment -f Label=";
    WriteFile(folder / "oem.bat", start + Cafe866 + " -o oem.mp city.mp\r\n");
    WriteFile(folder / "ansi.bat", start + Cafe1251 + " -o ansi.mp city.mp\r\n");

    TResult result = RunCmd(L"oem.bat", folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "oem.mp"), ImgId("CodePage=1251") + "; Label=" + Cafe1251 + "\r\n[POI]\r\nType=1\r\n[END]\r\n");

    result = RunCmd(L"ansi.bat", folder);
    EXPECT_EQ(result.Status, 1u);
    // Кафе's bytes in code page 1251, read in 866: ╩рЇх.
    EXPECT_EQ(result.Err, "mpremark: city.mp: The fragment \"Label=\u2569\u0440\u0407\u0445\" cannot be written in "
                          "code page 1251.\r\n");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"city.mp", "oem.bat", "ansi.bat", "oem.mp"}));
}

// The null device as the output in any spelling the system takes, written
// through: no file made, nothing moved; as FILE it reads as an empty map.
TEST(WindowsCommand, TheNullDevice)
{
    TTempFolder folder;
    WriteFile(folder / "a.mp", MapWithNas);
    for (const char* device : {"NUL", "nul", "\\\\.\\NUL"}) {
        const TResult result = RunProgram({"comment", "-f", "Nas=", "-o", device, "a.mp"}, folder);
        EXPECT_EQ(result.Status, 0u) << device;
        EXPECT_EQ(result.Err, "") << device;
        EXPECT_EQ(folder.Names(), std::set<std::string>{"a.mp"}) << device;
    }
    TResult result = RunThroughCmd(L"uncomment -q -f Nas= -o NUL a.mp", folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    result = RunProgram({"comment", "-q", "-f", "Nas=", "-o", "-", "NUL"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.mp"});
}

// The characters of a console's screen, row after row, up to the cursor;
// a line longer than a row goes on in the next one as it was written.
std::wstring ScreenCells(HANDLE screen, std::size_t& width)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(screen, &info))
        return {};
    width = static_cast<std::size_t>(info.dwSize.X);
    std::wstring cells(width * info.dwCursorPosition.Y + info.dwCursorPosition.X, L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(screen, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, 0}, &read);
    cells.resize(read);
    return cells;
}

// The text of a console's screen up to the cursor, each row ending in "\n"
// but the cursor's own, blanks at the ends of rows left out.
std::string ScreenText(HANDLE screen)
{
    std::size_t width = 1;
    const std::wstring cells = ScreenCells(screen, width);
    std::string text;
    for (std::size_t start = 0; start < cells.size(); start += width) {
        std::wstring row = cells.substr(start, width);
        row.erase(row.find_last_not_of(L' ') + 1);
        text += Utf8FromWide(row) + (start + width <= cells.size() ? "\n" : "");
    }
    return text;
}

// A console of the test's own, freed with the object; the programs it
// starts without a console of their own share it.
class TTestConsole {
public:
    TTestConsole()
    {
        ::FreeConsole();
        if (!::AllocConsole())
            throw std::runtime_error("no console: error " + std::to_string(::GetLastError()));
        Screen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    }
    ~TTestConsole()
    {
        ::CloseHandle(Screen_);
        ::FreeConsole();
    }
    TTestConsole(const TTestConsole&) = delete;
    TTestConsole& operator=(const TTestConsole&) = delete;
    std::string Text() const { return ScreenText(Screen_); }

private:
    HANDLE Screen_;
};

// -o CON writes the result to the console, as it is made.
TEST(WindowsCommand, TheConsoleAsOutput)
{
    TTempFolder folder;
    WriteFile(folder / "a.mp", MapWithNas);
    const TTestConsole console;
    const TResult result = RunProgram({"comment", "-f", "Nas=", "-o", "CON", "a.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(console.Text(), "; Nas=1\n[POI]\nLabel=x\n[END]\n");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.mp"});
}

// A map 300 characters deep: by its absolute path, by a relative one with
// "/", and by a pattern in its folder; each output beside it.
TEST(WindowsCommand, AMapPastMaxPath)
{
    TTempFolder folder;
    std::wstring deep = folder.Path().wstring();
    std::string relative;
    while (deep.size() < 300) {
        const std::string part(60, static_cast<char>('a' + relative.size() % 26));
        deep += L"\\" + WideFromUtf8(part);
        relative += (relative.empty() ? "" : "/") + part;
        ASSERT_TRUE(::CreateDirectoryW(SystemPathOf(deep).c_str(), nullptr)) << ::GetLastError();
    }
    const std::string map = Utf8FromWide(deep) + "\\map.mp";
    {
        const THandle file(::CreateFileW(SystemPathOf(WideFromUtf8(map)).c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_NEW, 0, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.Get(), MapWithNas.data(), static_cast<DWORD>(MapWithNas.size()), &written,
                                nullptr));
    }
    const auto read = [](const std::string& path) {
        const THandle file(::CreateFileW(SystemPathOf(WideFromUtf8(path)).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
        std::string bytes(4096, '\0');
        DWORD got = 0;
        if (file.Get() == INVALID_HANDLE_VALUE || !::ReadFile(file.Get(), bytes.data(), 4096, &got, nullptr))
            return std::string("(none)");
        return bytes.substr(0, got);
    };
    TResult result = RunProgram({"comment", "-f", "Nas=", map}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(read(map + "_out.mp"), NasCommented);
    result = RunProgram({"comment", "-f", "Nas=", "-o", relative + "/second.mp", relative + "/map.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(read(Utf8FromWide(deep) + "\\second.mp"), NasCommented);
    result = RunProgram({"comment", "-f", "Nas=", "-o", relative + "/third.mp", relative + "/map*.mp"}, folder);
    EXPECT_EQ(result.Status, 2u) << "two maps match";
    result = RunProgram({"comment", "-f", "Nas=", "-o", relative + "/third.mp", relative + "/ma?.mp"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(read(Utf8FromWide(deep) + "\\third.mp"), NasCommented);

    for (const wchar_t* name : {L"map.mp", L"map.mp_out.mp", L"second.mp", L"third.mp"})
        EXPECT_TRUE(::DeleteFileW(SystemPathOf(deep + L"\\" + name).c_str())) << Utf8FromWide(name);
    while (deep.size() > folder.Path().wstring().size()) {
        EXPECT_TRUE(::RemoveDirectoryW(SystemPathOf(deep).c_str())) << "not empty: " << Utf8FromWide(deep);
        deep = deep.substr(0, deep.find_last_of(L'\\'));
    }
}

// A value of the version information of the program at path.
std::wstring VersionValue(const std::vector<char>& version, const std::wstring& name)
{
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(version.data(), (L"\\StringFileInfo\\040904B0\\" + name).c_str(),
                          reinterpret_cast<void**>(&value), &length) || !value)
        return L"(none)";
    return value;
}

// The manifest the program at path carries, as the system reads it.
std::string ManifestOf(const std::wstring& path)
{
    const HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return "(no module)";
    std::string manifest = "(no manifest)";
    if (const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)))
        if (const HGLOBAL loaded = ::LoadResource(module, resource))
            manifest.assign(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, resource));
    ::FreeLibrary(module);
    return manifest;
}

// Both programs carry the version information Explorer shows and a
// manifest that declares the Windows versions and long paths, and no
// active code page of its own.
TEST(WindowsCommand, BothProgramsCarryVersionInformationAndAManifest)
{
    struct TProgram {
        std::string Path, FileName;
    };
    std::vector<TProgram> programs = {{Program, "mpremark.exe"}};
#ifdef MPREMARK_GUI_PROGRAM
    programs.push_back({MPREMARK_GUI_PROGRAM, "mpremark-gui.exe"});
#endif
    const std::wstring version = WideFromUtf8(MPREMARK_VERSION);
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::swscanf(version.c_str(), L"%u.%u.%u", &major, &minor, &patch), 3);
    for (const TProgram& program : programs) {
        const std::wstring path = WideFromUtf8(program.Path);
        std::vector<char> info(::GetFileVersionInfoSizeW(path.c_str(), nullptr));
        ASSERT_FALSE(info.empty()) << program.FileName;
        ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        EXPECT_EQ(fixed->dwFileVersionMS, (major << 16) | minor) << program.FileName;
        EXPECT_EQ(fixed->dwFileVersionLS, patch << 16) << program.FileName;
        EXPECT_EQ(fixed->dwProductVersionMS, (major << 16) | minor) << program.FileName;
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP)) << program.FileName;
        EXPECT_EQ(VersionValue(info, L"ProductName"), L"mpremark") << program.FileName;
        EXPECT_EQ(VersionValue(info, L"ProductVersion"), version) << program.FileName;
        EXPECT_EQ(VersionValue(info, L"FileVersion"), version) << program.FileName;
        EXPECT_EQ(VersionValue(info, L"OriginalFilename"), WideFromUtf8(program.FileName));
        EXPECT_EQ(VersionValue(info, L"CompanyName"), L"the mpremark developers") << program.FileName;
        EXPECT_EQ(VersionValue(info, L"LegalCopyright"), L"MIT licence") << program.FileName;
        const std::wstring description = VersionValue(info, L"FileDescription");
        const std::wstring name = WideFromUtf8(program.FileName.substr(0, program.FileName.size() - 4));
        EXPECT_EQ(description.rfind(name + L": comment out and uncomment", 0), 0u) << Utf8FromWide(description);

        const std::string manifest = ManifestOf(path);
        EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                                "true</longPathAware>"),
                  std::string::npos)
            << program.FileName << ": " << manifest;
        EXPECT_NE(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"), std::string::npos)
            << program.FileName << " for Windows 10 and 11";
        EXPECT_NE(manifest.find("version=\"" + std::to_string(major) + "." + std::to_string(minor) + "." +
                                std::to_string(patch) + ".0\""),
                  std::string::npos)
            << program.FileName;
        EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos) << program.FileName;
    }
}

// Under Wine, a console made for a program shows nothing without an X
// display: the tests of a program's own console need one. On Windows they
// always run.
bool ConsolesCanBeMade()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll && ::GetProcAddress(ntdll, "wine_get_version");
    return !wine || ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) > 0;
}

// Waits at most a minute for process to end (a program that waits for a
// key it will never get is ended), and gives its exit code.
DWORD ExitCodeOf(HANDLE process)
{
    if (::WaitForSingleObject(process, 60000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process, 99);
        ::WaitForSingleObject(process, INFINITE);
    }
    DWORD status = 0;
    ::GetExitCodeProcess(process, &status);
    return status;
}

INPUT_RECORD KeyDown(WORD key, wchar_t character)
{
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = TRUE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = key;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    return record;
}

// Started as Explorer or a shortcut starts it (a console of its own), the
// program waits for a key on every exit, so that what it said can be read;
// Shift alone is no such key. With nothing to do it shows its usage, and
// with a command line it cannot take (a map dropped onto it) its message:
// both then say where the window program is.
TEST(WindowsCommand, ItsOwnConsoleWaitsForAKeyOnEveryExit)
{
    if (!ConsolesCanBeMade())
        GTEST_SKIP() << "no X display for Wine's consoles: run under Xvfb (scripts/check-windows does)";
    TTempFolder folder;
    const std::string map = (folder / "city.mp");
    WriteFile(map, ReadFile(Sample));
    std::wstring programFolder = WideFromUtf8(Program);
    programFolder = programFolder.substr(0, programFolder.find_last_of(L"\\/"));
    for (wchar_t& c : programFolder)
        if (c == L'/')
            c = L'\\';
    const std::string explanation = "mpremark.exe is a command-line program, to run from a command prompt or a "
                                    "batch file; the window is mpremark-gui.exe, beside it in " +
                                    Utf8FromWide(programFolder) + ".";
    struct TCase {
        std::vector<std::string> Arguments;
        DWORD Status;
        std::string Begins;  // what the console shows first, as one line
        bool Explained;
    };
    const TCase cases[] = {
        {{}, 2, "Usage: mpremark comment --fragment TEXT", true},
        {{map}, 2, "mpremark: unknown command '" + map + "' (use comment or uncomment)", true},
        {{"comment", "-f", "Nas=", map}, 0, "Press any key to close this window.", false},
        {{"comment", "-f", "Nas=", "missing.mp"}, 1, "mpremark: missing.mp: File not found.", false},
        {{"/?"}, 0, "Usage: mpremark comment --fragment TEXT", false},
    };
    ::FreeConsole();
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Arguments));
        ::DeleteFileW(WideFromUtf8(map + "_out.mp").c_str());
        ASSERT_EQ(::FindWindowW(nullptr, ConsoleTitle), nullptr) << "a window of another run is still open";
        std::wstring commandLine = Quoted(WideFromUtf8(Program));
        for (const std::string& argument : c.Arguments)
            commandLine += L" " + Quoted(WideFromUtf8(argument));
        const PROCESS_INFORMATION process = StartCommandLine(WideFromUtf8(Program).c_str(), commandLine, folder,
                                                             nullptr, nullptr, nullptr, CREATE_NEW_CONSOLE);
        const THandle processHandle(process.hProcess), thread(process.hThread);
        // Attached only once the program has found the console its own and
        // titled its window: attached before, the test would share it.
        bool titled = false;
        for (int attempt = 0; attempt < 600 && !titled; ++attempt) {
            titled = ::FindWindowW(nullptr, ConsoleTitle) != nullptr;
            if (!titled && ::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
                break;
        }
        ASSERT_TRUE(titled) << "no window titled " << Utf8FromWide(ConsoleTitle);
        ASSERT_TRUE(::AttachConsole(process.dwProcessId)) << "the program's console is gone: " << ::GetLastError();
        {
            const THandle screen(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                               nullptr));
            const THandle input(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                              nullptr));
            std::string text;
            for (int attempt = 0; attempt < 600 && text.find("Press any key") == std::string::npos; ++attempt) {
                ::Sleep(50);
                text = ScreenText(screen.Get());
            }
            // A line is as long as it is: the console wraps it at its width.
            std::size_t width = 1;
            const std::string cells = Utf8FromWide(ScreenCells(screen.Get(), width));
            EXPECT_EQ(cells.find(c.Begins), cells.find_first_not_of(' ')) << text;
            EXPECT_EQ(cells.find(explanation) != std::string::npos, c.Explained) << text;
            EXPECT_NE(text.find("\nPress any key to close this window."), std::string::npos) << text;
            // Still waiting, with all it said on the screen.
            EXPECT_EQ(::WaitForSingleObject(process.hProcess, 200), static_cast<DWORD>(WAIT_TIMEOUT));

            const INPUT_RECORD keys[] = {KeyDown(VK_SHIFT, 0), KeyDown('X', L'x')};
            DWORD written = 0;
            ASSERT_TRUE(::WriteConsoleInputW(input.Get(), keys, 2, &written));
            EXPECT_EQ(ExitCodeOf(process.hProcess), c.Status);
            if (c.Status == 0 && !c.Arguments.empty() && c.Arguments[0] == "comment") {
                EXPECT_EQ(ReadFile(map + "_out.mp"), ReadFile(Data + "/city.comment.mp"));
            }
            // Both were read: the program waited for them, Shift did not end it.
            DWORD left = 99;
            EXPECT_TRUE(::GetNumberOfConsoleInputEvents(input.Get(), &left));
            EXPECT_EQ(left, 0u);
        }
        ::FreeConsole();
        for (int attempt = 0; attempt < 100 && ::FindWindowW(nullptr, ConsoleTitle); ++attempt)
            ::Sleep(50);
    }
}

// From a console window, from a script, or with its standard streams
// redirected, the program with no argument ends at once with its usage
// error, whatever console it has.
TEST(WindowsCommand, NoWaitFromAConsoleAScriptOrWithRedirectedStreams)
{
    if (!ConsolesCanBeMade())
        GTEST_SKIP() << "no X display for Wine's consoles: run under Xvfb (scripts/check-windows does)";
    TTempFolder folder;
    {
        // Sharing the console of the program that started it, as from cmd.exe.
        const TTestConsole console;
        const PROCESS_INFORMATION process = StartCommandLine(
            WideFromUtf8(Program).c_str(), Quoted(WideFromUtf8(Program)), folder, nullptr, nullptr, nullptr);
        const THandle processHandle(process.hProcess), thread(process.hThread);
        EXPECT_EQ(ExitCodeOf(process.hProcess), 2u);
        EXPECT_EQ(console.Text().rfind("mpremark: missing command (comment or uncomment)\n", 0), 0u)
            << console.Text();
        EXPECT_EQ(console.Text().find("Press any key"), std::string::npos) << console.Text();
    }
    {
        // A script in a console of its own: the console is the script's too.
        const PROCESS_INFORMATION process =
            StartCommandLine(nullptr, L"cmd.exe /s /c \"\"" + ProgramForCmd() + L"\"\"", folder, nullptr, nullptr,
                             nullptr, CREATE_NEW_CONSOLE);
        const THandle processHandle(process.hProcess), thread(process.hThread);
        EXPECT_EQ(ExitCodeOf(process.hProcess), 2u);
    }
    // A console of its own, the standard streams redirected.
    const TResult result = RunWith(
        [&](HANDLE in, HANDLE out, HANDLE err) {
            return StartCommandLine(WideFromUtf8(Program).c_str(), Quoted(WideFromUtf8(Program)), folder, in, out,
                                    err, CREATE_NEW_CONSOLE);
        },
        folder, "");
    EXPECT_EQ(result.Status, 2u);
    EXPECT_EQ(result.Err.rfind("mpremark: missing command (comment or uncomment)\r\n", 0), 0u) << result.Err;
}

}  // namespace
}  // namespace mpremark::test
