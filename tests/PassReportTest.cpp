// What a pass reports it did: the objects of scanned kinds, the lines moved
// and the objects they came out of or went into, and the lines with the
// fragment left with objects of skipped kinds. On small maps, on the sample
// map against its reference outputs, and on the real maps of the corpus
// against what the lines say.

#include "MapProperties.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace mpremark::test {
namespace {

TPassReport ReportOf(TPass pass, const std::string& input, const TScanSettings& settings, std::string* output = nullptr,
                     std::size_t holdLimit = THeldLines::DefaultMemoryLimit)
{
    TPassReport report;
    report.LinesMoved = -1;  // so that a report never filled shows
    const std::string written = RunOnText(pass, input, settings, holdLimit, 0, &report);
    if (output)
        *output = written;
    return report;
}

void ExpectReport(const TPassReport& report, const TPassReport& expected)
{
    EXPECT_EQ(check::CheckReport("the pass", report, expected), "");
}

TEST(PassReport, CountsOnSmallMaps)
{
    struct TCase {
        const char* Name;
        TPass Pass;
        std::string Input;
        TScanSettings Settings;
        TPassReport Expected;  // objects scanned, lines moved, objects changed, lines in skipped kinds
    };
    const TScanSettings nas = Settings("Nas=");
    const TCase cases[] = {
        {"matches outside objects and in skipped kinds", TPass::CommentOut,
         CrLf({"[IMG ID]", "Nas=0", "[END-IMG ID]", "[POI]", "Nas=1", "Nas=2", "[END]", "[POLYGON]", "Nas=3", "; Nas=4",
               "[END]", "Nas=5", "[POI]", "[END]"}),
         nas, {2, 2, 1, 2, {2}}},
        {"a fragment in the wrong letter case", TPass::CommentOut, CrLf({"[POI]", "Nas=1", "[END]"}), Settings("nas="),
         {1, 0, 0, 0, {0}}},
        {"an object cut off by the end of the input", TPass::CommentOut, CrLf({"[POI]", "Label=a", "[POI]", "Nas=1"}), nas,
         {1, 1, 1, 0, {1}}},
        {"all kinds", TPass::CommentOut, CrLf({"[POLYLINE]", "Nas=1", "[END]", "[POLYGON]", "[END]"}),
         Settings("Nas=", false, false, false), {2, 1, 1, 0, {1}}},
        {"uncomment: before the header, in the object, in a skipped kind's span", TPass::Uncomment,
         CrLf({"; Nas=1", "[POLYLINE]", "; Nas=2", "[END]", "; Nas=3", "[POI]", "; Nas=4", "Label=a", "[END]", "[POI]",
               "Nas=5", "[END]", "; Nas=6"}),
         nas, {2, 2, 1, 2, {2}}},
        {"uncomment: in the object only, and a span without an object", TPass::Uncomment,
         CrLf({"; Nas=1", "[IMG ID]", "[END-IMG ID]", "[END]", "[POI]", "; Nas=2", "; Nas=3", "[END]", "[RGN10]", "[END-RGN10]"}),
         nas, {2, 2, 1, 0, {2}}},
        // Several fragments: each line counted once, under the first
        // fragment given that it holds; one that moved nothing has its 0.
        {"two fragments, a line with both, one in the wrong case", TPass::CommentOut,
         CrLf({"[POI]", "Nas=1", "KOATUU=2", "Label=KOATUU=3;Nas=4", "[END]", "[POLYLINE]", "KOATUU=5", "[END]", "[POI]",
               "KOATUU=6", "[END]"}),
         Several({"KOATUU=", "nas=", "Nas="}), {2, 4, 2, 1, {3, 0, 1}}},
        {"uncomment with several fragments, and an empty one among them", TPass::Uncomment,
         CrLf({"; Nas=1", "; KOATUU=2", "[POI]", "; russian=3", "[END]", "; KOATUU=4", "[POLYGON]", "[END]"}),
         Several({"Nas=", "", "ukrainian=", "KOATUU=", "russian="}), {1, 3, 1, 1, {1, 0, 0, 1, 1}}},
        // No fragment at all (a library caller; the programs always give
        // one): nothing moves, in either pass.
        {"comment out with no fragment", TPass::CommentOut, CrLf({"[POI]", "Nas=1", "; Nas=2", "[END]"}),
         Several({}), {1, 0, 0, 0, {}}},
        {"uncomment with no fragment", TPass::Uncomment, CrLf({"; Nas=1", "[POI]", "; Nas=2", "[END]"}), Several({}),
         {1, 0, 0, 0, {}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string output;
        ExpectReport(ReportOf(c.Pass, c.Input, c.Settings, &output), c.Expected);
        if (c.Expected.LinesMoved == 0) {
            EXPECT_EQ(output, c.Input);
        }
        ExpectReport(ReportOf(c.Pass, c.Input, c.Settings, nullptr, 1), c.Expected);  // spilled
    }
}

TEST(PassReport, SampleMapAgainstItsReferenceOutputs)
{
    const std::string sample = ReadFile(MPREMARK_SAMPLE);
    std::string output;
    // Two point objects with Nas=, and the line object's Nas= left alone.
    ExpectReport(ReportOf(TPass::CommentOut, sample, Settings("Nas="), &output), {2, 2, 2, 1, {2}});
    EXPECT_EQ(output, ReadFile(MPREMARK_TEST_DATA "/city.comment.mp"));
    ExpectReport(ReportOf(TPass::Uncomment, output, Settings("Nas="), &output), {2, 2, 2, 0, {2}});
    EXPECT_EQ(output, ReadFile(MPREMARK_TEST_DATA "/city.uncomment.mp"));
    ExpectReport(ReportOf(TPass::CommentOut, sample, Settings("KOATUU=", false, false, false), &output),
                 {4, 2, 2, 0, {2}});
    EXPECT_EQ(output, ReadFile(MPREMARK_TEST_DATA "/city.comment-koatuu-all.mp"));
}

TEST(PassReport, RealMaps)
{
    const std::filesystem::path corpus = MPREMARK_CORPUS;
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const std::vector<std::filesystem::path> maps = MapsIn(corpus);
    EXPECT_FALSE(maps.empty());
    for (const std::filesystem::path& map : maps) {
        const std::string input = ReadFile(map);
        const check::TLines lines = check::ReadMapLines(input);
        const std::vector<std::vector<std::string>> fragmentLists = {
            {"Label="}, {"Type="}, {"EndLevel="}, {"Data1="}, {"Label=", "EndLevel=", "label="}};
        for (const std::vector<std::string>& fragments : fragmentLists) {
            for (bool all : {false, true}) {
                SCOPED_TRACE(map.filename().string() + " " + fragments.front() + (fragments.size() > 1 ? "..." : "") +
                             (all ? " all kinds" : ""));
                const TScanSettings settings = Several(fragments, false, !all, !all);
                std::string commented, restored;
                const TPassReport out = ReportOf(TPass::CommentOut, input, settings, &commented);
                ExpectReport(out, check::CommentOutReportOf(lines, settings));
                // The lines moved are the output lines that are no input line.
                std::vector<std::string> inputLines(lines.begin(), lines.end());
                std::sort(inputLines.begin(), inputLines.end());
                long long notInInput = 0;
                for (const std::string& line : LinesOf(commented))
                    notInInput += !std::binary_search(inputLines.begin(), inputLines.end(), line);
                if (!check::RoundTripApplies(lines, settings))
                    continue;
                EXPECT_EQ(notInInput, out.LinesMoved);
                const TPassReport back = ReportOf(TPass::Uncomment, commented, settings, &restored);
                ExpectReport(back, {out.ObjectsScanned, out.LinesMoved, out.ObjectsChanged, 0, out.LinesMovedByFragment});
            }
        }
    }
}

}  // namespace
}  // namespace mpremark::test
