#pragma once
// What one pass looks for, and the tests that classify a line by it.
//
// The map's sections are read as the map compiler reads them: a section
// line begins with "[" (its leading blanks are no part of a line as read);
// an end line begins with "[END", in any letter case ("[END]", "[end]",
// "[END-RGN40]", "[END] ; note"); a header is the tag of a kind alone on its
// line, but for blanks after it (ObjectKinds.h). A comment line, or a line
// that mentions a tag after its start, is none of them.
//
// The fragments are looked for anywhere in a line, byte for byte (case
// matters, nothing is trimmed).

#include "ObjectKinds.h"
#include "TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace mpremark {

struct TScanSettings {
    // The bytes to look for, as given (no trimming), in the order given: a
    // line has the fragment when it holds any of them. The window gives one,
    // the command one for each --fragment.
    std::vector<std::string> Fragments;
    // What the fragments are: bytes to look for as they are, or text that a
    // pass first writes in the code page its map declares (MapFragment.h).
    // The tests below always compare the bytes of Fragments.
    TTextEncoding FragmentEncoding = TTextEncoding::Bytes;
    // Kinds of object to leave alone, by their number in ObjectKinds; the
    // defaults scan point objects only.
    TKindFlags Skip = KindsSkippedAtStart();
};

// The byte every section line begins with.
constexpr char TagStart = '[';

// What a line is among the map's sections, taken once per line by the
// passes and asked of by the tests below.
struct TSectionLine {
    // Bit k: a header of kind k of ObjectKinds; then these.
    enum : unsigned {
        End = 1u << ObjectKindCount,
        Section = 2u << ObjectKindCount,  // any line that begins with "["
    };
    unsigned Found = 0;
};
inline TSectionLine SectionLineOf(std::string_view line);

// The header bits of the kinds that are scanned, as TSectionLine bits:
// taken once by a pass, for the test below.
inline unsigned ScannedHeaders(const TScanSettings& settings)
{
    unsigned headers = 0;
    for (std::size_t kind = 0; kind < ObjectKindCount; ++kind)
        headers |= settings.Skip[kind] ? 0u : 1u << kind;
    return headers;
}

// The header bits of the kinds that are skipped.
inline unsigned SkippedHeaders(const TScanSettings& settings)
{
    return (TSectionLine::End - 1) & ~ScannedHeaders(settings);
}

// The line opens an object, of any kind, scanned or not.
inline bool IsHeader(const TSectionLine& section)
{
    return (section.Found & (TSectionLine::End - 1)) != 0;
}

// The line opens an object of a kind that is scanned (scannedHeaders from
// ScannedHeaders).
inline bool IsScannedHeader(const TSectionLine& section, unsigned scannedHeaders)
{
    return (section.Found & scannedHeaders) != 0;
}
inline bool IsScannedHeader(const TSectionLine& section, const TScanSettings& settings)
{
    return IsScannedHeader(section, ScannedHeaders(settings));
}
bool IsScannedHeader(std::string_view line, const TScanSettings& settings);

// The line closes a section, an object or another: it begins with "[END".
inline bool IsEndLine(const TSectionLine& section)
{
    return (section.Found & TSectionLine::End) != 0;
}
bool IsEndLine(std::string_view line);

// The line begins a section or ends one: it begins with "[".
inline bool IsSectionLine(const TSectionLine& section)
{
    return (section.Found & TSectionLine::Section) != 0;
}
bool IsSectionLine(std::string_view line);

// The fragments in the order given, numbered from 0.
inline std::size_t FragmentCount(const TScanSettings& settings)
{
    return settings.Fragments.size();
}

// FragmentIn's answer for a line that holds none of the fragments.
constexpr std::size_t NoFragment = std::size_t(-1);

// The fragments as a pass looks for them, taken from its settings once
// (TPassFiles keeps them): the first apart, so that one fragment (the
// window's, and most scripts') is looked for without a loop.
struct TFragmentTest {
    std::string_view First;             // fragment 0; empty when there is none
    const std::string* Rest = nullptr;  // fragments 1 on
    std::size_t RestCount = 0;
};
inline TFragmentTest FragmentTestOf(const TScanSettings& settings)
{
    TFragmentTest test;
    if (!settings.Fragments.empty()) {
        test.First = settings.Fragments.front();
        test.Rest = settings.Fragments.data() + 1;
        test.RestCount = settings.Fragments.size() - 1;
    }
    return test;
}

// The number of the first fragment, in the order given, that the line
// contains; NoFragment when it contains none. An empty fragment is in no
// line.
inline std::size_t FragmentIn(std::string_view line, const TFragmentTest& fragments);
inline std::size_t FragmentIn(std::string_view line, const TScanSettings& settings)
{
    return FragmentIn(line, FragmentTestOf(settings));
}

// The line contains the fragment, or one of them.
inline bool HasFragment(std::string_view line, const TScanSettings& settings)
{
    return FragmentIn(line, settings) != NoFragment;
}

// The same tests of a line in which the fragment can begin only at onlyAt
// (at most the line's size), as a line that a sieve caught at its only
// stop: one look there instead of a search. Anywhere when onlyAt is npos.
inline std::size_t FragmentIn(std::string_view line, const TFragmentTest& fragments, std::size_t onlyAt);
inline std::size_t FragmentIn(std::string_view line, const TScanSettings& settings, std::size_t onlyAt)
{
    return FragmentIn(line, FragmentTestOf(settings), onlyAt);
}
inline bool HasFragment(std::string_view line, const TScanSettings& settings, std::size_t onlyAt)
{
    return FragmentIn(line, settings, onlyAt) != NoFragment;
}

// A line the passes move: it has the fragment and is no section line. A
// header, an end line or another section's line stays where it is whatever
// it contains, so that no object loses its header or its end line and no
// section is added or lost.
inline bool IsMatchingLine(std::string_view line, const TSectionLine& section, const TScanSettings& settings,
                           std::size_t onlyAt = std::string_view::npos)
{
    return !IsSectionLine(section) && HasFragment(line, settings, onlyAt);
}
// The same, as the number of the first fragment the line holds
// (FragmentIn), or NoFragment when it is no matching line.
inline std::size_t MatchingFragment(std::string_view line, const TSectionLine& section,
                                    const TFragmentTest& fragments, std::size_t onlyAt = std::string_view::npos)
{
    return IsSectionLine(section) ? NoFragment : FragmentIn(line, fragments, onlyAt);
}
inline std::size_t MatchingFragment(std::string_view line, const TSectionLine& section,
                                    const TScanSettings& settings, std::size_t onlyAt = std::string_view::npos)
{
    return MatchingFragment(line, section, FragmentTestOf(settings), onlyAt);
}
bool IsMatchingLine(std::string_view line, const TScanSettings& settings);

// How SectionLineOf and HasFragment look; inline, as the passes ask them of
// most lines they take one at a time.
namespace tags_detail {

// The first byte c in [at, end) of a line that begins at begin, or end.
// The lines looked at are short, so eight bytes are tried at a time (the
// last eight overlapping the ones before) and no library call is made.
inline const char* FindByte(const char* const begin, const char* at, const char* const end, char c)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const std::uint64_t cs = ones * static_cast<unsigned char>(c);
    const auto mayHold = [cs](const char* eight) {
        std::uint64_t word;
        std::memcpy(&word, eight, 8);
        word ^= cs;  // a zero byte where a c was
        return ((word - ones) & ~word & highs) != 0;
    };
    while (end - at > 8 && !mayHold(at))
        at += 8;
    if (end - at <= 8 && end - begin >= 8 && !mayHold(end - 8))
        return end;
    while (at != end && *at != c)
        ++at;
    return at;
}

// A tag as the line test compares it, a word at a time: a line of Size
// bytes is the tag when (its bytes | Fold) == Bytes, in two words that may
// overlap, the first and the last of the line (4 bytes each from 4 to 7
// bytes, 8 each from 8 to 16). Fold holds 0x20 at each letter of a tag
// that may stand in any letter case: for a letter, c | 0x20 is its small
// letter exactly when c is the letter in either case.
struct TTagWords {
    std::size_t Size = 0;
    std::uint64_t Head = 0, HeadFold = 0, Last = 0, LastFold = 0;
    unsigned Bits = 0;  // TSectionLine bits of a line that is the tag
};

// The longest tag the test takes.
constexpr std::size_t LongestTag = 16;

// The word of the bytes of text from from on, of size bytes, as a load of
// them gives it (the machine's order of bytes is the little end first), and
// its fold.
constexpr std::uint64_t WordOf(std::string_view text, std::size_t from, std::size_t size, bool anyCase,
                               bool fold)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are read the little end first");
    std::uint64_t word = 0;
    for (std::size_t i = size; i-- > 0;) {
        const char c = text[from + i];
        const bool letter = anyCase && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        const unsigned char byte = fold ? (letter ? 0x20 : 0) : static_cast<unsigned char>(letter ? c | 0x20 : c);
        word = word << 8 | byte;
    }
    return word;
}

constexpr TTagWords WordsOfTag(std::string_view text, bool anyCase, unsigned bits)
{
    const std::size_t word = text.size() < 8 ? 4 : 8;
    TTagWords tag;
    tag.Size = text.size();
    tag.Head = WordOf(text, 0, word, anyCase, false);
    tag.HeadFold = WordOf(text, 0, word, anyCase, true);
    tag.Last = WordOf(text, text.size() - word, word, anyCase, false);
    tag.LastFold = WordOf(text, text.size() - word, word, anyCase, true);
    tag.Bits = bits;
    return tag;
}

// "[END" in any letter case, as a line's first 4 bytes.
constexpr TTagWords EndWords = WordsOfTag("[END", true, TSectionLine::End);

constexpr std::size_t TagCount()
{
    std::size_t count = 0;
    for (const TObjectKind& kind : ObjectKinds)
        for (const TObjectTag& tag : kind.Tags)
            count += !tag.Text.empty();
    return count;
}

// Every tag of ObjectKinds as words.
constexpr std::array<TTagWords, TagCount()> MadeTagWords()
{
    std::array<TTagWords, TagCount()> words{};
    std::size_t next = 0;
    for (std::size_t kind = 0; kind < ObjectKindCount; ++kind) {
        for (const TObjectTag& tag : ObjectKinds[kind].Tags) {
            if (tag.Text.empty())
                continue;
            if (tag.Text.size() < 4 || tag.Text.size() > LongestTag || tag.Text.front() != TagStart)
                throw "a tag begins with [ and has 4 to LongestTag bytes";  // no constant: a compile error
            words[next++] = WordsOfTag(tag.Text, tag.AnyCase, 1u << kind);
        }
    }
    return words;
}
constexpr std::array<TTagWords, TagCount()> TagWords = MadeTagWords();

// The words of a line's first and last bytes, as TTagWords compares them.
inline std::uint64_t Word4(const char* at)
{
    std::uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}
inline std::uint64_t Word8(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

// Whether the tag's size of bytes at line are the tag.
inline bool IsTag(const char* line, const TTagWords& tag)
{
    // Both words at once: no bit of either differs.
    if (tag.Size < 8)
        return (((Word4(line) | tag.HeadFold) ^ tag.Head) | ((Word4(line + tag.Size - 4) | tag.LastFold) ^ tag.Last)) ==
               0;
    return (((Word8(line) | tag.HeadFold) ^ tag.Head) | ((Word8(line + tag.Size - 8) | tag.LastFold) ^ tag.Last)) == 0;
}

// The header bit of the kind whose tag the line is, alone but for the
// blanks after it; 0 when it is no header. The line begins with "[".
inline unsigned HeaderBitsOf(std::string_view line)
{
    std::size_t size = line.size();
    while (static_cast<unsigned char>(line[size - 1]) <= 32)  // line[0] is "["
        --size;
    for (const TTagWords& tag : TagWords)
        if (tag.Size == size && IsTag(line.data(), tag))
            return tag.Bits;
    return 0;
}

// Whether the fragment stands at at, where at least its size of bytes are.
// Byte by byte: fragments are short.
inline bool FragmentAt(const char* at, std::string_view fragment)
{
    std::size_t i = 0;
    while (i < fragment.size() && at[i] == fragment[i])
        ++i;
    return i == fragment.size();
}

}  // namespace tags_detail

inline TSectionLine SectionLineOf(std::string_view line)
{
    TSectionLine section;
    if (line.empty() || line.front() != TagStart)
        return section;
    section.Found = TSectionLine::Section;
    using namespace tags_detail;
    if (line.size() >= 4 && (Word4(line.data()) | EndWords.HeadFold) == EndWords.Head)
        section.Found |= TSectionLine::End;
    else
        section.Found |= HeaderBitsOf(line);
    return section;
}

namespace tags_detail {

// Whether the line contains the fragment: each place of its first byte,
// then the whole fragment compared there.
inline bool Contains(std::string_view line, std::string_view fragment)
{
    if (fragment.empty() || fragment.size() > line.size())
        return false;
    const char* const begin = line.data();
    const char* const end = begin + (line.size() - fragment.size() + 1);  // past the last place
    for (const char* at = FindByte(begin, begin, end, fragment[0]); at != end;
         at = FindByte(begin, at + 1, end, fragment[0])) {
        if (FragmentAt(at, fragment))
            return true;
    }
    return false;
}

}  // namespace tags_detail

inline std::size_t FragmentIn(std::string_view line, const TFragmentTest& fragments)
{
    if (tags_detail::Contains(line, fragments.First))
        return 0;
    for (std::size_t i = 0; i < fragments.RestCount; ++i)
        if (tags_detail::Contains(line, fragments.Rest[i]))
            return i + 1;
    return NoFragment;
}

inline std::size_t FragmentIn(std::string_view line, const TFragmentTest& fragments, std::size_t onlyAt)
{
    if (onlyAt == std::string_view::npos)
        return FragmentIn(line, fragments);
    const auto standsThere = [line, onlyAt](std::string_view fragment) {
        return !fragment.empty() && line.size() - onlyAt >= fragment.size() &&
               tags_detail::FragmentAt(line.data() + onlyAt, fragment);
    };
    if (standsThere(fragments.First))
        return 0;
    for (std::size_t i = 0; i < fragments.RestCount; ++i)
        if (standsThere(fragments.Rest[i]))
            return i + 1;
    return NoFragment;
}

}  // namespace mpremark
