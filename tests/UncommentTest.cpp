// The uncomment pass on small maps: each case is an input, the settings, and
// the exact output.

#include "TestMaps.h"

#include <gtest/gtest.h>

namespace mpremark::test {
namespace {

// Feeds a table of small maps to one parameterised test, which runs the uncomment pass on each
// row's input under the row's settings and compares the result with the row's expected text. The
// rows pin where a commented match ends up: ahead of a scanned header it is held and written right
// after that header, inside the object it is uncommented where it stands, and with no scanned
// header before the end line or the end of input it stays a comment. Rows are independent, so a
// new rule needs only a new row with its own name.
std::vector<TPassCase> Cases()
{
    // Shared by most rows. With this one-argument form the expected texts treat [POI] as scanned
    // and [POLYLINE] as skipped; rows that pass three false flags have polylines scanned too, and
    // three true flags turn the pass into a copy. Changing what the short form means would
    // therefore change many expected texts. Removal takes one semicolon and at most one space: ";
    // Nas=3" becomes " Nas=3", and ";; Nas=4" becomes "; Nas=4", still a comment. A comment whose
    // remaining text would begin with "[" is left alone, since uncommenting it would create a
    // section line.
    const TScanSettings nas = Settings("Nas=");
    return {
        {"CafeExample",
         CrLf({"; cafe", "; Nas=1200", "[POI]", "Label=Cafe", "Data0=(1,2)", "[END]", "[POLYLINE]", "Nas=7", "[END]"}),
         nas,
         // Right after the header, ahead of the Data line; the uncommented
         // Nas=7 of the skipped line object stays where it is.
         CrLf({"; cafe", "[POI]", "Nas=1200", "Label=Cafe", "Data0=(1,2)", "[END]", "[POLYLINE]", "Nas=7", "[END]"})},
        {"MatchInsideTheObjectIsUncommentedWhereItStands",
         CrLf({"[POI]", "Label=x", "; Nas=1", "Data0=(1,2)", "[END]"}), nas,
         CrLf({"[POI]", "Label=x", "Nas=1", "Data0=(1,2)", "[END]"})},
        {"EveryMatchBeforeTheHeaderInOrderRead",
         CrLf({"; Nas=1", "; Nas=2", "[POI]", "Label=x", "; Nas=3", "Type=1", "[END]"}), nas,
         CrLf({"[POI]", "Nas=1", "Nas=2", "Label=x", "Nas=3", "Type=1", "[END]"})},
        {"ContourLabelAheadOfItsData",
         CrLf({"; Label=140", "[POLYLINE]", "Type=0x20", "Data0=(55.1,37.2),(55.2,37.3)", "[END]"}),
         Settings("Label=", false, false, false),
         CrLf({"[POLYLINE]", "Label=140", "Type=0x20", "Data0=(55.1,37.2),(55.2,37.3)", "[END]"})},
        {"TwoScannedHeadersInOneSpan",
         CrLf({"; Nas=1", "[POI]", "Label=a", "[POI]", "; Nas=2", "Label=b", "[END]"}), nas,
         CrLf({"[POI]", "Nas=1", "Label=a", "[POI]", "Nas=2", "Label=b", "[END]"})},
        {"SkippedHeaderBeforeTheScannedOneIsHeldWithTheSpan",
         CrLf({"; Nas=1", "[POLYLINE]", "Type=1", "[POI]", "Label=x", "[END]"}), nas,
         CrLf({"[POLYLINE]", "Type=1", "[POI]", "Nas=1", "Label=x", "[END]"})},
        {"OtherLinesBetweenMatchAndHeaderStayBeforeTheHeader",
         CrLf({"; Nas=1", "; cafe", "[IMG ID]", "; Nas=2", "[POI]", "[END]"}), nas,
         CrLf({"; cafe", "[IMG ID]", "[POI]", "Nas=1", "Nas=2", "[END]"})},
        {"SpanWithoutScannedHeaderKeepsItsMatches",
         CrLf({"; Nas=7", "; other", "[POLYLINE]", "; Nas=8", "[END]", "; Nas=9", "[IMG ID]", "[END-IMG ID]", "[END]"}),
         nas,
         CrLf({"; Nas=7", "; other", "[POLYLINE]", "; Nas=8", "[END]", "; Nas=9", "[IMG ID]", "[END-IMG ID]",
               "[END]"})},
        {"SpanWithoutScannedHeaderLeavesNothingToTheNextObject",
         CrLf({"; Nas=1", "; other", "Type=1", "[POLYLINE]", "[END]", "; Nas=2", "Type=2", "[POI]", "[END]"}), nas,
         CrLf({"; Nas=1", "; other", "Type=1", "[POLYLINE]", "[END]", "Type=2", "[POI]", "Nas=2", "[END]"})},
        {"MatchAfterTheLastEndLineStays", CrLf({"[POI]", "[END]", "; Nas=1", "; tail"}), nas,
         CrLf({"[POI]", "[END]", "; Nas=1", "; tail"})},
        {"EndLineWrittenAsRead", CrLf({"; Nas=1", "[POI]", "[END] ; note", "; old [END]"}), nas,
         CrLf({"[POI]", "Nas=1", "[END] ; note", "; old [END]"})},
        {"NonCommentMatchStaysWhereItStands", CrLf({"[POI]", "Label=x", "Nas=1", "; Nas=2", "[END]"}), nas,
         CrLf({"[POI]", "Label=x", "Nas=1", "Nas=2", "[END]"})},
        {"OneSemicolonAndOneSpaceRemoved",
         CrLf({"[POI]", ";Nas=1", "; Nas=2", ";  Nas=3", ";; Nas=4", "[END]"}), nas,
         CrLf({"[POI]", "Nas=1", "Nas=2", " Nas=3", "; Nas=4", "[END]"})},
        {"FragmentBeginningWithSemicolonWrittenOnce", CrLf({";Nas=5", "[POI]", "[END]", ";Nas=6"}), Settings(";Nas"),
         CrLf({"[POI]", "Nas=5", "[END]", ";Nas=6"})},
        {"FragmentBeginningWithSpaceWrittenOnce", CrLf({"; Nas=5", "[POI]", "[END]"}), Settings(" Nas="),
         CrLf({"[POI]", "Nas=5", "[END]"})},
        {"FragmentIsTheSemicolon", CrLf({"[POI]", ";", "; x", "[END]"}), Settings(";"),
         CrLf({"[POI]", "", "x", "[END]"})},
        {"CommentedEndTagIsNoEndLineAndNoMatch", CrLf({"[POI]", "Label=x", "; [END]", "Nas=1"}), Settings("[END]"),
         CrLf({"[POI]", "Label=x", "; [END]", "Nas=1"})},
        {"CommentedHeaderIsNoHeaderAndNoMatch", CrLf({"; [POI] Nas=1", "Label=x", "[END]"}), nas,
         CrLf({"; [POI] Nas=1", "Label=x", "[END]"})},
        {"InputEndsInsideAnObject", CrLf({"; Nas=1", "[POI]", "Label=x", "; Nas=2"}), nas,
         CrLf({"[POI]", "Nas=1", "Label=x", "Nas=2"})},
        {"InputEndsWithHeldMatchesOutsideAnObject", CrLf({"[POI]", "[END]", "; Nas=1", "Label=x"}), nas,
         CrLf({"[POI]", "[END]", "; Nas=1", "Label=x"})},
        {"HeaderAndEndOnOneLineIsNoObject", CrLf({"; Nas=1", "[POI] [END]", "; Nas=2", "Label=x"}), nas,
         CrLf({"; Nas=1", "[POI] [END]", "; Nas=2", "Label=x"})},
        // Sections as the map compiler reads them: a comment or a line that
        // mentions a tag after its start is no header and no end line.
        {"DividerCommentIsNoHeader",
         CrLf({"[END-IMG ID]", "; ===== [POI] cafes =====", "; Label=Cafe", "[POI]", "Type=0x2a00", "Data0=(1,2)",
               "[END]"}),
         Settings("Label=", false, false, false),
         CrLf({"[END-IMG ID]", "; ===== [POI] cafes =====", "[POI]", "Label=Cafe", "Type=0x2a00", "Data0=(1,2)",
               "[END]"})},
        {"CommentNoteWithAnEndTagEndsNothing",
         CrLf({"; Nas=1", "[POI]", "; moved, was [END] here", "; Nas=2", "[END]"}), nas,
         CrLf({"[POI]", "Nas=1", "; moved, was [END] here", "Nas=2", "[END]"})},
        // Put back, a line that begins with "[" would add a section.
        {"CommentThatWouldBeASectionLineStays",
         CrLf({"; [note] Nas=1", ";\t[x] Nas=2", ";[POI] Nas=3", "; Nas=4", "[POI]", "; [END] Nas=5", "[END]"}), nas,
         CrLf({"; [note] Nas=1", ";\t[x] Nas=2", ";[POI] Nas=3", "[POI]", "Nas=4", "; [END] Nas=5", "[END]"})},
        {"OldNamesAndEndLinesOfTheirOwnNames",
         CrLf({"; Nas=1", "[RGN10]", "[END-RGN10]", "; Nas=2", "[RGN40]", "[END-RGN40]", "; Nas=3", "[rgn10]",
               "[END]", "; Nas=4", "[RGN20]", "[END]"}),
         nas,
         CrLf({"[RGN10]", "Nas=1", "[END-RGN10]", "; Nas=2", "[RGN40]", "[END-RGN40]", "; Nas=3", "[rgn10]",
               "[END]", "[RGN20]", "Nas=4", "[END]"})},
        {"EndOfItsOwnNameEndsTheObject",
         CrLf({"; Nas=1", "[POLYLINE]", "[END-POLYLINE]", "; Nas=2", "[POLYLINE]", "[END]"}),
         Settings("Nas=", false, false, false),
         CrLf({"[POLYLINE]", "Nas=1", "[END-POLYLINE]", "[POLYLINE]", "Nas=2", "[END]"})},
        {"TagsInAnyLetterCase", CrLf({"; Nas=1", "[poi]", "[end]", "; Nas=2", "[Polygon]", "[End] ; x"}),
         Settings("Nas=", false, false, false),
         CrLf({"[poi]", "Nas=1", "[end]", "[Polygon]", "Nas=2", "[End] ; x"})},
        {"HeaderWithANoteIsNoHeader", CrLf({"; Nas=1", "[POI] ; note", "[END]"}), nas,
         CrLf({"; Nas=1", "[POI] ; note", "[END]"})},
        {"EmptyFragmentCopies", "  ; Nas=1\n[POI]\n\n[END] x\n", Settings(""),
         CrLf({"; Nas=1", "[POI]", "[END] x"})},
        {"AllKindsSkippedCopies", CrLf({"; Nas=1", "[POI]", "Nas=2", "[END]"}), Settings("Nas=", true, true, true),
         CrLf({"; Nas=1", "[POI]", "Nas=2", "[END]"})},
        {"AllKindsScanned", CrLf({"; Nas=1", "[POLYGON]", "[END]", "; Nas=2", "[POLYLINE]", "[END]"}),
         Settings("Nas=", false, false, false),
         CrLf({"[POLYGON]", "Nas=1", "[END]", "[POLYLINE]", "Nas=2", "[END]"})},
        {"EmptyInput", "", nas, ""},
        // Several fragments: every comment line with any of them comes back
        // right after the header, in the order read.
        {"TwoFragmentsInTheOrderRead",
         CrLf({"; KOATUU=1", "; note", "; Nas=2", "[POI]", "Label=a", "; KOATUU=3", "[END]", "; Nas=4", "[POLYLINE]",
               "[END]"}),
         Several({"Nas=", "KOATUU="}),
         CrLf({"; note", "[POI]", "KOATUU=1", "Nas=2", "Label=a", "KOATUU=3", "[END]", "; Nas=4", "[POLYLINE]",
               "[END]"})},
        {"AFragmentInTheWrongCaseAmongOthersLeavesItsLines",
         CrLf({"; Nas=1", "; KOATUU=2", "[POI]", "Data0=(1,2)", "[END]"}), Several({"koatuu=", "Nas=", ""}),
         CrLf({"; KOATUU=2", "[POI]", "Nas=1", "Data0=(1,2)", "[END]"})},
    };
}

// Empty because the rows need no common set-up: deriving from TestWithParam is what gives the test
// body GetParam() with a TPassCase. GoogleTest builds a new fixture object for each row, so
// nothing kept in a member here would carry over from one case to the next. The class name is also
// the suite name, and the TEST_P and the instantiation below must both use it.
class Uncomment : public testing::TestWithParam<TPassCase> {};

// Registered once for each row rather than looping over the table, so a row that fails is reported
// under its own name and the remaining rows still run, and a single row can be picked with a test
// filter.
TEST_P(Uncomment, WritesTheExpectedLines)
{
    // The pass is fixed here and everything else comes from the row. Since whole outputs are
    // compared, rows also pin the lines the pass merely copies: in EmptyFragmentCopies "  ; Nas=1"
    // loses its leading spaces, the blank line disappears and the LF ends become CR LF, although
    // nothing is uncommented. A blank line made by uncommenting is different: ";" with the
    // fragment ";" leaves an empty line in the output.
    ExpectOutput(TPass::Uncomment, GetParam());
}

// ValuesIn copies the rows, so the temporary vector returned by Cases() may go away afterwards.
// CaseName supplies the last part of each test's name, after
// "Maps/Uncomment.WritesTheExpectedLines/". GoogleTest requires these parts to be unique within
// the instantiation and made of letters, digits and underscores, and stops at registration
// otherwise, before a single case has run. That is why the row names are written as one word
// without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Maps, Uncomment, testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace mpremark::test
