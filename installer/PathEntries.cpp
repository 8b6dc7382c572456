#include "PathEntries.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark {

namespace {

// An entry as a folder: without surrounding quotes and trailing
// backslashes, except the one of a drive's root.
std::wstring_view Folder(std::wstring_view entry)
{
    if (entry.size() >= 2 && entry.front() == L'"' && entry.back() == L'"')
        entry = entry.substr(1, entry.size() - 2);
    while (entry.size() > 1 && entry.back() == L'\\' && entry[entry.size() - 2] != L':')
        entry.remove_suffix(1);
    return entry;
}

// Where the entries of value lie, as [begin, end) positions; a ";" inside
// double quotes belongs to its entry, as the system reads the list.
template <typename Visit>
void ForEachEntry(std::wstring_view value, Visit visit)
{
    std::size_t begin = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i == value.size() || (value[i] == L';' && !quoted)) {
            visit(begin, i);
            begin = i + 1;
        } else if (value[i] == L'"') {
            quoted = !quoted;
        }
    }
}

}  // namespace

bool IsPathEntry(std::wstring_view folder)
{
    return !folder.empty() && folder.find_first_of(L";\"") == std::wstring_view::npos
        && !Folder(folder).empty();
}

bool SameEntry(std::wstring_view entry, std::wstring_view folder)
{
    const std::wstring_view a = Folder(entry);
    const std::wstring_view b = Folder(folder);
    if (a.empty() || b.empty())
        return false;
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

PathEditResult WithEntry(std::wstring_view value, std::wstring_view folder)
{
    bool present = false;
    ForEachEntry(value, [&](std::size_t begin, std::size_t end) {
        present = present || SameEntry(value.substr(begin, end - begin), folder);
    });
    if (present)
        return {PathEdit::Unchanged, std::wstring(value)};

    std::wstring changed(value);
    if (value.empty())
        changed += folder;
    else if (value.back() == L';')
        changed.append(folder).append(L";");
    else
        changed.append(L";").append(folder);
    if (changed.size() > MaxPathValueLength)
        return {PathEdit::TooLong, std::wstring(value)};
    return {PathEdit::Changed, changed};
}

PathEditResult WithoutEntry(std::wstring_view value, std::wstring_view folder)
{
    std::size_t found = std::wstring_view::npos;
    std::size_t foundEnd = 0;
    ForEachEntry(value, [&](std::size_t begin, std::size_t end) {
        if (SameEntry(value.substr(begin, end - begin), folder)) {
            found = begin;
            foundEnd = end;
        }
    });
    if (found == std::wstring_view::npos)
        return {PathEdit::Unchanged, std::wstring(value)};

    std::wstring changed(value);
    if (foundEnd < value.size())
        changed.erase(found, foundEnd + 1 - found);  // the entry and the ";" after it
    else if (found > 0)
        changed.erase(found - 1, foundEnd - found + 1);  // the ";" before the last entry, and the entry
    else
        changed.clear();  // the only entry
    return {PathEdit::Changed, changed};
}

}  // namespace mpremark
