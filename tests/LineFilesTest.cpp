// The byte rules of the line files: what TLineReader returns for given bytes,
// whatever the size of its blocks and of the reads under it, and what
// TLineWriter writes.

#include "LineReader.h"
#include "LineWriter.h"
#include "MemoryFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace mpremark::test {
namespace {

using Lines = std::vector<std::string>;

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
    while (!reader.AtEnd())
        lines.emplace_back(reader.ReadNextLine());
    EXPECT_TRUE(reader.AtEnd()) << "the end stays the end";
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
        {"LoneCrInsideDropped", "La\rbel=x\r\n", {"Label=x"}},
        {"CrsBeforeLf", "a\r\r\r\nb", {"a", "b"}},
        {"CrOnlyIsNoLineEnd", "a\rb\rc\n", {"abc"}},
        {"LastLineWithoutEnd", "A\r\nB", {"A", "B"}},
        {"ControlBytesLeadingDropped", Bytes({1, 2, 0, 31, 'x', 0, 'y', '\n'}), {Bytes({'x', 0, 'y'})}},
        {"HighBytesKept", "Label=\xcc\xee\xf1\xea\xe2\xe0\r\n\xff\x80\r\n", {"Label=\xcc\xee\xf1\xea\xe2\xe0", "\xff\x80"}},
        {"CtrlZAtLineStartEndsInput", "A\r\n\x1a" "B\r\nC\r\n", {"A"}},
        {"CtrlZAfterBlanksEndsInput", "A\r\n  \t\x1a\r\nB\r\n", {"A"}},
        {"CtrlZInsideCutsLineAndSkipsRest", "Ab\x1a" "cd\r\nE\r\n", {"Ab", "E"}},
        {"CtrlZInsideLastLine", "Ab\x1a" "cd", {"Ab"}},
        {"SecondCtrlZInSkippedRestEndsInput", "Ab\x1a" "c\x1a" "d\r\nE\r\n", {"Ab"}},
        {"CrBeforeCtrlZDropped", "A\rb\x1a\r\nC\n", {"Ab", "C"}},
        {"LongLine", "x\r\n" + LongLine + "\r\ny", {"x", LongLine, "y"}},
        {"LongLineNoEnd", LongLine, {LongLine}},
    };
}

void PrintTo(const TReadCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ReadLines : public testing::TestWithParam<TReadCase> {};

TEST_P(ReadLines, WhateverTheBlockAndReadSizes)
{
    const TReadCase& c = GetParam();
    for (std::size_t blockSize : {1, 2, 3, 7, 64, 4096, 256 * 1024}) {
        for (std::size_t chunk : {1, 5, 1 << 20}) {
            if (c.Bytes.size() > 10000 && (blockSize < 64 || chunk < 64))
                continue;  // the long line at tiny sizes only costs time
            EXPECT_EQ(ReadAll(c.Bytes, blockSize, chunk), c.Expected)
                << "block " << blockSize << ", read chunk " << chunk;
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
    // and reading goes on at the next line.
    for (std::size_t blockSize = 1; blockSize <= 12; ++blockSize)
        EXPECT_EQ(ReadAll("first\r\nab\x1a" "cdef\r\nlast\r\n", blockSize, 3),
                  (Lines{"first", "ab", "last"}))
            << "block " << blockSize;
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
                           TCase{TCause::OutputIsInput, 0, "the output would replace the input"},
                           TCase{TCause::Other, 5, "I/O error 5"}, TCase{TCause::Other, 32, "I/O error 32"},
                           TCase{TCause::Other, 28, "I/O error 28"}}) {
        const EInOutError error(c.Cause, c.Code, "map.mp");
        EXPECT_EQ(error.Cause(), c.Cause);
        EXPECT_EQ(error.Code(), c.Code);
        EXPECT_EQ(error.what(), c.Message);
        EXPECT_EQ(error.Path(), "map.mp");
    }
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
