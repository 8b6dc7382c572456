#pragma once
// What one pass looks for, and the tests that classify a line by it.
// The tests know nothing of the map format but a few tags, which they look
// for as substrings anywhere in a line, byte for byte (case matters, nothing
// is trimmed).

#include "TextEncoding.h"

#include <string>
#include <string_view>

namespace mpremark {

struct TScanSettings {
    // The bytes to look for, as given: no trimming.
    std::string Fragment;
    // What the fragment is: bytes to look for as they are, or text that a
    // pass first writes in the code page its map declares (MapFragment.h).
    // The tests below always compare the bytes of Fragment.
    TTextEncoding FragmentEncoding = TTextEncoding::Bytes;
    // Kinds of object to leave alone; the defaults scan point objects only.
    bool SkipPoi = false;
    bool SkipPolyline = true;
    bool SkipPolygon = true;
};

// The object tags a line contains, anywhere in it. Every tag begins with
// "[", so one look at each "[" of the line finds them all; the passes take
// them once per line and ask the tests below of them.
struct TObjectTags {
    bool Poi = false;       // "[POI]"
    bool Polyline = false;  // "[POLYLINE]"
    bool Polygon = false;   // "[POLYGON]"
    bool End = false;       // "[END]"
};
TObjectTags ObjectTagsIn(std::string_view line);

// The line opens an object of a kind that is scanned: it contains "[POLYGON]",
// "[POI]" or "[POLYLINE]" and that kind is not skipped.
bool IsScannedHeader(const TObjectTags& tags, const TScanSettings& settings);
bool IsScannedHeader(std::string_view line, const TScanSettings& settings);

// The line closes an object: it contains "[END]".
bool IsEndLine(const TObjectTags& tags);
bool IsEndLine(std::string_view line);

// The line contains the fragment; an empty fragment is in no line.
bool HasFragment(std::string_view line, const TScanSettings& settings);

// The line contains one of the object tags, of any kind, skipped or not.
bool HasObjectTag(const TObjectTags& tags);

// A line the passes move: it has the fragment and no object tag. A header or
// an end line stays where it is whatever it contains, so that no object
// loses its header or its end line.
bool IsMatchingLine(std::string_view line, const TObjectTags& tags, const TScanSettings& settings);
bool IsMatchingLine(std::string_view line, const TScanSettings& settings);

}  // namespace mpremark
