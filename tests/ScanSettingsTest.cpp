// The line tests and the matching rule built on them.

#include "ScanSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mpremark {
namespace {

struct TLineCase {
    std::string Line;
    bool Header;     // with the window's defaults: point objects only
    bool HeaderAll;  // with all three kinds scanned
    bool End;
    bool Section;
    bool Fragment;   // with the fragment "Nas="
    bool Matching;
};

std::vector<TLineCase> LineCases()
{
    return {
        // line                     header all    end    sect   frag   match
        {"[POI]",                    true,  true,  false, true,  false, false},
        {"[POLYLINE]",               false, true,  false, true,  false, false},
        {"[POLYGON]",                false, true,  false, true,  false, false},
        // The format's names in any letter case, the old names as written.
        {"[poi]",                    true,  true,  false, true,  false, false},
        {"[Polygon]",                false, true,  false, true,  false, false},
        {"[PolyLine]",               false, true,  false, true,  false, false},
        {"[RGN10]",                  true,  true,  false, true,  false, false},
        {"[RGN20]",                  true,  true,  false, true,  false, false},
        {"[RGN40]",                  false, true,  false, true,  false, false},
        {"[RGN80]",                  false, true,  false, true,  false, false},
        {"[rgn10]",                  false, false, false, true,  false, false},
        {"[RGN30]",                  false, false, false, true,  false, false},
        // A header is its tag alone, but for blanks after it.
        {"[POI] \t",                 true,  true,  false, true,  false, false},
        {"[RGN40]\x01 ",             false, true,  false, true,  false, false},
        {"[POI] ; note",             false, false, false, true,  false, false},
        {"[POLYGON][POI]",           false, false, false, true,  false, false},
        {"[POI]x",                   false, false, false, true,  false, false},
        {"[POI",                     false, false, false, true,  false, false},
        {"[POLYLINX]",               false, false, false, true,  false, false},
        {"[POLYGONS]",               false, false, false, true,  false, false},
        {"[",                        false, false, false, true,  false, false},
        {"[IMG ID]",                 false, false, false, true,  false, false},
        // A comment line, or one that mentions a tag after its start, is no
        // section line.
        {"; [POI] moved",            false, false, false, false, false, false},
        {"; ===== [POLYGON] parks",  false, false, false, false, false, false},
        {"Label=[POI]",              false, false, false, false, false, false},
        {"x[POLYGON]",               false, false, false, false, false, false},
        // An end line begins with "[END", in any letter case.
        {"[END]",                    false, false, true,  true,  false, false},
        {"[end]",                    false, false, true,  true,  false, false},
        {"[End] ; note",             false, false, true,  true,  false, false},
        {"[END-IMG ID]",             false, false, true,  true,  false, false},
        {"[END-RGN10]",              false, false, true,  true,  false, false},
        {"[END-POLYLINE]",           false, false, true,  true,  false, false},
        {"[ENDx",                    false, false, true,  true,  false, false},
        {"[EN]",                     false, false, false, true,  false, false},
        {"; [END]",                  false, false, false, false, false, false},
        {"; moved, was [END] here",  false, false, false, false, false, false},
        {"Label=Club [END] Bar",     false, false, false, false, false, false},
        // The fragment, anywhere in a line that is no section line.
        {"Nas=1200",                 false, false, false, false, true,  true},
        {"XNas=5",                   false, false, false, false, true,  true},
        {"nas=1200",                 false, false, false, false, false, false},
        {"; Nas=1200",               false, false, false, false, true,  true},
        {"Nas=1 [END]",              false, false, false, false, true,  true},
        {"Nas=[POI]",                false, false, false, false, true,  true},
        {"[POI] Nas=1",              false, false, false, true,  true,  false},
        {"[POLYLINE] Nas=1",         false, false, false, true,  true,  false},
        {"[END]Nas=",                false, false, true,  true,  true,  false},
        {"[Nas=]",                   false, false, false, true,  true,  false},
    };
}

TEST(ScanSettings, ClassifiesLines)
{
    const std::vector<TLineCase> cases = LineCases();
    TScanSettings defaults;
    defaults.Fragments = {"Nas="};
    TScanSettings all = defaults;
    all.Skip = {};
    for (const TLineCase& c : cases) {
        EXPECT_EQ(IsScannedHeader(c.Line, defaults), c.Header) << c.Line;
        EXPECT_EQ(IsScannedHeader(c.Line, all), c.HeaderAll) << c.Line;
        EXPECT_EQ(IsHeader(SectionLineOf(c.Line)), c.HeaderAll) << c.Line;
        EXPECT_EQ(IsEndLine(c.Line), c.End) << c.Line;
        EXPECT_EQ(IsSectionLine(c.Line), c.Section) << c.Line;
        EXPECT_EQ(HasFragment(c.Line, defaults), c.Fragment) << c.Line;
        EXPECT_EQ(IsMatchingLine(c.Line, defaults), c.Matching) << c.Line;
    }
}

TEST(ScanSettings, OneLookWhereTheLineWasCaughtAgreesWithTheSearch)
{
    // Wherever every "[" of a line and every place the fragment begins is
    // one place (as where the sieve caught it), the tests that look only
    // there say what a search of the whole line says; and with no place
    // given they search.
    std::vector<std::string> lines;
    for (const TLineCase& c : LineCases())
        lines.push_back(c.Line);
    for (const char* line : {"", "N", "Na", "Nas", "[", "[P", "x[POI]", "ab[END]", "Label=~[0x2d]M05", "; Nas=12",
                             "[POLYGON]x", "xx[POLYLINE]", "[[POI]", "Nas=Nas="})
        lines.push_back(line);
    const std::vector<std::vector<std::string>> fragmentLists = {
        {"Nas="}, {"N"}, {"Na"}, {"[P"}, {"[POI]"}, {"a"}, {"Nas=", "a"}, {"N", "as="}, {"Label=", "~[", "12"}};
    for (const std::vector<std::string>& fragments : fragmentLists) {
        TScanSettings settings;
        settings.Fragments = fragments;
        const std::string fragment = fragments[0] + (fragments.size() > 1 ? " and others" : "");
        for (const std::string& line : lines) {
            const std::string_view view = line;
            const TSectionLine section = SectionLineOf(view);
            const bool found = HasFragment(view, settings);
            EXPECT_EQ(HasFragment(view, settings, std::string_view::npos), found) << line;
            for (std::size_t at = 0; at <= line.size(); ++at) {
                bool onePlace = true;
                for (std::size_t i = 0; i < line.size(); ++i) {
                    onePlace = onePlace && (i == at || line[i] != TagStart);
                    for (const std::string& each : fragments)
                        onePlace = onePlace && (i == at || line.compare(i, each.size(), each) != 0);
                }
                if (!onePlace)
                    continue;
                EXPECT_EQ(HasFragment(view, settings, at), found)
                    << line << " at " << at << ", fragment " << fragment;
                EXPECT_EQ(FragmentIn(view, settings, at), FragmentIn(view, settings))
                    << line << " at " << at << ", fragment " << fragment;
                EXPECT_EQ(IsMatchingLine(view, section, settings, at), IsMatchingLine(view, settings))
                    << line << " at " << at << ", fragment " << fragment;
            }
        }
    }
}

TEST(ScanSettings, SeveralFragmentsMatchAnyAndNameTheFirstGiven)
{
    struct TCase {
        std::vector<std::string> Fragments;
        std::string Line;
        std::size_t First;  // FragmentIn: the number of the first fragment given that the line holds
    };
    const TCase cases[] = {
        {{"Nas=", "KOATUU="}, "Nas=1200", 0},
        {{"Nas=", "KOATUU="}, "KOATUU=3210100000", 1},
        {{"Nas=", "KOATUU="}, "Label=Nas", NoFragment},
        // A line with two of them counts for the first given, wherever each
        // stands in the line.
        {{"Nas=", "KOATUU="}, "KOATUU=1;Nas=2", 0},
        {{"KOATUU=", "Nas="}, "KOATUU=1;Nas=2", 0},
        {{"Label=", "Nas=", "KOATUU="}, "; KOATUU=1 Nas=2", 1},
        // One in the wrong letter case finds nothing; the others still do.
        {{"nas=", "KOATUU="}, "Nas=1200", NoFragment},
        {{"nas=", "KOATUU="}, "KOATUU=1", 1},
        // An empty one matches no line by itself.
        {{"", "Nas="}, "Label=Кафе", NoFragment},
        {{"", "Nas="}, "Nas=1", 1},
        {{"Nas=", ""}, "Nas=1", 0},
        // Fragments of one byte and of many, and one inside another.
        {{"=", "Nas="}, "Nas=1", 0},
        {{"Nas=", "="}, "Label=x", 1},
        {{"Nas=12", "Nas="}, "Nas=1", 1},
        {{"ukrainian=", "Nas=", "KOATUU=", "russian="}, "russian=Кафе", 3},
    };
    for (const TCase& c : cases) {
        TScanSettings settings;
        settings.Fragments = c.Fragments;
        EXPECT_EQ(FragmentIn(c.Line, settings), c.First) << c.Line << " with " << c.Fragments[0] << "...";
        EXPECT_EQ(HasFragment(c.Line, settings), c.First != NoFragment) << c.Line;
        EXPECT_EQ(MatchingFragment(c.Line, SectionLineOf(c.Line), settings), c.First) << c.Line;
        // A section line stays in place, whatever fragment it holds.
        const std::string section = "[POI] " + c.Line;
        EXPECT_EQ(MatchingFragment(section, SectionLineOf(section), settings), NoFragment) << section;
    }
}

TEST(ScanSettings, DefaultsScanPointObjectsOnly)
{
    const TScanSettings settings;
    EXPECT_TRUE(settings.Fragments.empty());
    EXPECT_EQ(settings.Skip, (TKindFlags{false, true, true}));
    EXPECT_EQ(KindNamed("poi"), 0u);
    EXPECT_EQ(KindNamed("PolyLine"), 1u);
    EXPECT_EQ(KindNamed("POLYGON"), 2u);
    for (const char* other : {"", "pois", "rgn10", "po", "polygon,"})
        EXPECT_EQ(KindNamed(other), ObjectKindCount) << other;
}

TEST(ScanSettings, EachSkipFlagExcludesEveryTagOfItsKindOnly)
{
    for (std::size_t scanned = 0; scanned < ObjectKindCount; ++scanned) {
        TScanSettings settings;
        settings.Skip.fill(true);
        settings.Skip[scanned] = false;
        for (std::size_t kind = 0; kind < ObjectKindCount; ++kind) {
            for (const TObjectTag& tag : ObjectKinds[kind].Tags) {
                if (tag.Text.empty())
                    continue;
                const std::string line(tag.Text);
                EXPECT_EQ(IsScannedHeader(line, settings), kind == scanned) << line << ", scanning " << scanned;
            }
        }
        settings.Skip[scanned] = true;
        for (const char* line : {"[POI]", "[RGN10]", "[POLYLINE]", "[RGN40]", "[POLYGON]", "[RGN80]"})
            EXPECT_FALSE(IsScannedHeader(line, settings)) << "all kinds skipped: " << line;
    }
}

TEST(ScanSettings, EmptyFragmentIsInNoLineAndBlanksCount)
{
    TScanSettings settings;
    EXPECT_FALSE(HasFragment("Nas=1", settings));
    EXPECT_FALSE(HasFragment("", settings));
    settings.Fragments = {" Nas="};  // typed with a blank: used as typed
    EXPECT_TRUE(HasFragment("; Nas=5", settings));
    EXPECT_FALSE(HasFragment("Nas=5", settings));
    settings.Fragments = {std::string("a\0b", 3)};
    EXPECT_TRUE(HasFragment(std::string("xa\0bx", 5), settings));
    EXPECT_FALSE(HasFragment("xa", settings));
}

}  // namespace
}  // namespace mpremark
