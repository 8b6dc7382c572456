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
    while (const void* found = std::memchr(at, '[', end - at)) {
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

bool IsScannedHeader(const TObjectTags& tags, const TScanSettings& settings)
{
    return (!settings.SkipPolygon && tags.Polygon) || (!settings.SkipPoi && tags.Poi) ||
           (!settings.SkipPolyline && tags.Polyline);
}

bool IsScannedHeader(std::string_view line, const TScanSettings& settings)
{
    return IsScannedHeader(ObjectTagsIn(line), settings);
}

bool IsEndLine(const TObjectTags& tags)
{
    return tags.End;
}

bool IsEndLine(std::string_view line)
{
    return IsEndLine(ObjectTagsIn(line));
}

bool HasFragment(std::string_view line, const TScanSettings& settings)
{
    return !settings.Fragment.empty() && line.find(settings.Fragment) != std::string_view::npos;
}

bool HasObjectTag(const TObjectTags& tags)
{
    return tags.Poi || tags.Polyline || tags.Polygon || tags.End;
}

bool IsMatchingLine(std::string_view line, const TObjectTags& tags, const TScanSettings& settings)
{
    return !HasObjectTag(tags) && HasFragment(line, settings);
}

bool IsMatchingLine(std::string_view line, const TScanSettings& settings)
{
    return IsMatchingLine(line, ObjectTagsIn(line), settings);
}

}  // namespace mpremark
