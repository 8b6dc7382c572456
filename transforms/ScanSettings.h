#pragma once
// What one pass looks for, and the tests that classify a line by it.
// The tests know nothing of the map format but a few tags, which they look
// for as substrings anywhere in a line, byte for byte (case matters, nothing
// is trimmed).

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
    // Kinds of object to leave alone; the defaults scan point objects only.
    bool SkipPoi = false;
    bool SkipPolyline = true;
    bool SkipPolygon = true;
};

// The byte every object tag begins with.
constexpr char TagStart = '[';

// The object tags a line contains, anywhere in it. Every tag begins with
// TagStart, so one look at each "[" of the line finds them all; the passes
// take them once per line and ask the tests below of them.
struct TObjectTags {
    enum : unsigned char {
        Poi = 1,       // "[POI]"
        Polyline = 2,  // "[POLYLINE]"
        Polygon = 4,   // "[POLYGON]"
        End = 8,       // "[END]"
    };
    unsigned char Found = 0;  // the tags the line holds
};
inline TObjectTags ObjectTagsIn(std::string_view line);

// The header tags of the kinds that are scanned, as TObjectTags bits: taken
// once by a pass, for the test below.
inline unsigned ScannedHeaderTags(const TScanSettings& settings)
{
    return (settings.SkipPoi ? 0u : unsigned(TObjectTags::Poi)) |
           (settings.SkipPolyline ? 0u : unsigned(TObjectTags::Polyline)) |
           (settings.SkipPolygon ? 0u : unsigned(TObjectTags::Polygon));
}

// The header tags of the kinds that are skipped, as TObjectTags bits.
inline unsigned SkippedHeaderTags(const TScanSettings& settings)
{
    return unsigned(TObjectTags::Poi | TObjectTags::Polyline | TObjectTags::Polygon) & ~ScannedHeaderTags(settings);
}

// The line opens an object of a kind that is scanned: it contains "[POLYGON]",
// "[POI]" or "[POLYLINE]" and that kind is not skipped (scannedHeaderTags
// from ScannedHeaderTags).
inline bool IsScannedHeader(const TObjectTags& tags, unsigned scannedHeaderTags)
{
    return (tags.Found & scannedHeaderTags) != 0;
}
inline bool IsScannedHeader(const TObjectTags& tags, const TScanSettings& settings)
{
    return IsScannedHeader(tags, ScannedHeaderTags(settings));
}
bool IsScannedHeader(std::string_view line, const TScanSettings& settings);

// The line closes an object: it contains "[END]".
inline bool IsEndLine(const TObjectTags& tags)
{
    return (tags.Found & TObjectTags::End) != 0;
}
bool IsEndLine(std::string_view line);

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

// The same tests of a line in which a tag or the fragment can begin only at
// onlyAt (at most the line's size), as a line that a sieve caught at its
// only stop: one look there instead of a search. Anywhere when onlyAt is
// npos.
inline TObjectTags ObjectTagsIn(std::string_view line, std::size_t onlyAt);
inline std::size_t FragmentIn(std::string_view line, const TFragmentTest& fragments, std::size_t onlyAt);
inline std::size_t FragmentIn(std::string_view line, const TScanSettings& settings, std::size_t onlyAt)
{
    return FragmentIn(line, FragmentTestOf(settings), onlyAt);
}
inline bool HasFragment(std::string_view line, const TScanSettings& settings, std::size_t onlyAt)
{
    return FragmentIn(line, settings, onlyAt) != NoFragment;
}

// The line contains one of the object tags, of any kind, skipped or not.
inline bool HasObjectTag(const TObjectTags& tags)
{
    return tags.Found != 0;
}

// A line the passes move: it has the fragment and no object tag. A header or
// an end line stays where it is whatever it contains, so that no object
// loses its header or its end line.
inline bool IsMatchingLine(std::string_view line, const TObjectTags& tags, const TScanSettings& settings,
                           std::size_t onlyAt = std::string_view::npos)
{
    return !HasObjectTag(tags) && HasFragment(line, settings, onlyAt);
}
// The same, as the number of the first fragment the line holds
// (FragmentIn), or NoFragment when it is no matching line.
inline std::size_t MatchingFragment(std::string_view line, const TObjectTags& tags, const TFragmentTest& fragments,
                                    std::size_t onlyAt = std::string_view::npos)
{
    return HasObjectTag(tags) ? NoFragment : FragmentIn(line, fragments, onlyAt);
}
inline std::size_t MatchingFragment(std::string_view line, const TObjectTags& tags, const TScanSettings& settings,
                                    std::size_t onlyAt = std::string_view::npos)
{
    return MatchingFragment(line, tags, FragmentTestOf(settings), onlyAt);
}
bool IsMatchingLine(std::string_view line, const TScanSettings& settings);

// How ObjectTagsIn and HasFragment look; inline, as the passes ask them of
// most lines they take one at a time.
namespace tags_detail {

// Whether the bytes from at on, before end, begin with tail.
inline bool Follows(const char* at, const char* end, std::string_view tail)
{
    return static_cast<std::size_t>(end - at) >= tail.size() && std::memcmp(at, tail.data(), tail.size()) == 0;
}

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

inline const char* FindTagStart(const char* const begin, const char* at, const char* const end)
{
    return FindByte(begin, at, end, TagStart);
}

// The tag whose name and "]" stand from at on (just past a TagStart), before
// end, as its TObjectTags bit; 0 when none. length is set to the bytes it
// takes.
inline unsigned char TagAt(const char* at, const char* end, std::size_t& length)
{
    using namespace std::string_view_literals;
    // The most frequent first.
    constexpr struct {
        std::string_view Tail;
        unsigned char Bit;
    } tags[] = {{"POI]"sv, TObjectTags::Poi},
                {"END]"sv, TObjectTags::End},
                {"POLYLINE]"sv, TObjectTags::Polyline},
                {"POLYGON]"sv, TObjectTags::Polygon}};
    for (const auto& tag : tags) {
        if (Follows(at, end, tag.Tail)) {
            length = tag.Tail.size();
            return tag.Bit;
        }
    }
    length = 0;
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

inline TObjectTags ObjectTagsIn(std::string_view line)
{
    using namespace tags_detail;
    TObjectTags tags;
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    // Most lines with a tag are the tag alone.
    if (line.size() == 5 && begin[0] == TagStart) {
        if (Follows(begin + 1, end, "POI]"))
            tags.Found = TObjectTags::Poi;
        else if (Follows(begin + 1, end, "END]"))
            tags.Found = TObjectTags::End;
        return tags;
    }
    if (line.size() == 10 && Follows(begin, end, "[POLYLINE]")) {
        tags.Found = TObjectTags::Polyline;
        return tags;
    }
    if (line.size() == 9 && Follows(begin, end, "[POLYGON]")) {
        tags.Found = TObjectTags::Polygon;
        return tags;
    }
    for (const char* at = FindTagStart(begin, begin, end); at != end; at = FindTagStart(begin, at, end)) {
        ++at;
        // Past a tag at once: no tag begins inside another.
        std::size_t length;
        tags.Found |= TagAt(at, end, length);
        at += length;
    }
    return tags;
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

inline TObjectTags ObjectTagsIn(std::string_view line, std::size_t onlyAt)
{
    using namespace tags_detail;
    if (onlyAt == std::string_view::npos)
        return ObjectTagsIn(line);
    TObjectTags tags;
    if (onlyAt >= line.size() || line[onlyAt] != TagStart)
        return tags;
    std::size_t length;
    tags.Found = TagAt(line.data() + onlyAt + 1, line.data() + line.size(), length);
    return tags;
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
