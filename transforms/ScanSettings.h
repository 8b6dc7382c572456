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

// The line opens an object of a kind that is scanned: it contains "[POLYGON]",
// "[POI]" or "[POLYLINE]" and that kind is not skipped.
bool IsScannedHeader(std::string_view line, const TScanSettings& settings);

// The line closes an object: it contains "[END]".
bool IsEndLine(std::string_view line);

// The line contains the fragment; an empty fragment is in no line.
bool HasFragment(std::string_view line, const TScanSettings& settings);

// The line contains one of the object tags "[POI]", "[POLYLINE]",
// "[POLYGON]" or "[END]", of any kind, skipped or not.
bool HasObjectTag(std::string_view line);

// A line the passes move: it has the fragment and no object tag. A header or
// an end line stays where it is whatever it contains, so that no object
// loses its header or its end line.
bool IsMatchingLine(std::string_view line, const TScanSettings& settings);

}  // namespace mpremark
