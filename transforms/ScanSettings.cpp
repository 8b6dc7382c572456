#include "ScanSettings.h"

#include <cstring>

namespace mpremark {

namespace {
// The bytes after "[" that make each tag.
bool Follows(std::string_view rest, std::string_view tail)
{
    return rest.size() >= tail.size() && std::memcmp(rest.data(), tail.data(), tail.size()) == 0;
}
}  // namespace

TObjectTags ObjectTagsIn(std::string_view line)
{
    TObjectTags tags;
    const char* const end = line.data() + line.size();
    const char* at = line.data();
    while (at != end) {
        const void* found = std::memchr(at, TagStart, end - at);
        if (!found)
            break;
        at = static_cast<const char*>(found) + 1;
        const std::string_view rest(at, end - at);
        if (Follows(rest, "POI]"))
            tags.Poi = true;
        else if (Follows(rest, "POLYLINE]"))
            tags.Polyline = true;
        else if (Follows(rest, "POLYGON]"))
            tags.Polygon = true;
        else if (Follows(rest, "END]"))
            tags.End = true;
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
