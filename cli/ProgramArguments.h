#pragma once
// The program's arguments and its messages, as text: POSIX systems in
// PosixProgramArguments.cpp, Windows in WindowsProgramArguments.cpp.

#include "TextEncoding.h"

#include <string>
#include <vector>

namespace mpremark {

// The arguments of the program after its name, and the encoding they are
// text in. On POSIX systems argv as given, in the locale's encoding; on
// Windows the wide command line (GetCommandLineW) turned into UTF-8, so
// that file names in any script and a fragment in any language come in
// whatever the ANSI code page.
struct TProgramArguments {
    std::vector<std::string> Arguments;
    TTextEncoding Encoding = TTextEncoding::Locale;
    // On Windows, whether each argument is a wildcard pattern for the
    // program to expand, as Windows' shells leave that to each program
    // (WildcardArguments.h); on POSIX systems the shell has expanded them
    // and this is empty.
    std::vector<bool> Patterns;
};
TProgramArguments ProgramArguments(int argc, char** argv);

// Writes a message for the user, text in the arguments' encoding, to
// standard error and flushes it. On Windows, to a console it goes as
// Unicode text, so that a file name in any script shows as it is; written
// anywhere else, it is its bytes (UTF-8), as on POSIX systems.
void WriteMessage(const std::string& text);

}  // namespace mpremark
