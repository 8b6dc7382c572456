#pragma once
// What one pass looks for, and the tests that classify a line by it.
// The tests know nothing of the map format but a few tags, which they look
// for as substrings anywhere in a line, byte for byte (case matters, nothing
// is trimmed).

#include <string>
#include <string_view>

namespace mpremark {

struct TScanSettings {
    // The bytes to look for, as given: no trimming, no re-encoding.
    std::string Fragment;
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
    bool Poi = false;       // "[POI]"
    bool Polyline = false;  // "[POLYLINE]"
    bool Polygon = false;   // "[POLYGON]"
    bool End = false;       // "[END]"
};
TObjectTags ObjectTagsIn(std::string_view line);

// The line opens an object of a kind that is scanned: it contains "[POLYGON]",
// "[POI]" or "[POLYLINE]" and that kind is not skipped.
inline bool IsScannedHeader(const TObjectTags& tags, const TScanSettings& settings)
{
    return (!settings.SkipPolygon && tags.Polygon) || (!settings.SkipPoi && tags.Poi) ||
           (!settings.SkipPolyline && tags.Polyline);
}
bool IsScannedHeader(std::string_view line, const TScanSettings& settings);

// The line closes an object: it contains "[END]".
inline bool IsEndLine(const TObjectTags& tags)
{
    return tags.End;
}
bool IsEndLine(std::string_view line);

// The line contains the fragment; an empty fragment is in no line.
inline bool HasFragment(std::string_view line, const TScanSettings& settings)
{
    return !settings.Fragment.empty() && line.find(settings.Fragment) != std::string_view::npos;
}

// The line contains one of the object tags, of any kind, skipped or not.
inline bool HasObjectTag(const TObjectTags& tags)
{
    return tags.Poi || tags.Polyline || tags.Polygon || tags.End;
}

// A line the passes move: it has the fragment and no object tag. A header or
// an end line stays where it is whatever it contains, so that no object
// loses its header or its end line.
inline bool IsMatchingLine(std::string_view line, const TObjectTags& tags, const TScanSettings& settings)
{
    return !HasObjectTag(tags) && HasFragment(line, settings);
}
bool IsMatchingLine(std::string_view line, const TScanSettings& settings);

}  // namespace mpremark
