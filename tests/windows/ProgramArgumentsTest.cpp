// The Windows command line and the command's messages: the arguments split
// as the system splits them, with the wildcard patterns marked, and a
// message shown in a console as Unicode text.

#include "ProgramArguments.h"
#include "WildcardArguments.h"
#include "WindowsFileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

namespace mpremark::test {
namespace {

// The arguments split as the system's CommandLineToArgvW splits them, and
// which of them are wildcard patterns: "*" or "?" in the last component,
// none of them written in double quotes.
TEST(WindowsCommandLine, SplitAsTheSystemSplitsWithThePatternsMarked)
{
    struct TCase {
        std::wstring Line;
        std::vector<bool> Patterns;
    };
    const std::vector<TCase> cases = {
        {L"prog", {}},
        {L"prog   ", {}},
        {L"\"C:\\Program Files\\mpremark.exe\" comment -f Nas= *.mp", {false, false, false, true}},
        {L"prog comment -f Nas=* tiles\\*.mp C:/maps/n37-0??.mp C:*.mp", {false, false, true, true, true, true}},
        {L"prog \"*.mp\" \"tiles\\*.mp\" \"C:\\My Maps\"\\*.mp \"My Maps\\\"*.mp", {false, false, true, false}},
        {L"prog *\"?\".mp a\"*\" ti*les\\a.mp \\\\?\\C:\\maps\\a.mp \\\\?\\C:\\maps\\*.mp",
         {false, false, false, false, true}},
        {L"prog a\\\\\"b c\" d\\\"e \"\" x\\\\y", {false, false, false, false}},
        {L"prog \"a\"\"b\" \"a\"\"\"b\" a\"\"\"b\"\"\"\"c \"\"\"\"", {false, false}},
        {L"prog\t\ta\t\"b\tc\"  \"", {false, false, false}},
        {L"prog \"\x0433\x043e*\".mp \x0433\x043e*.mp", {false, true}},
    };
    for (const TCase& c : cases) {
        const std::vector<TCommandLineArgument> split = SplitCommandLine(c.Line);
        int count = 0;
        wchar_t** system = ::CommandLineToArgvW(c.Line.c_str(), &count);
        ASSERT_NE(system, nullptr);
        std::vector<std::wstring> expected(system + 1, system + count);
        ::LocalFree(system);
        std::vector<std::wstring> texts;
        std::vector<bool> patterns;
        for (const TCommandLineArgument& argument : split) {
            texts.push_back(argument.Text);
            patterns.push_back(argument.Pattern);
        }
        EXPECT_EQ(texts, expected) << Utf8FromWide(c.Line);
        EXPECT_EQ(patterns, c.Patterns) << Utf8FromWide(c.Line);
    }
}

// A message to a console is shown as Unicode text, whatever the console's
// code page (here the OEM page 866, which has no "ł"); written to a file or
// a pipe it stays UTF-8, as the command's tests read it.
TEST(WindowsMessages, AConsoleShowsAMessageAsUnicodeText)
{
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole()) << ::GetLastError();
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    ::SetConsoleOutputCP(866);
    const HANDLE saved = ::GetStdHandle(STD_ERROR_HANDLE);
    ::SetStdHandle(STD_ERROR_HANDLE, console);
    const COORD start = {0, 0};
    ::SetConsoleCursorPosition(console, start);

    WriteMessage("mpremark: \xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0 \xc5\x81\xc3\xb3\x64\xc5\xba.mp: File not found.\n");

    ::SetStdHandle(STD_ERROR_HANDLE, saved);
    const std::wstring expected = L"mpremark: Карта Łódź.mp: File not found.";
    std::wstring shown(expected.size(), L'\0');
    DWORD read = 0;
    EXPECT_TRUE(::ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()), start, &read));
    shown.resize(read);
    EXPECT_EQ(shown, expected);
    ::CloseHandle(console);
    ::FreeConsole();
}

}  // namespace
}  // namespace mpremark::test
