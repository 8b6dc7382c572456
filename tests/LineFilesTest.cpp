// The byte rules of the line files: what TLineReader returns for given bytes,
// or where it fails them (a Ctrl-Z or a lone CR that would lose or join
// text), whatever the size of its blocks and of the reads under it and
// whether the plain lines are read in runs, and what TLineWriter writes; the
// held lines given back as held.

#include "CrLfLines.h"
#include "FuzzChecks.h"
#include "HeldLines.h"
#include "LineReader.h"
#include "LineWriter.h"
#include "MemoryFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mpremark::test {
namespace {

using Lines = std::vector<std::string>;
using TCause = EInOutError::TCause;

// A read that fails, as the last of the lines read: "!" and the message.
std::string Failure(TCause cause, std::uint64_t line)
{
    return "!" + EInOutError::MessageFor(cause, 0, line);
}

std::string FailureOf(const EInOutError& error)
{
    EXPECT_EQ(error.Path(), "in") << "the message names the file";
    return Failure(error.Cause(), error.Line());
}

// peek: bytes looked at ahead before the first line, or 0.
Lines ReadAll(const std::string& bytes, std::size_t blockSize, std::size_t readChunk, std::size_t peek = 0)
{
    TMemoryFiles files;
    files.ReadChunk = readChunk;
    files.Files["in"] = bytes;
    TLineReader reader(files, "in", blockSize);
    if (peek > 0) {
        const std::string_view ahead = reader.Peek(peek);
        EXPECT_GE(ahead.size(), std::min(peek, bytes.size())) << "fewer bytes than asked for, before the end";
        EXPECT_EQ(ahead, std::string_view(bytes).substr(0, ahead.size()));
        EXPECT_EQ(reader.Peek(1), ahead) << "a second look reads nothing more";
    }
    Lines lines;
    try {
        while (!reader.AtEnd())
            lines.emplace_back(reader.ReadNextLine());
    } catch (const EInOutError& error) {
        lines.push_back(FailureOf(error));
        return lines;
    }
    EXPECT_TRUE(reader.AtEnd()) << "the end stays the end";
    return lines;
}

// The lines as the passes read them: plain ones in runs (checked to be
// whole lines as ReadNextLine gives them, none caught by the sieve of the
// fragment), the others one by one.
Lines ReadInRuns(const std::string& bytes, std::size_t blockSize, std::size_t readChunk,
                 const std::string& fragment, std::size_t* runLines = nullptr)
{
    TMemoryFiles files;
    files.ReadChunk = readChunk;
    files.Files["in"] = bytes;
    TScanSettings settings;
    settings.Fragments = {fragment};
    std::string failure;
    Lines lines;
    try {
        lines = check::ReadInRuns(files, "in", blockSize, settings, failure, runLines, &lines);
    } catch (const EInOutError& error) {
        lines.push_back(FailureOf(error));
        return lines;
    }
    EXPECT_EQ(failure, "");
    return lines;
}

struct TReadCase {
    const char* Name;
    std::string Bytes;
    Lines Expected;
};

std::string Bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text += static_cast<char>(value);
    return text;
}

const std::string LongLine = std::string(1, 'L') + std::string(300000, 'x') + "END";

// 4,000 lines, every other one blank, and what is read of them before the
// line given.
const std::string ManyLines = [] {
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += "Data0=(" + std::to_string(i) + ",2)\r\n\r\n";
    return lines;
}();

Lines ManyLinesRead(const std::string& last)
{
    Lines lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back("Data0=(" + std::to_string(i) + ",2)");
    lines.push_back(last);
    return lines;
}

std::vector<TReadCase> ReadCases()
{
    return {
        {"EmptyFile", "", {}},
        {"OnlyBlanks", "  \t\r\n\r\n \t \n", {}},
        {"LeadingBlanksGoTrailingStay", "   Label=abc  \r\n", {"Label=abc  "}},
        {"TabIndent", "\t\tData0=(1,2)\n", {"Data0=(1,2)"}},
        {"BlankLinesBetween", "A\r\n\r\n\r\n\r\nB\r\n", {"A", "B"}},
        {"LfOnly", "[POI]\nLabel=x\n[END]\n", {"[POI]", "Label=x", "[END]"}},
        {"CrLf", "[POI]\r\nLabel=x\r\n[END]\r\n", {"[POI]", "Label=x", "[END]"}},
        {"MixedEnds", "a\nb\r\nc\n", {"a", "b", "c"}},
        // A CR alone inside a line goes, unless text follows it, which a map
        // compiler would read as a line of its own: then the file fails.
        {"LoneCrBeforeBlanksDropped", "Label=x\r \t\r\nB\r\n", {"Label=x \t", "B"}},
        {"LoneCrJoiningTextFails", "La\rbel=x\r\n", {Failure(TCause::LoneCr, 1)}},
        {"CrsBeforeLf", "a\r\r\r\nb", {"a", "b"}},
        {"CrOnlyLineEndsFail", "x\r\na\rb\rc\n", {"x", Failure(TCause::LoneCr, 2)}},
        {"LoneCrAtTheEndOfTheFileFails", "A\r\nB\rC", {"A", Failure(TCause::LoneCr, 2)}},
        {"CrLastInTheFileDropped", "A\r\nB\r", {"A", "B"}},
        {"LastLineWithoutEnd", "A\r\nB", {"A", "B"}},
        {"ControlBytesLeadingDropped", Bytes({1, 2, 0, 31, 'x', 0, 'y', '\n'}), {Bytes({'x', 0, 'y'})}},
        {"HighBytesKept", "Label=\xcc\xee\xf1\xea\xe2\xe0\r\n\xff\x80\r\n", {"Label=\xcc\xee\xf1\xea\xe2\xe0", "\xff\x80"}},
        // A Ctrl-Z ends the input where a line begins, and a line's text
        // within it; what it would leave unread must be blank.
        {"TrailingCtrlZEndsInput", "A\r\nB\r\n\x1a", {"A", "B"}},
        {"CtrlZThenBlanksEndsInput", "A\r\n  \t\x1a\r\n \x1a\t\r\n", {"A"}},
        {"CtrlZAtLineStartBeforeTextFails", "A\r\n\x1a" "B\r\nC\r\n", {"A", Failure(TCause::CtrlZBeforeTheEnd, 2)}},
        {"CtrlZAfterBlanksBeforeTextFails", "A\r\n\r\n  \t\x1a\r\nB\r\n",
         {"A", Failure(TCause::CtrlZBeforeTheEnd, 3)}},
        {"CtrlZBeforeAHighByteFails", "A\r\n\x1a\xff", {"A", Failure(TCause::CtrlZBeforeTheEnd, 2)}},
        {"CtrlZEndsALinesText", "Ab\x1a \t\r\nE\r\n", {"Ab", "E"}},
        {"CtrlZInsideBeforeTextFails", "X\r\nAb\x1a" "cd\r\nE\r\n", {"X", Failure(TCause::CtrlZBeforeTheEnd, 2)}},
        {"CtrlZInsideLastLineFails", "Ab\x1a" "cd", {Failure(TCause::CtrlZBeforeTheEnd, 1)}},
        {"SecondCtrlZInTheRestEndsInput", "Ab\x1a \x1a \r\n\r\n", {"Ab"}},
        {"TextBetweenTwoCtrlZsFails", "Ab\x1a" "c\x1a" "d\r\nE\r\n", {Failure(TCause::CtrlZBeforeTheEnd, 1)}},
        {"TextAfterASecondCtrlZFails", "Ab\x1a\x1a\r\nE\r\n", {"Ab", Failure(TCause::CtrlZBeforeTheEnd, 1)}},
        {"CrBeforeCtrlZDropped", "Ab\r\x1a\r\nC\n", {"Ab", "C"}},
        {"LoneCrBeforeCtrlZJoiningTextFails", "A\rb\x1a\r\nC\n", {Failure(TCause::LoneCr, 1)}},
        // Two faults in one line: the first is named.
        {"LoneCrThenCtrlZLosingTextNamesTheCr", "x\r\nA\rb\x1a" "c\r\n", {"x", Failure(TCause::LoneCr, 2)}},
        {"CtrlZLosingTextThenLoneCrNamesTheCtrlZ", "x\r\nAb\x1a" "c\rd\r\n", {"x", Failure(TCause::CtrlZBeforeTheEnd, 2)}},
        {"LongLine", "x\r\n" + LongLine + "\r\ny", {"x", LongLine, "y"}},
        {"LongLineNoEnd", LongLine, {LongLine}},
        {"PlainLinesAroundTagsAndMatches",
         "; a map\r\n[POI]\r\nType=0x2f00\r\nLabel=\xca\xe0\xf4\xe5 [1]\r\nNas=1200\r\nData0=(50.45,30.52)\r\n[END]\r\n"
         "\r\n[POLYLINE]\r\nData0=(1,2),(3,4),(5,6),(7,8),(9,10),(11,12),(13,14),(15,16)\r\nNa\r\n[END]\r\n",
         {"; a map", "[POI]", "Type=0x2f00", "Label=\xca\xe0\xf4\xe5 [1]", "Nas=1200", "Data0=(50.45,30.52)",
          "[END]", "[POLYLINE]", "Data0=(1,2),(3,4),(5,6),(7,8),(9,10),(11,12),(13,14),(15,16)", "Na", "[END]"}},
        {"PlainLinesThenEveryKindOfBreak",
         "aaaa\r\nbbbb\r\n cccc\r\ndddd\neeee\r\nff\r \r\ngggg\r\r\nhhhh\r\n\r\niiii\r\nj\x1a  \r\nllll\r\n",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ff ", "gggg", "hhhh", "iiii", "j", "llll"}},
        // The line of a fault counts every LF before it, blank lines too,
        // across the blocks.
        {"PlainLinesThenAJoiningCr", "aaaa\r\nbbbb\r\n\r\ncc\rcc\r\ndddd\r\n",
         {"aaaa", "bbbb", Failure(TCause::LoneCr, 4)}},
        {"FaultAfterManyLines", ManyLines + "x\ry\r\n", ManyLinesRead(Failure(TCause::LoneCr, 4001))},
        {"CtrlZAfterManyLines", ManyLines + "\x1a" "Data0=(1,2)\r\n",
         ManyLinesRead(Failure(TCause::CtrlZBeforeTheEnd, 4001))},
    };
}

void PrintTo(const TReadCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ReadLines : public testing::TestWithParam<TReadCase> {};

TEST_P(ReadLines, WhateverTheBlockAndReadSizes)
{
    // Blocks of 16, 32 and 64 bytes and their neighbours straddle what the
    // reader looks at together.
    const TReadCase& c = GetParam();
    // The plain walk of the fuzz checks finds the same fault.
    const std::optional<check::TReadingFault> fault = check::ReadingFault(c.Bytes);
    const bool fails = !c.Expected.empty() && c.Expected.back()[0] == '!';
    EXPECT_EQ(fault ? Failure(fault->Cause, fault->Line) : "", fails ? c.Expected.back() : "");
    for (std::size_t blockSize : {1, 2, 3, 7, 15, 16, 17, 31, 32, 33, 63, 64, 65, 4096, 256 * 1024}) {
        for (std::size_t chunk : {1, 5, 1 << 20}) {
            if (c.Bytes.size() > 10000 && (blockSize < 64 || chunk < 64))
                continue;  // the long line at tiny sizes only costs time
            EXPECT_EQ(ReadAll(c.Bytes, blockSize, chunk), c.Expected)
                << "block " << blockSize << ", read chunk " << chunk;
            for (const char* fragment : {"", "N", "Nas=", "a", "\r\n"})
                EXPECT_EQ(ReadInRuns(c.Bytes, blockSize, chunk, fragment), c.Expected)
                    << "in runs, block " << blockSize << ", read chunk " << chunk << ", fragment " << fragment;
        }
    }
}

TEST_P(ReadLines, TheSameAfterALookAhead)
{
    const TReadCase& c = GetParam();
    for (std::size_t blockSize : {1, 3, 4096}) {
        for (std::size_t chunk : {1, 5, 1 << 20}) {
            for (std::size_t peek : {1, 7, 20000}) {
                if (c.Bytes.size() > 10000 && (blockSize < 64 || chunk < 64))
                    continue;
                EXPECT_EQ(ReadAll(c.Bytes, blockSize, chunk, peek), c.Expected)
                    << "block " << blockSize << ", read chunk " << chunk << ", look ahead " << peek;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, ReadLines, testing::ValuesIn(ReadCases()),
                         [](const testing::TestParamInfo<TReadCase>& info) { return info.param.Name; });

TEST(LineReader, CtrlZAtEveryPositionOfABlock)
{
    // Whatever block boundary the byte 26 falls on, the line is cut there
    // and reading goes on at the next line; text after it fails the file.
    for (std::size_t blockSize = 1; blockSize <= 12; ++blockSize) {
        EXPECT_EQ(ReadAll("first\r\nab\x1a  \t \r\nlast\r\n", blockSize, 3), (Lines{"first", "ab", "last"}))
            << "block " << blockSize;
        EXPECT_EQ(ReadAll("first\r\nab\x1a" "cdef\r\nlast\r\n", blockSize, 3),
                  (Lines{"first", Failure(TCause::CtrlZBeforeTheEnd, 2)}))
            << "block " << blockSize;
    }
}

TEST(LineReader, NeverReturnsAnEmptyLine)
{
    // Every byte string of a few bytes drawn from the bytes that matter.
    const std::string alphabet = std::string("a \r\n\t\x1a", 6) + std::string(1, '\0');
    std::string bytes;
    for (int n = 0; n < 7 * 7 * 7 * 7 * 7; ++n) {
        bytes.clear();
        for (int k = n, i = 0; i < 5; ++i, k /= 7)
            bytes += alphabet[k % 7];
        for (const std::string& line : ReadAll(bytes, 2, 3)) {
            ASSERT_FALSE(line.empty());
            ASSERT_GT(static_cast<unsigned char>(line[0]), 32);
            ASSERT_EQ(line.find_first_of(std::string("\r\n\x1a", 3)), std::string::npos);
        }
    }
}

TEST(LineReader, PlainLinesComeInRuns)
{
    // Most lines of a map come many at a time, across the blocks; the lines
    // with a "[" or the fragment's first bytes one by one.
    std::string map;
    Lines expected;
    for (int i = 0; i < 300; ++i) {
        const std::string line = i % 10 == 0   ? "[POI]"
                                 : i % 10 == 9 ? "[END]"
                                 : i % 10 == 5 ? "Nas=" + std::to_string(i)
                                               : "Data0=(" + std::to_string(i) + ",2)";
        map += line + "\r\n";
        expected.push_back(line);
    }
    // The least number of lines that come in runs; a line that crosses a
    // block is read by itself, and lines of 15 bytes cross most blocks of 16.
    const std::pair<std::size_t, std::size_t> least[] = {{16, 0}, {32, 100}, {64, 150}, {4096, 210}};
    for (const auto& [blockSize, leastInRuns] : least) {
        std::size_t runLines = 0;
        EXPECT_EQ(ReadInRuns(map, blockSize, 1 << 20, "Nas=", &runLines), expected) << "block " << blockSize;
        EXPECT_GE(runLines, leastInRuns) << "block " << blockSize;
        EXPECT_LE(runLines, 210u) << "only the plain lines, block " << blockSize;
    }
}

TEST(HeldLines, EveryLineComesBackAsHeldFromMemoryAndFromTheScratchFile)
{
    // Empty lines, leading blanks and lone CRs as well: the held form is read
    // back one way, whether the lines stayed in memory or spilled.
    const Lines lines = {"", " \tx", "a\rb", "; Nas=1", "\r", std::string(300, 'q'), "", "last "};
    for (std::size_t limit : {1, 2, 7, 64, 1 << 20}) {
        TMemoryFiles files;
        THeldLines held(files, limit);
        for (int round = 0; round < 2; ++round) {
            for (const std::string& line : lines)
                held.Add(line);
            Lines back;
            held.TakeEach([&](std::string_view line) { back.emplace_back(line); });
            EXPECT_EQ(back, lines) << "limit " << limit << ", round " << round;
            EXPECT_TRUE(held.Empty());
        }
        EXPECT_EQ(files.ScratchFilesMade, limit < 300 ? 1 : 0) << "limit " << limit;
    }
}

TEST(CrLfLines, LinesComeBackWhereverTheBlocksAreCut)
{
    const std::string text = std::string("a\r\n\r\n  b\r\nc\rd\r\n\0\r\n", 18) + std::string(40, 'e') + "\r\n";
    const Lines expected = {"a", "", "  b", "c\rd", std::string(1, '\0'), std::string(40, 'e')};
    for (std::size_t cut = 1; cut <= text.size(); ++cut) {
        TCrLfLines reader;
        Lines back;
        for (std::size_t at = 0; at < text.size(); at += cut)
            reader.Feed(std::string_view(text).substr(at, cut), [&](std::string_view line) { back.emplace_back(line); });
        EXPECT_EQ(back, expected) << "blocks of " << cut;
        EXPECT_FALSE(reader.InLine());
    }
}

TEST(LineReader, MissingFileIsFileNotFound)
{
    TMemoryFiles files;
    try {
        TLineReader reader(files, "missing.mp");
        FAIL() << "opened a missing file";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Cause(), EInOutError::TCause::FileNotFound);
        EXPECT_STREQ(error.what(), "File not found");
    }
}

TEST(LineWriter, EveryLineEndsInCrLfAndNothingElseChanges)
{
    for (std::size_t bufferSize : {2, 3, 16, 4096}) {
        TMemoryFiles files;
        TLineWriter writer(files, "out", NoSource(), bufferSize);
        writer.WriteLine("Label=\xcc\xee");
        writer.WriteLine(std::string("a\0b ", 4));
        writer.WriteLine("");
        writer.WriteLine(std::string(100, 'q'));
        writer.WriteLines("x\r\ny\r\n");
        EXPECT_EQ(files.Files.count("out"), 0u) << "nothing is in place before Close";
        writer.Close();
        EXPECT_EQ(files.Files.at("out"), "Label=\xcc\xee\r\n" + std::string("a\0b \r\n", 6) + "\r\n" +
                                             std::string(100, 'q') + "\r\nx\r\ny\r\n")
            << "buffer " << bufferSize;
    }
}

TEST(LineWriter, DestroyedWithoutCloseLeavesTheNameAsItWas)
{
    TMemoryFiles files;
    files.Files["out"] = "before";
    {
        TLineWriter writer(files, "out", NoSource(), 4);
        writer.WriteLine("a long line that goes past the buffer");
    }
    EXPECT_EQ(files.Files.at("out"), "before");
    EXPECT_EQ(files.OpenNow, 0);
}

TEST(InOutError, MessagesByCause)
{
    using TCause = EInOutError::TCause;
    struct TCase {
        TCause Cause;
        int Code;
        std::string Message;
    };
    // The named causes keep their message whatever the system's number.
    for (const TCase& c : {TCase{TCause::FileNotFound, 2, "File not found"},
                           TCase{TCause::InvalidFilename, 20, "Invalid filename"},
                           TCase{TCause::TooManyOpenFiles, 24, "Too many open files"},
                           TCase{TCause::AccessDenied, 13, "File access denied"},
                           TCase{TCause::OutputIsInput, 0, "The output would replace the input"},
                           TCase{TCause::Other, 5, "I/O error 5"}, TCase{TCause::Other, 32, "I/O error 32"},
                           TCase{TCause::Other, 28, "I/O error 28"}}) {
        const EInOutError error(c.Cause, c.Code, "map.mp");
        EXPECT_EQ(error.Cause(), c.Cause);
        EXPECT_EQ(error.Code(), c.Code);
        EXPECT_EQ(error.what(), c.Message);
        EXPECT_EQ(error.Path(), "map.mp");
    }
}

TEST(InOutError, TextFaultsNameTheirLine)
{
    const EInOutError ctrlZ = EInOutError::AtLine(TCause::CtrlZBeforeTheEnd, 4, "z.mp");
    EXPECT_EQ(ctrlZ.Line(), 4u);
    EXPECT_EQ(ctrlZ.Path(), "z.mp");
    EXPECT_EQ(WithFullStop(ctrlZ.what()),
              "Byte 26 (Ctrl-Z) at line 4 would end the map before its end: delete that byte, or check that this is "
              "a map.");
    const EInOutError cr = EInOutError::AtLine(TCause::LoneCr, 6000000000, "a.mp");
    EXPECT_EQ(WithFullStop(cr.what()), "A CR alone at line 6000000000 would join two lines: end the map's lines with CR LF.");
    EXPECT_EQ(EInOutError(TCause::FileNotFound, 2).Line(), 0u);
}

TEST(InOutError, FullStopAddedOnlyAfterBytesAboveTheDot)
{
    EXPECT_EQ(WithFullStop("File not found"), "File not found.");
    EXPECT_EQ(WithFullStop("I/O error 21"), "I/O error 21.");
    EXPECT_EQ(WithFullStop("Done."), "Done.");
    EXPECT_EQ(WithFullStop("Why!"), "Why!");  // "!" sorts before "."
    EXPECT_EQ(WithFullStop("a/"), "a/.");      // "/" sorts after "."
    EXPECT_EQ(WithFullStop("\xd0\xe0"), "\xd0\xe0.");
    EXPECT_EQ(WithFullStop(""), "");
}

}  // namespace
}  // namespace mpremark::test
