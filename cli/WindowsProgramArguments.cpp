/*
 * Takes the arguments from the system's UTF-16 command line, not from argv, and passes them on as
 * UTF-8; messages go to standard error, as UTF-16 on a console.
 */
#include "ProgramArguments.h"

#include "WildcardArguments.h"
#include "WindowsFileSystem.h"

#include <iostream>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark {

TProgramArguments ProgramArguments(int, char**)
{
    TProgramArguments result;
    result.Encoding = TTextEncoding::Utf8;
    for (const TCommandLineArgument& argument : SplitCommandLine(::GetCommandLineW())) {
        // Both lists grow together, since FileArguments in main.cpp looks up Patterns by an
        // argument's position.
        result.Arguments.push_back(Utf8FromWide(argument.Text));
        result.Patterns.push_back(argument.Pattern);
    }
    return result;
}

void WriteMessage(const std::string& text)
{
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails when standard error is a file or pipe; the text then goes through
    // std::cerr unconverted.
    if (error && error != INVALID_HANDLE_VALUE && ::GetConsoleMode(error, &mode)) {
        // A console shows UTF-16 text as it is, whatever its code page.
        std::cerr.flush();
        const std::wstring wide = WideFromUtf8(text);
        DWORD written = 0;
        ::WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::cerr << text << std::flush;
}

}  // namespace mpremark
