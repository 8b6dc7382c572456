#pragma once
// The kinds of map object, each with the tags that open it: the one list
// from which the scan settings, the line tests, the command's --skip, its
// summary and the window's boxes take them. A kind or a tag is added here.
//
// As the map compiler reads them, a section header is a tag alone on its
// line; the format's names ("[POI]"...) in any letter case, its old names
// ("[RGN10]"...) only as written.

#include <array>
#include <cstddef>
#include <string_view>

namespace mpremark {

// A tag that opens an object, "[" and "]" included.
struct TObjectTag {
    std::string_view Text;
    bool AnyCase;  // "[poi]" is "[POI]"; "[rgn10]" is no "[RGN10]"
};

// The most tags one kind has.
constexpr std::size_t MostTagsOfAKind = 3;

struct TObjectKind {
    std::string_view Name;     // as --skip takes it and the command says it: "poi"
    std::string_view Caption;  // its box in the window: "POI"
    std::string_view BoxName;  // that box's name in the window's layout: "CheckBox1"
    bool SkippedAtStart;       // the window's box ticked at start, and the command's default
    std::array<TObjectTag, MostTagsOfAKind> Tags;  // the first ones; the rest empty
};

// clang-format off
constexpr TObjectKind ObjectKinds[] = {
    // name       caption     box          skipped  tags
    {"poi",      "POI",      "CheckBox1", false,   {{{"[POI]", true}, {"[RGN10]", false}, {"[RGN20]", false}}}},
    {"polyline", "POLYLINE", "CheckBox2", true,    {{{"[POLYLINE]", true}, {"[RGN40]", false}}}},
    {"polygon",  "POLYGON",  "CheckBox3", true,    {{{"[POLYGON]", true}, {"[RGN80]", false}}}},
};
// clang-format on

constexpr std::size_t ObjectKindCount = sizeof(ObjectKinds) / sizeof(ObjectKinds[0]);

// One flag for each kind, in the order of ObjectKinds.
using TKindFlags = std::array<bool, ObjectKindCount>;

// The kinds skipped at start: point objects are scanned, the others not.
constexpr TKindFlags KindsSkippedAtStart()
{
    TKindFlags skipped{};
    for (std::size_t kind = 0; kind < ObjectKindCount; ++kind)
        skipped[kind] = ObjectKinds[kind].SkippedAtStart;
    return skipped;
}

// The number of the kind named name (as --skip takes it), in any letter
// case; ObjectKindCount when there is none.
constexpr std::size_t KindNamed(std::string_view name)
{
    for (std::size_t kind = 0; kind < ObjectKindCount; ++kind) {
        const std::string_view known = ObjectKinds[kind].Name;
        bool same = known.size() == name.size();
        for (std::size_t i = 0; same && i < name.size(); ++i) {
            const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
            same = c == known[i];
        }
        if (same)
            return kind;
    }
    return ObjectKindCount;
}

}  // namespace mpremark
