#include "ScanSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mpremark {

namespace {

// The bytes after "[" that make each tag.
bool Follows(const char* at, const char* end, std::string_view tail)
{
    return static_cast<std::size_t>(end - at) >= tail.size() && std::memcmp(at, tail.data(), tail.size()) == 0;
}

// The first TagStart in [at, end) of a line that begins at begin, or end.
// The lines looked at are short, so eight bytes are tried at a time (the
// last eight overlapping the ones before) and no library call is made.
inline const char* FindTagStart(const char* const begin, const char* at, const char* const end)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    constexpr std::uint64_t tagStarts = ones * static_cast<unsigned char>(TagStart);
    const auto mayHold = [](const char* eight) {
        std::uint64_t word;
        std::memcpy(&word, eight, 8);
        word ^= tagStarts;  // a zero byte where a TagStart was
        return ((word - ones) & ~word & highs) != 0;
    };
    while (end - at > 8 && !mayHold(at))
        at += 8;
    if (end - at <= 8 && end - begin >= 8 && !mayHold(end - 8))
        return end;
    while (at != end && *at != TagStart)
        ++at;
    return at;
}

}  // namespace

TObjectTags ObjectTagsIn(std::string_view line)
{
    TObjectTags tags;
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    for (const char* at = FindTagStart(begin, begin, end); at != end; at = FindTagStart(begin, at, end)) {
        ++at;
        // Past a tag at once: no tag begins inside another.
        if (Follows(at, end, "POI]")) {
            tags.Poi = true;
            at += 4;
        } else if (Follows(at, end, "POLYLINE]")) {
            tags.Polyline = true;
            at += 9;
        } else if (Follows(at, end, "POLYGON]")) {
            tags.Polygon = true;
            at += 8;
        } else if (Follows(at, end, "END]")) {
            tags.End = true;
            at += 4;
        }
    }
    return tags;
}

bool IsScannedHeader(std::string_view line, const TScanSettings& settings)
{
    return IsScannedHeader(ObjectTagsIn(line), settings);
}

bool IsEndLine(std::string_view line)
{
    return IsEndLine(ObjectTagsIn(line));
}

bool IsMatchingLine(std::string_view line, const TScanSettings& settings)
{
    return IsMatchingLine(line, ObjectTagsIn(line), settings);
}

}  // namespace mpremark
