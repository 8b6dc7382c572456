// The code page a map declares: the line that says it, read from the map's
// first bytes without disturbing the lines read after, and the real maps of
// the corpus against the code pages their list gives.

#include "MapCodePage.h"
#include "MemoryFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace mpremark::test {
namespace {

constexpr int Undecided = -1;

struct THeadCase {
    const char* Name;
    std::string Head;
    int Whole;  // the code page when head is the whole map
    int Part;   // when more of the map may follow; Undecided: cannot tell yet
};

void PrintTo(const THeadCase& c, std::ostream* out)
{
    *out << c.Name;
}

std::vector<THeadCase> HeadCases()
{
    const std::string longComment = "; " + std::string(9000, 'x') + "\r\n";
    const std::string shortComment = "; " + std::string(8000, 'x') + "\r\n";
    // A line that the limit cuts: its value would be read wrong.
    const std::string toTheLimit = "; " + std::string(CodePageSearchLimit - 2 - 2 - 11, 'x') + "\r\n";
    return {
        {"InImgId", "[IMG ID]\r\nID=1\r\nCodePage=1251\r\n[END-IMG ID]\r\n", 1251, 1251},
        {"CapitalP", "Codepage=1252\r\n", 1252, 1252},
        {"Capitals", "CODEPAGE=1250\r\n", 1250, 1250},
        {"LfLineEnds", "[IMG ID]\nCodePage=866\n", 866, 866},
        {"Blanks", "  \tCodePage \t= 1257 \t\r\n", 1257, 1257},
        {"Utf8", "CodePage=65001\r\n", 65001, 65001},
        {"Koi8r", "CodePage=20866\r\n", 20866, 20866},
        {"LeadingZeros", "CodePage=01251\r\n", 1251, 1251},
        {"LastLineWithoutLf", "[IMG ID]\r\nCodePage=1251", 1251, Undecided},
        {"LastLineEndsInCr", "CodePage=1253\r", 1253, Undecided},
        {"Zero", "CodePage=0\r\nCodePage=1251\r\n", 0, 0},
        {"UnknownNumber", "CodePage=4711\r\n", 0, 0},
        {"Utf16IsNotKnown", "CodePage=1200\r\n", 0, 0},
        {"HugeNumber", "CodePage=125100000000000001251\r\n", 0, 0},
        {"NoNumber", "CodePage=cp1251\r\n", 0, 0},
        {"Empty", "CodePage=\r\n", 0, 0},
        {"FirstLineDecides", "CodePage=1251\r\nCodePage=1252\r\n", 1251, 1251},
        {"OtherKeysPassed", "CodePageX=1250\r\nName=CodePage=1251\r\nCodepage=1252\r\n", 1252, 1252},
        {"CommentIgnored", "; CodePage=1251\r\n", 0, Undecided},
        {"ObjectEndsTheSearch", "[POI]\r\nCodePage=1251\r\n", 0, 0},
        {"OldNameEndsTheSearch", "[RGN10]\r\nCodePage=1251\r\n", 0, 0},
        {"HeaderInAnyCaseWithBlanks", "  [poi] \t\r\nCodePage=1251\r\n", 0, 0},
        // Only a header ends it: a tag after the start of a line, in a
        // comment, with a note after it, or an end line, does not.
        {"TagInAComment", "; Do not add [POI], [POLYLINE], or [POLYGON] sections\r\nCodePage=1251\r\n", 1251,
         1251},
        {"HeaderWithANote", "[POI] ; note\r\nCodePage=1251\r\n", 1251, 1251},
        {"EndLine", "[END]\r\nCodePage=1251\r\n", 1251, 1251},
        {"OtherSectionsGoOn", "[END-IMG ID]\r\n[Countries]\r\nCodePage=1251\r\n[POLYLINE]\r\n", 1251, 1251},
        {"NoCodePageLine", "[IMG ID]\r\nID=1\r\n[END-IMG ID]\r\n", 0, Undecided},
        {"Nothing", "", 0, Undecided},
        {"CtrlZEndsTheMap", "ID=1\r\n\x1a" "CodePage=1251\r\n", 0, 0},
        {"CtrlZInALine", "ID=1\x1a" "CodePage=1251\r\n", 0, 0},
        {"LongHeaderInTheLimit", shortComment + "CodePage=1251\r\n", 1251, 1251},
        {"PastTheLimit", longComment + "CodePage=1251\r\n", 0, 0},
        {"CutByTheLimit", toTheLimit + "CodePage=1251\r\n", 0, 0},
    };
}

class DeclaredCodePageOfHead : public testing::TestWithParam<THeadCase> {};

TEST_P(DeclaredCodePageOfHead, WholeMapOrItsStart)
{
    const THeadCase& c = GetParam();
    EXPECT_EQ(DeclaredCodePage(c.Head, true), std::optional<int>(c.Whole));
    const std::optional<int> part = DeclaredCodePage(c.Head, false);
    EXPECT_EQ(part.value_or(Undecided), c.Part);
}

INSTANTIATE_TEST_SUITE_P(Heads, DeclaredCodePageOfHead, testing::ValuesIn(HeadCases()),
                         [](const testing::TestParamInfo<THeadCase>& info) { return info.param.Name; });

TEST(DeclaredCodePage, TheLimitCutsExactlyThere)
{
    // A code page line that ends just at the limit counts; one byte further
    // and it is cut.
    const std::string line = "CodePage=1251\n";
    const std::string fits = std::string(CodePageSearchLimit - line.size() - 1, 'x') + "\n" + line;
    EXPECT_EQ(DeclaredCodePage(fits + "[POI]\n", true), 1251);
    EXPECT_EQ(DeclaredCodePage("x" + fits + "[POI]\n", true), 0);
}

// Reads the code page through a line reader, then the lines: they must be
// the map's lines as a reader that never looked ahead gives them.
int ReadThenCheckLines(const std::string& map, std::size_t blockSize, std::size_t readChunk)
{
    TMemoryFiles files;
    files.ReadChunk = readChunk;
    files.Files["map.mp"] = map;
    auto readLines = [](TLineReader& reader) {
        std::vector<std::string> lines;
        while (!reader.AtEnd())
            lines.emplace_back(reader.ReadNextLine());
        return lines;
    };
    TLineReader plain(files, "map.mp");
    const std::vector<std::string> expected = readLines(plain);
    TLineReader reader(files, "map.mp", blockSize);
    const int codePage = ReadDeclaredCodePage(reader);
    EXPECT_EQ(readLines(reader), expected) << "block " << blockSize << ", read chunk " << readChunk;
    return codePage;
}

TEST(ReadDeclaredCodePage, LeavesTheLinesUnread)
{
    const std::string longComment = "; " + std::string(20000, 'x') + "\r\n";
    const std::vector<std::pair<std::string, int>> maps = {
        {"[IMG ID]\r\nCodePage=1251\r\n[END-IMG ID]\r\n[POI]\r\nLabel=\xca\xe0\r\n[END]\r\n", 1251},
        {"  \r\n\r\n Codepage=1252\r\n[POI]\r\n[END]\r\n", 1252},
        {"[POI]\r\nCodePage=1251\r\n[END]\r\n", 0},
        {"CodePage=1250", 1250},
        {"", 0},
        {longComment + "CodePage=1251\r\n[POI]\r\n[END]\r\n", 0},
    };
    for (const auto& [map, codePage] : maps)
        for (std::size_t blockSize : {1, 3, 64, 256 * 1024})
            for (std::size_t chunk : {1, 5, 4096})
                EXPECT_EQ(ReadThenCheckLines(map, blockSize, chunk), codePage)
                    << "block " << blockSize << ", read chunk " << chunk;
}

// A map that comes through a pipe, of which only the start has come yet.
class TStartOfAPipe : public TInputFile {
public:
    explicit TStartOfAPipe(std::string start) : Start_(std::move(start)) {}
    std::size_t Read(char* buffer, std::size_t size) override
    {
        if (Pos_ == Start_.size()) {
            ADD_FAILURE() << "read on past what has come: it would wait for the rest of the map";
            return 0;
        }
        const std::size_t n = std::min<std::size_t>({size, 4, Start_.size() - Pos_});
        Start_.copy(buffer, n, Pos_);
        Pos_ += n;
        return n;
    }

private:
    std::string Start_;
    std::size_t Pos_ = 0;
};

TEST(ReadDeclaredCodePage, WaitsForNoMoreThanTheFirstObjectOrTheCodePage)
{
    for (const auto& [start, codePage] : std::vector<std::pair<std::string, int>>{
             {"[IMG ID]\r\nCodePage=1251\r\n", 1251}, {"ID=1\r\n[POI]\r\n", 0}, {"[POI]\r\nNas=1\r\n", 0}}) {
        TStartOfAPipe pipe(start);
        TLineReader reader(pipe);
        EXPECT_EQ(ReadDeclaredCodePage(reader), codePage) << start;
    }
}

// The corpus lists each map's "CodePage" line as written, "—" for none.
TEST(ReadDeclaredCodePage, TheMapsOfTheCorpus)
{
    const std::string corpus = MPREMARK_CORPUS;
    std::ifstream list(corpus + "/SOURCES.md");
    if (!list)
        GTEST_SKIP() << "no corpus at " << corpus;
    // The cells of a table row, without their blanks.
    auto cellsOf = [](const std::string& row) {
        std::vector<std::string> cells;
        std::stringstream stream(row);
        for (std::string cell; std::getline(stream, cell, '|');) {
            const std::size_t first = cell.find_first_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') + 1 - first));
        }
        return cells;
    };
    std::size_t column = 0;  // of "CodePage", once the table's head is read
    int maps = 0;
    for (std::string row; std::getline(list, row);) {
        const std::vector<std::string> cells = cellsOf(row);
        if (cells.size() < 3)
            continue;
        if (column == 0) {
            if (cells[1] == "file")
                column = std::find(cells.begin(), cells.end(), "CodePage") - cells.begin();
            continue;
        }
        if (cells.size() <= column || cells[1].size() < 4 || cells[1].compare(cells[1].size() - 3, 3, ".mp") != 0)
            continue;
        const std::string& declared = cells[column];
        const std::size_t equals = declared.find('=');
        const int expected = equals == std::string::npos ? 0 : std::stoi(declared.substr(equals + 1));
        TLineReader reader(SystemFiles(), corpus + "/" + cells[1]);
        EXPECT_EQ(ReadDeclaredCodePage(reader), expected) << cells[1] << ": " << declared;
        ++maps;
    }
    EXPECT_GT(maps, 0) << "no map found in the corpus list";
}

}  // namespace
}  // namespace mpremark::test
