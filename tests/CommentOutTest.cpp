// The comment-out pass on small maps: each case is an input, the settings,
// and the exact output.

#include "TestMaps.h"

#include <gtest/gtest.h>

namespace mpremark::test {
namespace {

// Builds the table that drives the suite below: each row becomes one test, which runs the
// comment-out pass on the row's input and compares the result with its last string. Together the
// rows pin down the pass: inside a scanned object, lines holding a fragment are lifted above the
// header with "; " in front, in the order read, while the header, the end line and the other lines
// keep their order. Blank lines and leading blanks go, and output lines end in CR LF even where
// the input had a bare LF. Rows share no state, so their order does not matter.
std::vector<TPassCase> Cases()
{
    // With the flags left at their defaults, [POI] and its old name [RGN20] are scanned, while
    // [POLYLINE], [POLYGON], [RGN40] and [RGN80] pass through unchanged. In CafeExample, Nas=1200
    // therefore moves above [POI], but Nas=7 stays under [POLYLINE]. A skipped header does not
    // close an object that is already open: with [POI], Label=a, [POLYLINE], Nas=2, [END], the
    // match still goes above [POI]. The rows using nas depend on these defaults, so changing them
    // in Settings changes what these rows must expect.
    const TScanSettings nas = Settings("Nas=");
    // The three flags tell which kinds to skip, so false for all of them scans every kind, and
    // true for all of them, as in AllKindsSkippedChangesNothing, leaves even a [POI] match in
    // place. Here Nas=3 goes above [POLYGON] and Nas=4 above [POLYLINE], each to the header of its
    // own object, since [END] closes the first before the second opens. Data0=(1,2), which came
    // before Nas=4, stays behind its header.
    const TScanSettings nasAll = Settings("Nas=", false, false, false);
    return {
        {"CafeExample",
         "; cafe\r\n[POI]\r\nLabel=Cafe\r\nNas=1200\r\nCity=Y\r\n[END]\r\n\r\n[POLYLINE]\r\nNas=7\r\n[END]\r\n", nas,
         CrLf({"; cafe", "; Nas=1200", "[POI]", "Label=Cafe", "City=Y", "[END]", "[POLYLINE]", "Nas=7", "[END]"})},
        {"BlanksGoAndEveryLineGetsCrLf", "  [IMG ID]\n\tName=x\n\n[POI]\n  Nas=1\nType=0x2f\n[END]", nas,
         CrLf({"[IMG ID]", "Name=x", "; Nas=1", "[POI]", "Type=0x2f", "[END]"})},
        {"EveryMatchOfAnObjectIsKeptInOrder", CrLf({"[POI]", "Nas=1", "Label=x", "Nas=2", "[END]"}), nas,
         CrLf({"; Nas=1", "; Nas=2", "[POI]", "Label=x", "[END]"})},
        {"MatchBeforeTheHeaderStaysPut", CrLf({"Nas=0", "; c", "[POI]", "Label=x", "[END]"}), nas,
         CrLf({"Nas=0", "; c", "[POI]", "Label=x", "[END]"})},
        {"SkippedKindsAndOtherSectionsUnchanged",
         CrLf({"[IMG ID]", "Nas=9", "[END-IMG ID]", "[POLYGON]", "Nas=3", "[END]", "[POLYLINE]", "Nas=4", "[END]"}),
         nas,
         CrLf({"[IMG ID]", "Nas=9", "[END-IMG ID]", "[POLYGON]", "Nas=3", "[END]", "[POLYLINE]", "Nas=4", "[END]"})},
        {"AllKindsScanned", CrLf({"[POLYGON]", "Nas=3", "[END]", "[POLYLINE]", "Data0=(1,2)", "Nas=4", "[END]"}),
         nasAll, CrLf({"; Nas=3", "[POLYGON]", "[END]", "; Nas=4", "[POLYLINE]", "Data0=(1,2)", "[END]"})},
        {"AllKindsSkippedChangesNothing", CrLf({"[POI]", "Nas=1", "[END]"}), Settings("Nas=", true, true, true),
         CrLf({"[POI]", "Nas=1", "[END]"})},
        {"HeaderWithTheFragmentStaysTheHeader", CrLf({"[POI]", "Type=POI", "[END]"}), Settings("POI"),
         CrLf({"; Type=POI", "[POI]", "[END]"})},
        {"EndLineWithTheFragmentStaysTheEndLine", CrLf({"[POI]", "Nas=1", "[END] Nas=2", "Nas=3"}), nas,
         CrLf({"; Nas=1", "[POI]", "[END] Nas=2", "Nas=3"})},
        {"FragmentIsTheEndTag", CrLf({"[POI]", "Label=x", "[END]", "[POI]", "[END]"}), Settings("[END]"),
         CrLf({"[POI]", "Label=x", "[END]", "[POI]", "[END]"})},
        {"TwoHeadersOneSpan", CrLf({"[POI]", "Nas=1", "Label=a", "[POI]", "Nas=2", "Label=b", "[END]"}), nas,
         CrLf({"; Nas=1", "; Nas=2", "[POI]", "Label=a", "[POI]", "Label=b", "[END]"})},
        {"SkippedHeaderInsideAHeldSpanIsHeld", CrLf({"[POI]", "Label=a", "[POLYLINE]", "Nas=2", "[END]"}), nas,
         CrLf({"; Nas=2", "[POI]", "Label=a", "[POLYLINE]", "[END]"})},
        {"InputEndsInsideAnObject", CrLf({"[POI]", "Label=x", "Nas=1"}), nas,
         CrLf({"; Nas=1", "[POI]", "Label=x"})},
        {"InputEndsInsideAnObjectWithoutAnyMatch", "[POI]\r\nLabel=x", nas, CrLf({"[POI]", "Label=x"})},
        {"EmptyFragmentCopiesEvenAnOpenObject", "[POI]\nNas=1\n[END]\n[POI]\nNas=2", Settings(""),
         CrLf({"[POI]", "Nas=1", "[END]", "[POI]", "Nas=2"})},
        {"FragmentWithBlankIsUsedAsTyped", CrLf({"[POI]", "Nas=1", "Label=a Nas=2", "[END]"}), Settings(" Nas="),
         CrLf({"; Label=a Nas=2", "[POI]", "Nas=1", "[END]"})},
        {"CommentMatchInsideAnObjectIsCommentedAgain", CrLf({"[POI]", "; Nas=1", "[END]"}), nas,
         CrLf({"; ; Nas=1", "[POI]", "[END]"})},
        {"HeaderAndEndOnOneLineIsNoObject", CrLf({"Nas=0", "[POI] [END]", "Nas=1"}), nas,
         CrLf({"Nas=0", "[POI] [END]", "Nas=1"})},
        // Sections as the map compiler reads them: a comment or a line that
        // mentions a tag after its start is no header and no end line.
        {"DividerCommentIsNoHeader",
         CrLf({"[IMG ID]", "Name=t", "[END-IMG ID]", "; ===== [POI] cafes =====", "[POI]", "Type=0x2a00",
               "Label=Cafe", "Data0=(50.1,30.1)", "[END]"}),
         Settings("Label=", false, false, false),
         CrLf({"[IMG ID]", "Name=t", "[END-IMG ID]", "; ===== [POI] cafes =====", "; Label=Cafe", "[POI]",
               "Type=0x2a00", "Data0=(50.1,30.1)", "[END]"})},
        {"LabelThatMentionsAnEndTagMovesAndEndsNothing",
         CrLf({"[POI]", "Label=Club [END] Bar", "Nas=1", "Data0=(1,2)", "[END]"}), Several({"Nas=", "Label="}),
         CrLf({"; Label=Club [END] Bar", "; Nas=1", "[POI]", "Data0=(1,2)", "[END]"})},
        {"CommentNoteWithAnEndTagEndsNothing", CrLf({"[POI]", "; moved, was [END] here", "Nas=1", "[END]"}), nas,
         CrLf({"; Nas=1", "[POI]", "; moved, was [END] here", "[END]"})},
        {"TemplateNoteIsNoObject",
         CrLf({"; Note: Do not add [POI], [POLYLINE], or [POLYGON] sections", "[IMG ID]", "Name=x",
               "[END-IMG ID]"}),
         Settings("Name=", false, false, false),
         CrLf({"; Note: Do not add [POI], [POLYLINE], or [POLYGON] sections", "[IMG ID]", "Name=x",
               "[END-IMG ID]"})},
        {"HeaderWithANoteIsNoHeader", CrLf({"[POI] ; note", "Nas=1", "[END]"}), nas,
         CrLf({"[POI] ; note", "Nas=1", "[END]"})},
        {"HeaderWithBlanksAfterIt", "[POI] \t\r\nNas=1\r\n[END]\r\n", nas,
         CrLf({"; Nas=1", "[POI] \t", "[END]"})},
        {"OldNamesAllKinds",
         CrLf({"[RGN10]", "Nas=1", "[END-RGN10]", "[RGN20]", "Nas=2", "[END]", "[RGN40]", "Nas=3", "[END-RGN40]",
               "[RGN80]", "Nas=4", "[END]"}),
         Settings("Nas=", false, false, false),
         CrLf({"; Nas=1", "[RGN10]", "[END-RGN10]", "; Nas=2", "[RGN20]", "[END]", "; Nas=3", "[RGN40]",
               "[END-RGN40]", "; Nas=4", "[RGN80]", "[END]"})},
        {"OldNamesByKind",
         CrLf({"[RGN20]", "Nas=2", "[END-RGN20]", "[RGN40]", "Nas=3", "[END-RGN40]", "[RGN80]", "Nas=4", "[END]"}),
         nas,
         CrLf({"; Nas=2", "[RGN20]", "[END-RGN20]", "[RGN40]", "Nas=3", "[END-RGN40]", "[RGN80]", "Nas=4",
               "[END]"})},
        {"EndOfItsOwnNameEndsTheObject",
         CrLf({"[POLYLINE]", "Nas=1", "[END-POLYLINE]", "[POLYLINE]", "Nas=2", "[END]"}),
         Settings("Nas=", false, false, false),
         CrLf({"; Nas=1", "[POLYLINE]", "[END-POLYLINE]", "; Nas=2", "[POLYLINE]", "[END]"})},
        {"TagsInAnyLetterCaseButOldNamesAsWritten",
         CrLf({"[poi]", "Nas=1", "[end]", "[Polygon]", "Nas=2", "[End] ; note", "[rgn10]", "Nas=3", "[END]"}),
         Settings("Nas=", false, false, false),
         CrLf({"; Nas=1", "[poi]", "[end]", "; Nas=2", "[Polygon]", "[End] ; note", "[rgn10]", "Nas=3", "[END]"})},
        {"SectionLineWithTheFragmentStays", CrLf({"[POI]", "Nas=1", "[IMG ID] Nas=2", "[END]"}), nas,
         CrLf({"; Nas=1", "[POI]", "[IMG ID] Nas=2", "[END]"})},
        // Several fragments: a line with any of them moves, in the order
        // read, whichever fragment it holds.
        {"TwoFragmentsKeepTheirOrderInTheObject",
         CrLf({"[POI]", "KOATUU=1", "Label=a", "Nas=2", "[END]", "[POLYGON]", "Nas=3", "KOATUU=4", "[END]"}),
         Several({"Nas=", "KOATUU="}),
         CrLf({"; KOATUU=1", "; Nas=2", "[POI]", "Label=a", "[END]", "[POLYGON]", "Nas=3", "KOATUU=4", "[END]"})},
        {"FourFragmentsAllKinds",
         CrLf({"[POLYGON]", "russian=Кафе", "Type=0x4e", "ukrainian=Кафе", "[END]", "[POLYLINE]", "Nas=1",
               "KOATUU=2", "Data0=(1,2)", "[END]"}),
         Several({"Nas=", "ukrainian=", "KOATUU=", "russian="}, false, false, false),
         CrLf({"; russian=Кафе", "; ukrainian=Кафе", "[POLYGON]", "Type=0x4e", "[END]", "; Nas=1", "; KOATUU=2",
               "[POLYLINE]", "Data0=(1,2)", "[END]"})},
        {"ALineWithTwoFragmentsMovesOnce", CrLf({"[POI]", "Nas=1;KOATUU=2", "Label=x", "[END]"}),
         Several({"KOATUU=", "Nas="}), CrLf({"; Nas=1;KOATUU=2", "[POI]", "Label=x", "[END]"})},
        {"AFragmentInTheWrongCaseOrEmptyAmongOthersMatchesNothingItself",
         CrLf({"[POI]", "Nas=1", "KOATUU=2", "Label=", "[END]"}), Several({"koatuu=", "", "Nas="}),
         CrLf({"; Nas=1", "[POI]", "KOATUU=2", "Label=", "[END]"})},
        {"FragmentsOfOneByteAndSharedFirstBytes",
         CrLf({"[POI]", "Label=x", "Levels=2", "Lx", "Data0=(1,2)", "#", "[END]"}), Several({"Label=", "Levels=", "#"}),
         CrLf({"; Label=x", "; Levels=2", "; #", "[POI]", "Lx", "Data0=(1,2)", "[END]"})},
        {"MoreFragmentsThanTheSieveLooksForAtOnce",
         CrLf({"[POI]", "a1=1", "Type=1", "a9=9", "b=2", "c=3", "a5=5", "[END]"}),
         Several({"a1=", "a2=", "a3=", "a4=", "a5=", "a6=", "a7=", "a8=", "a9=", "c", "b"}),
         CrLf({"; a1=1", "; a9=9", "; b=2", "; c=3", "; a5=5", "[POI]", "Type=1", "[END]"})},
        {"EmptyInput", "", nas, ""},
        {"TrailingCtrlZEndsTheInput", "[POI]\r\nNas=1\x1a\r\n[END]\r\n\x1a\r\n \x1a", nas,
         CrLf({"; Nas=1", "[POI]", "[END]"})},
    };
}

// The fixture holds nothing itself; its base class supplies the row through GetParam(), and
// GoogleTest makes a new fixture object for each row, so nothing carries over from one case to the
// next. GoogleTest also requires tests under one suite name to share one fixture class. The
// unnamed namespace does not lift that rule, so another test file linked into the same program
// must not define its own fixture called CommentOut.
class CommentOut : public testing::TestWithParam<TPassCase> {};

// One body serves the whole table, so a new case needs a new row and no new test. Rows are
// registered as separate tests: a mismatch in one is reported under its own name and the rest
// still run, and a single row can be picked with a filter.
TEST_P(CommentOut, WritesTheExpectedLines)
{
    // The rows do not say which pass they are for; it is fixed here, so a row written for the
    // uncomment pass would be run through the wrong one. The comparison covers line ends and order
    // too: for the input [POI], Nas=1, Label=x, Nas=2, [END], the result must be "; Nas=1", ";
    // Nas=2", [POI], Label=x, [END], and swapping the two lifted lines would fail.
    ExpectOutput(TPass::CommentOut, GetParam());
}

// ValuesIn copies the rows, so the vector that Cases() returns may be gone by the time the tests
// run. CaseName supplies the last part of each test's name, after
// Maps/CommentOut.WritesTheExpectedLines/. GoogleTest accepts only letters, digits and underscores
// there and stops the program when two rows yield the same name, which is why a new row needs a
// name of its own, without blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Maps, CommentOut, testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace mpremark::test
