#include "WildcardArguments.h"

#include "WindowsFileSystem.h"

#include <algorithm>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark {

namespace {

// The length in UTF-16 units of the character at text[i]: 2 for a
// surrogate pair, else 1.
std::size_t CharacterLength(const std::wstring& text, std::size_t i)
{
    if (i + 1 < text.size() && text[i] >= 0xd800 && text[i] < 0xdc00 && text[i + 1] >= 0xdc00 && text[i + 1] < 0xe000)
        return 2;
    return 1;
}

bool SameInAnyCase(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength)
{
    return ::CompareStringOrdinal(a, static_cast<int>(aLength), b, static_cast<int>(bLength), TRUE) == CSTR_EQUAL;
}

// Ordinal order in any letter case; names that differ only in case (in a
// case-sensitive folder) in ordinal order.
bool ComesBefore(const std::wstring& a, const std::wstring& b)
{
    const int order =
        ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE);
    return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

// A search of a folder, closed with the object.
class TFolderSearch {
public:
    explicit TFolderSearch(HANDLE handle) : Handle_(handle) {}
    ~TFolderSearch()
    {
        if (Handle_ != INVALID_HANDLE_VALUE)
            ::FindClose(Handle_);
    }
    TFolderSearch(const TFolderSearch&) = delete;
    TFolderSearch& operator=(const TFolderSearch&) = delete;
    HANDLE Get() const { return Handle_; }

private:
    HANDLE Handle_;
};

}  // namespace

bool WildcardMatches(const std::wstring& pattern, const std::wstring& name)
{
    if (pattern == L"*.*")
        return true;
    // Each "*" first takes nothing, then one character more each time what
    // follows it fails; only the last "*" needs taking back.
    constexpr std::size_t None = std::wstring::npos;
    std::size_t p = 0, n = 0, afterStar = None, starTook = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            afterStar = ++p;
            starTook = n;
            continue;
        }
        if (p < pattern.size()) {
            const std::size_t nameLength = CharacterLength(name, n);
            if (pattern[p] == L'?') {
                ++p;
                n += nameLength;
                continue;
            }
            const std::size_t patternLength = CharacterLength(pattern, p);
            if (SameInAnyCase(pattern.data() + p, patternLength, name.data() + n, nameLength)) {
                p += patternLength;
                n += nameLength;
                continue;
            }
        }
        if (afterStar == None)
            return false;
        p = afterStar;
        starTook += CharacterLength(name, starTook);
        n = starTook;
    }
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> FilesMatching(const std::string& pattern)
{
    const std::wstring wide = WideFromUtf8(pattern);
    const std::size_t slash = wide.find_last_of(L"\\/");
    const std::size_t nameStart =
        slash != std::wstring::npos ? slash + 1 : (wide.size() >= 2 && wide[1] == L':' ? 2 : 0);
    const std::wstring folder = wide.substr(0, nameStart);
    const std::wstring namePattern = wide.substr(nameStart);

    // Every name of the folder, matched here rather than by the system,
    // whose search also matches the 8.3 short names.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    TFolderSearch search(::FindFirstFileExW(SystemPathOf(folder + L"*").c_str(), FindExInfoBasic, &found,
                                            FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (search.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            throw ErrorFromWindows(error, pattern);
    } else {
        for (;;) {
            const DWORD leftOut = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
            if (!(found.dwFileAttributes & leftOut) && WildcardMatches(namePattern, found.cFileName))
                names.emplace_back(found.cFileName);
            if (!::FindNextFileW(search.Get(), &found)) {
                const DWORD error = ::GetLastError();
                if (error == ERROR_NO_MORE_FILES)
                    break;
                throw ErrorFromWindows(error, pattern);
            }
        }
    }
    if (names.empty())
        throw EInOutError(EInOutError::TCause::FileNotFound, ERROR_FILE_NOT_FOUND, pattern);

    std::sort(names.begin(), names.end(), ComesBefore);
    const std::string folderAsWritten = Utf8FromWide(folder);
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::wstring& name : names)
        paths.push_back(folderAsWritten + Utf8FromWide(name));
    return paths;
}

std::vector<TFileArgument> ExpandWildcards(const std::vector<std::string>& files, const std::vector<bool>& patterns)
{
    std::vector<TFileArgument> arguments;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i >= patterns.size() || !patterns[i]) {
            arguments.push_back({files[i], std::nullopt});
            continue;
        }
        try {
            for (const std::string& path : FilesMatching(files[i]))
                arguments.push_back({path, std::nullopt});
        } catch (const EInOutError& error) {
            arguments.push_back({files[i], error});
        }
    }
    return arguments;
}

std::vector<TCommandLineArgument> SplitCommandLine(const std::wstring& line)
{
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    std::size_t i = 0;
    const std::size_t size = line.size();
    // The program's name: up to the next quote when it starts with one, else
    // up to a blank; no escapes.
    if (i < size && line[i] == L'"') {
        for (++i; i < size;)
            if (line[i++] == L'"')
                break;
    } else {
        while (i < size && !blank(line[i]))
            ++i;
    }
    while (i < size && blank(line[i]))
        ++i;
    std::vector<TCommandLineArgument> arguments;
    if (i == size)
        return arguments;

    // The rules of CommandLineToArgvW: 2n backslashes before a quote are n
    // and the quote opens or closes a quoted part, 2n+1 are n and a quote;
    // within a quoted part, a quote doubled is one quote and ends it.
    std::wstring text;
    std::vector<bool> quoted;  // of each character of text
    int quotes = 0;            // 0 outside a quoted part
    std::size_t backslashes = 0;
    const auto finish = [&] {
        TCommandLineArgument argument;
        argument.Text = text;
        // The last component: after the last separator, or the drive.
        std::size_t start = text.find_last_of(L"\\/");
        start = start == std::wstring::npos ? (text.size() >= 2 && text[1] == L':' ? 2 : 0) : start + 1;
        bool open = false, closed = false;
        for (std::size_t k = start; k < text.size(); ++k)
            if (text[k] == L'*' || text[k] == L'?')
                (quoted[k] ? closed : open) = true;
        argument.Pattern = open && !closed;
        arguments.push_back(std::move(argument));
        text.clear();
        quoted.clear();
    };
    const auto put = [&](wchar_t c) {
        text.push_back(c);
        quoted.push_back(quotes != 0);
    };
    while (i < size) {
        const wchar_t c = line[i];
        if (blank(c) && quotes == 0) {
            finish();
            backslashes = 0;
            while (i < size && blank(line[i]))
                ++i;
            if (i == size)
                return arguments;
        } else if (c == L'\\') {
            put(c);
            ++backslashes;
            ++i;
        } else if (c == L'"') {
            text.resize(text.size() - backslashes / 2);
            quoted.resize(text.size());
            if (backslashes % 2 == 0) {
                ++quotes;
            } else {
                text.back() = L'"';
                quoted.back() = quotes != 0;
            }
            backslashes = 0;
            for (++i; i < size && line[i] == L'"'; ++i)
                if (++quotes == 3) {
                    put(L'"');
                    quotes = 0;
                }
            if (quotes == 2)
                quotes = 0;
        } else {
            put(c);
            backslashes = 0;
            ++i;
        }
    }
    finish();
    return arguments;
}

}  // namespace mpremark
