#pragma once
// The user's PATH as a list of folders: one folder added to it or taken out
// of it, and every other byte of the value left as it was. The value is the
// registry's text of HKCU\Environment\Path: entries separated by ";", some of
// them with %VAR% references, empty entries (";;") and a trailing ";" kept
// as they are. Nothing here reads or writes the registry (UserPathValue.h
// does), so the editing is tested on its own.
// Windows only: entries compare in any letter case as the system compares
// file names.

#include <cstddef>
#include <string>
#include <string_view>

namespace mpremark {

#ifdef _WIN32

// The longest value an environment variable can hold, in characters without
// its terminating null: with it, the system's 32,767.
constexpr std::size_t MaxPathValueLength = 32766;

enum class PathEdit {
    Changed,    // Value is the value to write
    Unchanged,  // already so: nothing to write
    TooLong,    // the entry would take the value past MaxPathValueLength
};

struct PathEditResult {
    PathEdit Outcome;
    std::wstring Value;
};

// Whether folder can stand as one entry of the list: not empty, and without
// ";" or '"', which would split it or quote it.
bool IsPathEntry(std::wstring_view folder);

// Whether the entry names folder: the whole entry, not a part of it, in any
// letter case, with or without surrounding double quotes and trailing
// backslashes ("C:\Tools\" is "c:\tools"; "C:\" keeps its backslash).
// %VAR% references are compared as written, never expanded.
bool SameEntry(std::wstring_view entry, std::wstring_view folder);

// The value with folder as its last entry, or Unchanged where an entry
// already names it. After a value that ends in ";" the entry is followed by
// a ";" of its own, so that WithoutEntry gives the value back exactly.
PathEditResult WithEntry(std::wstring_view value, std::wstring_view folder);

// The value without the last entry that names folder and one separator
// beside it (the one after it, or before it when it is the last entry),
// which gives back exactly the value WithEntry was given; Unchanged where
// no entry names folder.
PathEditResult WithoutEntry(std::wstring_view value, std::wstring_view folder);

#endif

}  // namespace mpremark
