#pragma once
// The value Path of a registry key (HKCU\Environment for the user's PATH)
// read and written as the system keeps it: its text unexpanded, with its
// type (REG_EXPAND_SZ or REG_SZ) kept, and written only when it changes.
// Windows only.

#include "PathEntries.h"

#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark {

struct PathValue {
    bool Exists = false;
    DWORD Type = REG_EXPAND_SZ;  // the type of a value made anew
    std::wstring Text;
};

// The outcome of an edit: Error is ERROR_SUCCESS or the system's error code
// (ERROR_INVALID_DATA for a value that is no text, or that holds a null
// before its end: it is left alone).
struct PathValueEdit {
    PathEdit Outcome = PathEdit::Unchanged;
    LSTATUS Error = ERROR_SUCCESS;
};

// Reads the value Path of key, its whole length, never expanded; a missing
// value is an empty one that does not exist.
LSTATUS ReadPathValue(HKEY key, PathValue& value);

// Adds folder as the last entry of key's Path (made as REG_EXPAND_SZ where
// there is none), or takes the entry out again; writes the value with its
// type only when it changes, and deletes it when taking the entry out
// leaves it empty.
PathValueEdit AddToPathValue(HKEY key, const std::wstring& folder);
PathValueEdit RemoveFromPathValue(HKEY key, const std::wstring& folder);

}  // namespace mpremark

#endif
