// mpremark-gui: the window program over the line transforms, on Windows.

#include "Form1.h"
#include "ProgramOptions.h"
#include "WindowsFileSystem.h"

#include <shellapi.h>

#include <exception>
#include <string>
#include <vector>

namespace {

// The program's arguments after its name, in UTF-8.
std::vector<std::string> Arguments()
{
    int count = 0;
    LPWSTR* const arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 1; arguments && i < count; ++i)
        utf8.push_back(mpremark::Utf8FromWide(arguments[i]));
    ::LocalFree(arguments);
    return utf8;
}

// The text of --help or --version: into the standard output the program
// was given (a console, a file or a pipe), or, as a program with no console
// has none, in a message box. 1 when it cannot be written.
int Print(const std::string& text)
{
    std::string lines;  // with CR LF, as Windows' text files have
    for (const char c : text)
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output && output != INVALID_HANDLE_VALUE && ::GetFileType(output) != FILE_TYPE_UNKNOWN) {
        DWORD mode = 0;
        DWORD written = 0;
        if (::GetConsoleMode(output, &mode)) {
            const std::wstring wide = mpremark::WideFromUtf8(lines);
            return ::WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) ? 0 : 1;
        }
        return ::WriteFile(output, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) &&
                       written == lines.size()
                   ? 0
                   : 1;
    }
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    const std::wstring title = TForm1::ApplicationTitle(std::wstring(path.data(), length));
    ::MessageBoxW(nullptr, mpremark::WideFromUtf8(text).c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand)
{
    try {
        if (const std::optional<std::string> text = mpremark::ProgramOptionText(Arguments()))
            return Print(*text);
        TForm1 form1;
        form1.Show(showCommand);
        // Until the window closes, after a pass or by the user.
        MSG message;
        while (form1.IsOpen()) {
            const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
            if (got == 0 || got == -1)
                return got == 0 ? static_cast<int>(message.wParam) : 1;
            if (!form1.TakeKeys(message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    } catch (const std::exception& error) {
        ::MessageBoxA(nullptr, error.what(), "mpremark-gui", MB_OK | MB_ICONERROR);
        return 1;
    }
    return 0;
}
