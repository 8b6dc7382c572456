// What the passes leave behind when a file operation fails, through the
// in-memory file layer: no output, no partial file, an earlier output
// intact, every file closed, the right error.

#include "TestMaps.h"

#include <gtest/gtest.h>

namespace mpremark::test {
namespace {

const std::string Map = CrLf({"[IMG ID]", "Name=x", "[END-IMG ID]", "[POI]", "Label=a", "Nas=1", "[END]",
                              "; Nas=2", "[POI]", "Label=b", "Data0=(1,2),(3,4)", "[END]"});

class PassFailure : public testing::TestWithParam<TPass> {
protected:
    TMemoryFiles Files;
    TPassOptions Options;

    void SetUp() override
    {
        Files.Files["map.mp"] = Map;
        Files.Files["map.mp_out.mp"] = "earlier output";
        Options.Files = &Files;
    }

    // Runs the pass and returns the message of the error it stopped with.
    std::string FailingRun(const std::string& path = "map.mp")
    {
        try {
            RunPass(GetParam(), path, Settings("Nas="), Options);
        } catch (const EInOutError& error) {
            EXPECT_EQ(Files.OpenNow, 0) << "a file was left open";
            return error.what();
        }
        ADD_FAILURE() << "the pass did not fail";
        return {};
    }

    void ExpectNothingChanged()
    {
        EXPECT_EQ(Files.Files.at("map.mp"), Map);
        EXPECT_EQ(Files.Files.at("map.mp_out.mp"), "earlier output");
        EXPECT_EQ(Files.Files.size(), 2u);
    }
};

TEST_P(PassFailure, MissingInputCreatesNothing)
{
    Files.Files.erase("map.mp_out.mp");
    EXPECT_EQ(FailingRun("city.mp"), "File not found");
    EXPECT_EQ(Files.Files.count("city.mp_out.mp"), 0u);
    EXPECT_EQ(Files.Files.size(), 1u);
}

TEST_P(PassFailure, TextThatReadingWouldLoseOrJoinFailsTheFile)
{
    // A Ctrl-Z before the end of the map, or a CR alone between two texts
    // (which a map compiler reads as a line end), with every kind scanned
    // and with the kinds as at start, in blocks of every size.
    using TCause = EInOutError::TCause;
    struct TCase {
        const char* Name;
        std::string Map;
        TCause Cause;
        std::uint64_t Line;
    };
    const TCase cases[] = {
        {"Ctrl-Z where a line begins, objects after it",
         "[POI]\r\nType=1\r\nNas=1\r\n\x1a\r\nData0=(1,2)\r\n[END]\r\n[POI]\r\nNas=2\r\n[END]\r\n",
         TCause::CtrlZBeforeTheEnd, 4},
        {"Ctrl-Z inside a label", "[POI]\r\nLabel=A\x1a" "B\r\n[END]\r\n", TCause::CtrlZBeforeTheEnd, 2},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18), TCause::CtrlZBeforeTheEnd, 2},
        {"lines ended by a CR alone", "; Nas=1\r[POI]\rNas=2\r[END]\r", TCause::LoneCr, 1},
        {"a CR alone in a held object", "[POI]\r\nNas=1\r\n\r\nLabel=a\rb\r\n[END]\r\n", TCause::LoneCr, 4},
    };
    for (const TCase& c : cases) {
        for (const bool allKinds : {false, true}) {
            for (const std::size_t blockSize : {0, 1, 16, 64}) {
                SCOPED_TRACE(std::string(c.Name) + (allKinds ? ", all kinds" : "") + ", blocks of " +
                             std::to_string(blockSize));
                Files.Files["map.mp"] = c.Map;
                Options.BlockSize = blockSize;
                try {
                    RunPass(GetParam(), "map.mp", Settings("Nas=", false, !allKinds, !allKinds), Options);
                    ADD_FAILURE() << "the pass did not fail";
                } catch (const EInOutError& error) {
                    EXPECT_EQ(error.Cause(), c.Cause);
                    EXPECT_EQ(error.Line(), c.Line);
                    EXPECT_EQ(error.Path(), "map.mp");
                }
                EXPECT_EQ(Files.OpenNow, 0) << "a file was left open";
                EXPECT_EQ(Files.Files.at("map.mp"), c.Map);
                EXPECT_EQ(Files.Files.at("map.mp_out.mp"), "earlier output");
                EXPECT_EQ(Files.Files.size(), 2u);
            }
        }
    }
}

TEST_P(PassFailure, FullDiskAtAnyByteKeepsTheEarlierOutput)
{
    // Small buffers so that the output is written in many pieces; the disk
    // fills up after each possible number of bytes.
    Options.HoldLimit = 8;
    for (std::size_t space = 0; space < Map.size(); space += 7) {
        Files.SpaceLeft = space;
        EXPECT_EQ(FailingRun(), "I/O error 28") << "space " << space;
        ExpectNothingChanged();
    }
}

TEST_P(PassFailure, FailedCommitKeepsTheEarlierOutput)
{
    Files.FailCommit = true;
    EXPECT_EQ(FailingRun(), "File access denied");
    ExpectNothingChanged();
}

TEST_P(PassFailure, ScratchFileThatCannotBeMadeStopsThePass)
{
    Options.HoldLimit = 1;
    Files.FailScratch = true;
    EXPECT_EQ(FailingRun(), "File access denied");
    ExpectNothingChanged();
}

TEST_P(PassFailure, SuccessReplacesTheEarlierOutputAndClosesAll)
{
    RunPass(GetParam(), "map.mp", Settings("Nas="), Options);
    EXPECT_NE(Files.Files.at("map.mp_out.mp"), "earlier output");
    EXPECT_EQ(Files.Files.at("map.mp"), Map);
    EXPECT_EQ(Files.OpenNow, 0);
}

TEST_P(PassFailure, OutputNamedElsewhere)
{
    Options.OutputPath = "other.mp";
    RunPass(GetParam(), "map.mp", Settings("Nas="), Options);
    EXPECT_EQ(Files.Files.at("map.mp_out.mp"), "earlier output");
    EXPECT_EQ(Files.Files.count("other.mp"), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothPasses, PassFailure, testing::Values(TPass::CommentOut, TPass::Uncomment),
                         [](const testing::TestParamInfo<TPass>& info) {
                             return info.param == TPass::CommentOut ? "CommentOut" : "Uncomment";
                         });

TEST(HeldLines, SpillToTheScratchFileOnlyPastTheBound)
{
    // About 20 KB of lines held by each pass: uncomment holds those from
    // the commented match to the header, comment-out the object.
    std::string map = "; Nas=0\r\n";
    for (int i = 0; i < 1000; ++i)
        map += "; note " + std::to_string(i) + "\r\n" + (i % 100 == 0 ? "; Nas=" + std::to_string(i) + "\r\n" : "");
    map += "[POI]\r\n";
    for (int i = 0; i < 1000; ++i)
        map += "Data0=(" + std::to_string(i) + ",1)\r\n" + (i % 100 == 0 ? "Nas=" + std::to_string(i) + "\r\n" : "");
    map += "[END]\r\n";

    for (TPass pass : {TPass::CommentOut, TPass::Uncomment}) {
        std::string outputs[2];
        int scratchFiles[2];
        std::size_t limits[2] = {1 << 20, 64};
        for (int i = 0; i < 2; ++i) {
            TMemoryFiles files;
            files.Files["map.mp"] = map;
            TPassOptions options;
            options.Files = &files;
            options.HoldLimit = limits[i];
            RunPass(pass, "map.mp", Settings("Nas="), options);
            outputs[i] = files.Files.at("map.mp_out.mp");
            scratchFiles[i] = files.ScratchFilesMade;
        }
        const char* name = pass == TPass::CommentOut ? "comment-out" : "uncomment";
        EXPECT_EQ(scratchFiles[0], 0) << name << " held in memory";
        EXPECT_GE(scratchFiles[1], 1) << name << " spilled";
        EXPECT_EQ(outputs[0], outputs[1]) << name;
        EXPECT_GT(outputs[0].size(), map.size() - 100);
    }
}

TEST(HeldLines, PendingCommentsSpilledAndTakenBackByLine)
{
    // Many commented matches before the header: held, spilled, then read
    // back line by line when the header comes.
    std::string map, expectedTail;
    for (int i = 0; i < 500; ++i) {
        map += "; Nas=" + std::to_string(i) + "\r\n; note " + std::to_string(i) + "\r\n";
        expectedTail += "Nas=" + std::to_string(i) + "\r\n";
    }
    std::string expected;
    for (int i = 0; i < 500; ++i)
        expected += "; note " + std::to_string(i) + "\r\n";
    map += "[POI]\r\n[END]\r\n";
    expected += "[POI]\r\n" + expectedTail + "[END]\r\n";
    EXPECT_EQ(RunOnText(TPass::Uncomment, map, Settings("Nas="), 16), expected);
}

}  // namespace
}  // namespace mpremark::test
