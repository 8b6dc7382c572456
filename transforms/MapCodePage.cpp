#include "MapCodePage.h"

#include "ScanSettings.h"

namespace mpremark {

namespace {

struct TKnownCodePage {
    int Number;
    const char* Name;
};

constexpr TKnownCodePage KnownCodePages[] = {
    {1250, "CP1250"}, {1251, "CP1251"}, {1252, "CP1252"}, {1253, "CP1253"}, {1254, "CP1254"},
    {1255, "CP1255"}, {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"}, {874, "CP874"},
    {932, "CP932"},   {936, "CP936"},   {949, "CP949"},   {950, "CP950"},   {437, "CP437"},
    {737, "CP737"},   {775, "CP775"},   {850, "CP850"},   {852, "CP852"},   {855, "CP855"},
    {857, "CP857"},   {860, "CP860"},   {861, "CP861"},   {862, "CP862"},   {863, "CP863"},
    {864, "CP864"},   {865, "CP865"},   {866, "CP866"},   {869, "CP869"},   {20866, "KOI8-R"},
    {21866, "KOI8-U"}, {65001, "UTF-8"},
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The code page a line declares, when it is a code page line; a value that
// is no known number gives "not declared".
std::optional<int> CodePageOfLine(std::string_view line)
{
    // Leading bytes of value 32 or less are no part of a line as read.
    while (!line.empty() && static_cast<unsigned char>(line.front()) <= 32)
        line.remove_prefix(1);
    constexpr std::string_view Key = "codepage";
    if (line.size() < Key.size())
        return std::nullopt;
    for (std::size_t i = 0; i < Key.size(); ++i)
        if ((line[i] | 0x20) != Key[i])  // ASCII letters in either case
            return std::nullopt;
    line.remove_prefix(Key.size());
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    if (line.empty() || line.front() != '=')
        return std::nullopt;
    line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);

    constexpr std::size_t MostDigits = 6;
    if (line.empty() || line.size() > MostDigits)
        return CodePageNotDeclared;
    int number = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return CodePageNotDeclared;
        number = number * 10 + (c - '0');
    }
    return CodePageEncodingName(number) ? number : CodePageNotDeclared;
}

// Whether a line of the map's first bytes opens an object: without its
// leading blanks, and the CR and blanks at its end, it is an object's tag.
bool IsObjectHeader(std::string_view line)
{
    while (!line.empty() && static_cast<unsigned char>(line.front()) <= 32)
        line.remove_prefix(1);
    return IsHeader(SectionLineOf(line));
}

// DeclaredCodePage, for a head whose lines before lookedAt are known to
// hold neither a code page nor an object's header; moves lookedAt past the
// lines it looks at.
std::optional<int> DeclaredCodePageFrom(std::string_view head, bool whole, std::size_t& lookedAt)
{
    // The passes read nothing after a Ctrl-Z at the start of a line, and
    // nothing of its line after one elsewhere: the search ends at the first.
    if (const std::size_t ctrlZ = head.find('\x1a', lookedAt); ctrlZ != std::string_view::npos) {
        head = head.substr(0, ctrlZ);
        whole = true;
    }
    const bool overLimit = head.size() > CodePageSearchLimit;
    if (overLimit) {
        head = head.substr(0, CodePageSearchLimit);
        whole = false;  // the line the limit cuts is not looked at
    }

    while (lookedAt < head.size()) {
        const std::size_t lf = head.find('\n', lookedAt);
        if (lf == std::string_view::npos && !whole)
            break;  // the line goes on past what is known
        const std::string_view line =
            head.substr(lookedAt, lf == std::string_view::npos ? std::string_view::npos : lf - lookedAt);
        if (IsObjectHeader(line))
            return CodePageNotDeclared;  // the objects begin: no header left
        if (const std::optional<int> codePage = CodePageOfLine(line))
            return codePage;
        lookedAt = lf == std::string_view::npos ? head.size() : lf + 1;
    }
    if (whole || overLimit)
        return CodePageNotDeclared;
    return std::nullopt;
}

}  // namespace

const char* CodePageEncodingName(int codePage)
{
    for (const TKnownCodePage& known : KnownCodePages)
        if (known.Number == codePage)
            return known.Name;
    return nullptr;
}

std::optional<int> DeclaredCodePage(std::string_view head, bool whole)
{
    std::size_t lookedAt = 0;
    return DeclaredCodePageFrom(head, whole, lookedAt);
}

int ReadDeclaredCodePage(TLineReader& input)
{
    // More of the map only while it is needed: a map that comes through a
    // pipe may have no more to give yet, and its first object may already
    // tell. The lines already looked at are not looked at again.
    std::size_t wanted = 1;
    std::size_t lookedAt = 0;
    for (;;) {
        const std::string_view head = input.Peek(wanted);
        if (const std::optional<int> codePage = DeclaredCodePageFrom(head, head.size() < wanted, lookedAt))
            return *codePage;
        wanted = head.size() + 1;
    }
}

}  // namespace mpremark
