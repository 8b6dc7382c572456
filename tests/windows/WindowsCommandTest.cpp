// mpremark.exe run as a Windows program (CreateProcessW): exit codes,
// standard error, the output bytes against the reference files, the
// system's error codes, names and a fragment in Cyrillic from the wide
// command line, and nothing left behind by a killed run.

#include "CodePageMaps.h"
#include "WindowsTestFolder.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark::test {
namespace {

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

// A handle of the test's, closed with the object.
class THandle {
public:
    explicit THandle(HANDLE handle = INVALID_HANDLE_VALUE) : Handle_(handle) {}
    ~THandle()
    {
        if (Handle_ != INVALID_HANDLE_VALUE && Handle_ != nullptr)
            ::CloseHandle(Handle_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return Handle_; }

private:
    HANDLE Handle_;
};

HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(WideFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         disposition, 0, nullptr);
}

// Starts the program in folder with its standard streams on the handles.
PROCESS_INFORMATION Start(const std::vector<std::string>& arguments, const TTempFolder& folder, HANDLE in,
                          HANDLE out, HANDLE err)
{
    std::wstring commandLine = Quoted(WideFromUtf8(Program));
    for (const std::string& argument : arguments)
        commandLine += L" " + Quoted(WideFromUtf8(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(WideFromUtf8(Program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          folder.Path().wstring().c_str(), &startup, &process))
        throw std::runtime_error("cannot start " + Program + ": error " + std::to_string(::GetLastError()));
    return process;
}

struct TResult {
    DWORD Status = 0;
    std::string Out;
    std::string Err;
};

// Runs the program in folder, standard input from a file, and waits for it.
TResult RunProgram(const std::vector<std::string>& arguments, const TTempFolder& folder,
                   const std::string& input = "")
{
    const std::string in = folder / ".stdin", out = folder / ".stdout", err = folder / ".stderr";
    WriteFile(in, input);
    TResult result;
    {
        const THandle inHandle(Inheritable(in, GENERIC_READ, OPEN_EXISTING));
        const THandle outHandle(Inheritable(out, GENERIC_WRITE, CREATE_ALWAYS));
        const THandle errHandle(Inheritable(err, GENERIC_WRITE, CREATE_ALWAYS));
        const PROCESS_INFORMATION process = Start(arguments, folder, inHandle.Get(), outHandle.Get(), errHandle.Get());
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

    result = RunProgram({"comment", "-f", "Nas=", "-o", "-", "-"}, folder, "[POI]\nNas=1\nLabel=a\x1a" "b\n[END]\n");
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Out, "; Nas=1\r\n[POI]\r\nLabel=a\r\n[END]\r\n");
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
              "mpremark: maps\\x.mp: Invalid filename.\r\n"
              "mpremark: maps/x.mp: Invalid filename.\r\n"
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
    EXPECT_EQ(result.Err, "mpremark: map.mp: I/O error 32.\r\n");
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
        const TResult result = RunProgram({pass, "-f", "Label=" + CafeUtf8, city + ".mp", city + "-1252.mp"}, folder);
        EXPECT_EQ(result.Status, 1u) << pass;
        EXPECT_EQ(result.Err,
                  "mpremark: " + city + "-1252.mp: The fragment cannot be written in code page 1252.\r\n")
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
    EXPECT_EQ(result.Err.rfind("mpremark: with --raw-fragment, the fragment must be written in the system's ANSI "
                               "code page 1251, which cannot hold it\r\n", 0), 0u)
        << result.Err;
    EXPECT_EQ(folder.Names(), std::set<std::string>{"map.mp"});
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
    TResult result = RunProgram({"--help"}, folder);
    EXPECT_EQ(result.Status, 0u);
    EXPECT_EQ(result.Out.rfind("Usage: mpremark comment --fragment TEXT", 0), 0u);
    result = RunProgram({"--version"}, folder);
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

}  // namespace
}  // namespace mpremark::test
