// Comment-out then uncomment with the same settings gives every line back,
// each object's matching lines first after its header: on generated maps,
// well formed and not, and on the real maps of the corpus when it is there.
// Holds for inputs none of whose comment lines holds the fragment (such a
// comment would be taken for one the pass wrote).

#include "LineReader.h"
#include "MapProperties.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace mpremark::test {
namespace {

// The lines a TLineReader gets from the text, sorted.
std::vector<std::string> SortedLines(const std::string& text)
{
    TMemoryFiles files;
    files.Files["t"] = text;
    TLineReader reader(files, "t");
    std::vector<std::string> lines;
    while (!reader.AtEnd())
        lines.emplace_back(reader.ReadNextLine());
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool HasCommentWithFragment(const std::string& text, const TScanSettings& settings)
{
    TMemoryFiles files;
    files.Files["t"] = text;
    TLineReader reader(files, "t");
    while (!reader.AtEnd()) {
        const std::string_view line = reader.ReadNextLine();
        if (line.front() == ';' && HasFragment(line, settings))
            return true;
    }
    return false;
}

// Every object of a scanned kind gets its matching lines back as its first
// lines, right after its header, in the order read; all else is as the input
// read.
std::string ExpectedAfterRoundTrip(const std::vector<std::vector<std::string>>& objects)
{
    std::string text;
    for (const auto& object : objects) {
        const bool scanned = object.front() == "[POI]";
        std::string moved, rest;
        for (std::size_t i = 1; i < object.size(); ++i)
            (scanned && object[i].rfind("Nas=", 0) == 0 ? moved : rest) += object[i] + "\r\n";
        text += object.front() + "\r\n" + moved + rest;
    }
    return text;
}

TEST(RoundTrip, WellFormedMapsComeBackWithMatchesFirstInEachObject)
{
    std::mt19937 random(7);
    const char* headers[] = {"[POI]", "[POLYLINE]", "[POLYGON]"};
    for (int map = 0; map < 50; ++map) {
        std::vector<std::vector<std::string>> objects;
        std::string input = "[IMG ID]\r\nCodePage=1251\r\n[END-IMG ID]\r\n";
        objects.push_back({"[IMG ID]", "CodePage=1251", "[END-IMG ID]"});
        for (int n = random() % 20; n > 0; --n) {
            std::vector<std::string> object;
            if (random() % 3 == 0)
                object.push_back("; note " + std::to_string(random() % 100));
            object.push_back(headers[random() % 3]);
            for (int k = random() % 6; k > 0; --k)
                object.push_back(random() % 3 == 0 ? "Nas=" + std::to_string(random() % 1000)
                                                   : "Label=\xc0" + std::to_string(random() % 1000));
            object.push_back("[END]");
            for (const std::string& line : object)
                input += (random() % 4 == 0 ? "  " : "") + line + (random() % 2 ? "\r\n" : "\n");
            // The note stands before the header, so it belongs to the text before the object.
            if (object.front().front() == ';') {
                objects.push_back({object.front()});
                object.erase(object.begin());
            }
            objects.push_back(object);
        }
        const TScanSettings settings = Settings("Nas=");
        const std::string commented = RunOnText(TPass::CommentOut, input, settings);
        const std::string restored = RunOnText(TPass::Uncomment, commented, settings);
        EXPECT_EQ(LinesOf(restored), LinesOf(ExpectedAfterRoundTrip(objects))) << "map " << map;
    }
}

TEST(RoundTrip, AnyLinesComeBackAsAMultiset)
{
    // Lines drawn at random from the ones that matter, in any order: headers
    // without end lines, end lines without headers, tags inside lines.
    const std::vector<std::string> vocabulary = {
        "[POI]", "[POLYLINE]", "[POLYGON]", "[END]", "[END] ; x", "Nas=1", "Nas=2 [POI]", "XNas=3", "; note",
        "[IMG ID]", "[END-IMG ID]", "Label=a", "Data0=(1,2)", "; [POI]", "  Nas=4", "", "Type=0x10"};
    std::mt19937 random(11);
    for (int map = 0; map < 300; ++map) {
        std::string input;
        for (int n = random() % 40; n > 0; --n)
            input += vocabulary[random() % vocabulary.size()] + "\r\n";
        for (bool skipPoi : {false, true})
            for (bool skipLines : {false, true}) {
                const TScanSettings settings = Settings("Nas=", skipPoi, skipLines, !skipLines);
                ASSERT_FALSE(HasCommentWithFragment(input, settings));
                for (std::size_t limit : {std::size_t(1) << 20, std::size_t(5)}) {
                    const std::string commented = RunOnText(TPass::CommentOut, input, settings, limit);
                    const std::string restored = RunOnText(TPass::Uncomment, commented, settings, limit);
                    EXPECT_EQ(SortedLines(restored), SortedLines(input)) << "map " << map << "\n" << input;
                }
            }
    }
}

TEST(RoundTrip, RealMaps)
{
    const std::filesystem::path corpus = MPREMARK_CORPUS;
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const std::vector<std::filesystem::path> maps = MapsIn(corpus);
    EXPECT_FALSE(maps.empty());
    for (const std::filesystem::path& map : maps) {
        const std::string input = ReadFile(map);
        // One fragment at a time, and several at once.
        const std::vector<std::vector<std::string>> fragmentLists = {
            {"Nas="}, {"Label="}, {"Data0="}, {"Type="}, {"Levels="}, {"Label=", "EndLevel="},
            {"Nas=", "ukrainian=", "KOATUU=", "russian="}, {"EndLevel=", "Type=", "Data0="},
            // More first bytes than the look at a block takes at once: every
            // line is taken on its own.
            {"Label=", "Type=", "EndLevel=", "Data1=", "Levels=", "City=", "Nas=", "KOATUU=", "DirIndicator=",
             "RoadID="}};
        for (const std::vector<std::string>& fragments : fragmentLists) {
            const std::string fragment = fragments.front() + (fragments.size() > 1 ? " and others" : "");
            for (bool all : {false, true}) {
                const TScanSettings settings = Several(fragments, false, !all, !all);
                if (HasCommentWithFragment(input, settings))
                    continue;
                const std::string commented = RunOnText(TPass::CommentOut, input, settings);
                const std::string restored = RunOnText(TPass::Uncomment, commented, settings);
                const check::TLines expected = check::AfterRoundTrip(check::ReadMapLines(input), settings);
                EXPECT_EQ(LinesOf(restored), std::vector<std::string>(expected.begin(), expected.end()))
                    << map << " " << fragment << (all ? " all kinds" : "");
                EXPECT_EQ(SortedLines(RunOnText(TPass::Uncomment, input, settings)), SortedLines(input))
                    << "without commented matches uncomment only moves nothing: " << map;
            }
        }
    }
}

}  // namespace
}  // namespace mpremark::test
