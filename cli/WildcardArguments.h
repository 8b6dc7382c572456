#pragma once
// FILE arguments with wildcards, expanded by the program itself. Windows'
// shells (cmd.exe, PowerShell, Explorer's shortcuts) hand "*.mp" to the
// program as it was typed, and each program splits its command line and
// expands it, as the C run-time does for the programs that ask it to. POSIX shells expand wildcards before
// the program starts; there the arguments are taken as they are.

#include "EInOutError.h"

#include <optional>
#include <string>
#include <vector>

namespace mpremark {

// A FILE argument as the command runs it: a file's path, or, for a pattern
// that found no file, the error the command reports for it in its turn.
struct TFileArgument {
    std::string Path;
    std::optional<EInOutError> Error;
};

#ifdef _WIN32

// One argument of a Windows command line, and whether it is a wildcard
// pattern: its last component (after the last "\\" or "/", or the drive)
// holds "*" or "?" written outside double quotes, and none within them.
struct TCommandLineArgument {
    std::wstring Text;
    bool Pattern = false;
};
// The arguments after the program's name, split as CommandLineToArgvW
// splits them, with the patterns marked.
std::vector<TCommandLineArgument> SplitCommandLine(const std::wstring& commandLine);

// files (UTF-8) in their order, each pattern among them (patterns[i] true:
// TProgramArguments::Patterns, which leaves out arguments written in double
// quotes) replaced by the files it matches (FilesMatching), or by its error
// when it matches none. All are expanded before any file is done, so that
// outputs made by the run are not among them.
std::vector<TFileArgument> ExpandWildcards(const std::vector<std::string>& files, const std::vector<bool>& patterns);

// The files (not folders, nor hidden or system files) in the folder that
// pattern's folder part names, or the working folder, whose names pattern's
// last component matches (WildcardMatches), in the ordinal order of their
// names in any letter case, each behind the folder part as pattern wrote it
// ("tiles\*.mp" gives "tiles\a.mp"). Throws EInOutError naming pattern:
// "File not found" (2) when no file matches, or the system's error of the
// folder ("Invalid filename" when it does not exist).
std::vector<std::string> FilesMatching(const std::string& pattern);

// Whether name matches pattern: "*" matches any run of characters, "?"
// exactly one (a surrogate pair is one), any other character itself in any
// letter case as the file system compares names (CompareStringOrdinal);
// "[" is a character as any other. "*.*" matches every name, as everywhere
// on Windows. Names are matched by their long names only, never by the
// 8.3 short names the system may also keep.
bool WildcardMatches(const std::wstring& pattern, const std::wstring& name);

#endif

}  // namespace mpremark
