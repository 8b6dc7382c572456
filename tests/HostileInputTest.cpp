// Hostile input through the mpremark program: random bytes, 100 MiB without
// a line end, a line of 100 MiB, a million empty objects, headers and end
// lines far out of balance. Each goes through comment-out, uncomment, and
// comment-out then uncomment, with the properties of fuzz/MapProperties.h
// holding on every output and the program's peak memory bounded: 16 MiB,
// plus three times the longest line, which the reader holds whole.
//
// Also: the property checks themselves, on outputs right and wrong, and the
// inputs the fuzzers once found failing (tests/data/regressions/).
//
// The peak memory is the ru_maxrss of the program's process. A child keeps
// the peak of the process it was forked from, so the program is started by
// a fresh copy of this test program (run as "--peak-memory-of", see main),
// small, which reports the program's exit status and peak.

#include "FuzzChecks.h"
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mpremark::test {
namespace {

// The fragment Nas= with the default kinds (point objects only).
const TScanSettings NasDefaults = [] {
    TScanSettings settings;
    settings.Fragments = {"Nas="};
    return settings;
}();

using namespace mpremark::check;

const std::string Program = MPREMARK_PROGRAM;

// Under AddressSanitizer the program's memory is mostly the sanitizer's:
// the bound is not checked there, the properties are.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

constexpr long MiB = 1024 * 1024;

struct TMeasuredRun {
    int Status = -1;
    std::string Errors;
    long PeakKiB = 0;
};

TMeasuredRun RunMeasured(const std::vector<std::string>& programArguments, const TTempFolder& maps,
                         const TTempFolder& temp, const TTempFolder& io)
{
    static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> arguments = {"--peak-memory-of", maps.Path().string(), Program};
    arguments.insert(arguments.end(), programArguments.begin(), programArguments.end());
    TLaunch launch;
    launch.Program = self;
    launch.Arguments = arguments;
    launch.Output = io / "report";
    launch.Errors = io / "errors";
    launch.TempFolder = temp.Path().string();
    Finish(Start(launch));
    TMeasuredRun run;
    run.Errors = ReadFile(launch.Errors);
    if (std::sscanf(ReadFile(launch.Output).c_str(), "%d %ld", &run.Status, &run.PeakKiB) != 2)
        run.Errors += "(no report from the measuring process)";
    return run;
}

// Writes size bytes made by next(buffer, want) in pieces.
void WriteGenerated(const std::string& path, const std::function<void(std::string&)>& next)
{
    std::ofstream stream(path, std::ios::binary);
    std::string piece;
    for (;;) {
        piece.clear();
        next(piece);
        if (piece.empty())
            break;
        stream.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
}

struct THostileCase {
    const char* Name;
    std::function<void(const std::string& path)> Write;
    std::string Fragment;
    std::string Skip;  // the --skip list
    long LongestLine;  // bytes the reader holds whole, beyond its blocks
};

void PrintTo(const THostileCase& c, std::ostream* out)
{
    *out << c.Name;
}

std::vector<THostileCase> HostileCases()
{
    return {
        {"RandomBytes",
         [](const std::string& path) {
             // Uniform bytes: a byte 26 or a CR alone soon fails the file.
             std::mt19937_64 random(1);
             long left = 16 * MiB;
             WriteGenerated(path, [&](std::string& piece) {
                 for (; left > 0 && piece.size() < 65536; left -= 8) {
                     const std::uint64_t word = random();
                     piece.append(reinterpret_cast<const char*>(&word), 8);
                 }
             });
         },
         "a", "", 0},
        {"RandomBytesWithTagsAndNo26OrCr",
         [](const std::string& path) {
             // Bytes but 26 and CR (which would fail the file), with tags,
             // fragments, comment marks and line ends strewn among them, so
             // that objects of every kind open and close.
             const std::vector<std::string> pieces = {"[POI]", "[POLYLINE]", "[POLYGON]", "[END]", "Nas=", "; ",
                                                      ";",     "\r\n",       "\n",        "\r\n",  " ",    "\t"};
             std::mt19937 random(2);
             long left = 16 * MiB;
             WriteGenerated(path, [&](std::string& piece) {
                 while (left > 0 && piece.size() < 65536) {
                     const unsigned pick = random() % 64;
                     const std::size_t before = piece.size();
                     const unsigned byte = random() % 256;
                     if (pick < pieces.size())
                         piece += pieces[pick];
                     else
                         piece += static_cast<char>(byte == 26 ? 25 : byte == 13 ? 12 : byte);
                     left -= static_cast<long>(piece.size() - before);
                 }
             });
         },
         "Nas=", "", 0},
        {"HundredMiBWithoutALineEnd",
         [](const std::string& path) {
             std::string block = "Nas=";
             std::mt19937 random(3);
             while (block.size() < MiB)
                 block += static_cast<char>(33 + random() % 94);
             int blocks = 100;
             WriteGenerated(path, [&](std::string& piece) {
                 if (blocks-- > 0)
                     piece = block;
             });
         },
         "Nas=", "", 100 * MiB},
        {"LineOfHundredMiBInAnObject",
         [](const std::string& path) {
             std::string block;
             std::mt19937 random(4);
             while (block.size() < MiB)
                 block += static_cast<char>(33 + random() % 94);
             int blocks = 100;
             WriteGenerated(path, [&](std::string& piece) {
                 if (blocks == 100)
                     piece = "[IMG ID]\r\nName=Long\r\n[END-IMG ID]\r\n[POI]\r\nType=0x2f\r\nNas=";
                 if (blocks-- > 0)
                     piece += block;
                 else if (blocks == -1)
                     piece = "\r\nLabel=x\r\nNas=2\r\n[END]\r\n[POLYLINE]\r\nNas=3\r\n[END]\r\n";
             });
         },
         "Nas=", "", 100 * MiB},
        {"MillionEmptyObjects",
         [](const std::string& path) {
             // Of every kind; each point object after a commented match, for
             // uncomment to move into it.
             int objects = 0;
             WriteGenerated(path, [&](std::string& piece) {
                 for (; objects < 1000000 && piece.size() < 65536; ++objects) {
                     if (objects % 3 == 0)
                         piece += "; Nas=" + std::to_string(objects) + "\r\n[POI]\r\n[END]\r\n";
                     else
                         piece += objects % 3 == 1 ? "[POLYLINE]\r\n[END]\r\n" : "[POLYGON]\r\n[END]\r\n";
                 }
             });
         },
         "Nas=", "", 0},
        {"HalfAMillionHeadersThenTheirEndLines",
         [](const std::string& path) {
             // One object from the first header to the first end line: every
             // line of it held, the matches apart.
             int lines = 0;
             WriteGenerated(path, [&](std::string& piece) {
                 for (; lines < 1000000 && piece.size() < 65536; ++lines)
                     piece += lines < 500000 ? "[POI]\r\nNas=" + std::to_string(lines) + "\r\n" : "[END]\r\n";
             });
         },
         "Nas=", "", 0},
        {"EndLinesThenAMillionCommentsBeforeOneOpenObject",
         [](const std::string& path) {
             // Uncomment holds every comment until the header, then puts all
             // of them right after it, and the input ends inside the object.
             int lines = 0;
             WriteGenerated(path, [&](std::string& piece) {
                 for (; lines < 1300001 && piece.size() < 65536; ++lines) {
                     if (lines < 300000)
                         piece += "[END]\r\n";
                     else if (lines < 1300000)
                         piece += "; Nas=" + std::to_string(lines) + "\r\n";
                     else
                         piece += "[POI]\r\nLabel=open\r\n";
                 }
             });
         },
         "Nas=", "", 0},
    };
}

std::string CheckWritten(const std::string& path, const std::function<std::string(const std::vector<std::string_view>&)>& check)
{
    const std::string text = ReadFile(path);
    std::vector<std::string_view> lines;
    std::string failure = SplitWritten(text, lines);
    return failure.empty() ? check(lines) : failure;
}

class HostileInput : public testing::TestWithParam<THostileCase> {};

TEST_P(HostileInput, BothPassesKeepEveryLineInBoundedMemory)
{
    const THostileCase& c = GetParam();
    TTempFolder maps, temp, io;
    c.Write(maps / "map.mp");
    const long boundKiB = (16 * MiB + 3 * c.LongestLine) / 1024;
    // Warnings (a fragment that some maps hold nowhere) left out: standard
    // error is to hold nothing.
    const std::vector<std::string> options = {"-q", "-f", c.Fragment, "--skip=" + c.Skip};
    if (const std::optional<TReadingFault> fault = ReadingFault(ReadFile(maps / "map.mp"))) {
        // Text that reading would lose or join: both passes fail the file,
        // in bounded memory, and make nothing.
        const std::string message =
            "mpremark: map.mp: " + WithFullStop(EInOutError::MessageFor(fault->Cause, 0, fault->Line)) + "\n";
        for (const char* pass : {"comment", "uncomment"}) {
            std::vector<std::string> arguments = {pass};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.push_back("map.mp");
            const TMeasuredRun run = RunMeasured(arguments, maps, temp, io);
            EXPECT_EQ(run.Status, 1) << pass;
            EXPECT_EQ(run.Errors, message) << pass;
            std::printf("[ peak     ] %s %s (fails): %.1f MiB\n", c.Name, pass, run.PeakKiB / 1024.0);
            if (!Sanitized) {
                EXPECT_LE(run.PeakKiB, boundKiB) << pass << ": peak memory";
            }
        }
        EXPECT_EQ(maps.Names(), (std::set<std::string>{"map.mp"}));
        EXPECT_TRUE(temp.Names().empty()) << "a spill file was left in TMPDIR";
        return;
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"comment", {"map.mp"}},
        {"uncomment", {"-o", "uncommented.mp", "map.mp"}},
        {"round trip", {"-o", "back.mp", "map.mp_out.mp"}},
    };
    for (const auto& [name, files] : runs) {
        std::vector<std::string> arguments = {name == "comment" ? "comment" : "uncomment"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), files.begin(), files.end());
        const TMeasuredRun run = RunMeasured(arguments, maps, temp, io);
        EXPECT_EQ(run.Status, 0) << name;
        EXPECT_EQ(run.Errors, "") << name;
        std::printf("[ peak     ] %s %s: %.1f MiB\n", c.Name, name.c_str(), run.PeakKiB / 1024.0);
        RecordProperty(name + " peak KiB", std::to_string(run.PeakKiB));
        if (!Sanitized) {
            EXPECT_LE(run.PeakKiB, boundKiB) << name << ": peak memory";
        }
    }
    EXPECT_EQ(maps.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp", "uncommented.mp", "back.mp"}));
    EXPECT_TRUE(temp.Names().empty()) << "a spill file was left in TMPDIR";

    TScanSettings kinds;
    kinds.Fragments = {c.Fragment};
    kinds.Skip = {};
    const TLines input = ReadMapLines(ReadFile(maps / "map.mp"));
    EXPECT_EQ(CheckWritten(maps / "map.mp_out.mp", [&](const auto& lines) { return CheckCommentOut(input, lines); }),
              "");
    EXPECT_EQ(
        CheckWritten(maps / "uncommented.mp", [&](const auto& lines) { return CheckUncomment(input, lines); }), "");
    if (RoundTripApplies(input, kinds)) {
        EXPECT_EQ(
            CheckWritten(maps / "back.mp", [&](const auto& lines) { return CheckRoundTrip(input, kinds, lines); }),
            "");
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInput, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<THostileCase>& info) { return info.param.Name; });

// The checks the fuzzers and the tests above stand on: right outputs pass,
// an output that loses, adds, doubles or changes a line does not.
TEST(PropertyChecks, PassRightOutputsAndCatchWrongOnes)
{
    struct TCase {
        const char* Name;
        char Check;  // 'c' comment-out, 'u' uncomment, 'r' round trip
        std::string Input, Output;
        bool Holds;
    };
    const std::string object = "[POI]\r\nNas=1\r\nLabel=a\r\n[END]\r\n";
    const std::string labelFirst = "[POI]\r\nLabel=a\r\nNas=1\r\n[END]\r\n";
    const std::vector<TCase> cases = {
        {"CommentedAndMoved", 'c', object, "; Nas=1\r\n[POI]\r\nLabel=a\r\n[END]\r\n", true},
        {"NothingMoved", 'c', object, object, true},
        {"LineLost", 'c', object, "[POI]\r\nLabel=a\r\n[END]\r\n", false},
        {"LineTwice", 'c', object, "; Nas=1\r\n[POI]\r\nNas=1\r\nLabel=a\r\n[END]\r\n", false},
        {"ByteChanged", 'c', object, "; Nas=2\r\n[POI]\r\nLabel=a\r\n[END]\r\n", false},
        {"OtherCommentMark", 'c', object, ";Nas=1\r\n[POI]\r\nLabel=a\r\n[END]\r\n", false},
        {"LastLineWithoutCrLf", 'c', object, "[POI]\r\nNas=1\r\nLabel=a\r\n[END]", false},
        {"LfAlone", 'c', object, "[POI]\n\r\nNas=1\r\nLabel=a\r\n[END]\r\n", false},
        {"CrInALine", 'c', object, "[POI]\r\nNas=1\rx\r\nLabel=a\r\n[END]\r\n", false},
        {"Byte26InALine", 'c', object, "[POI]\r\nNas=1\x1a\r\nLabel=a\r\n[END]\r\n", false},
        {"CommentOfACommentPairedRight", 'c', "; X\r\nX\r\n", "; X\r\n; ; X\r\n", true},
        {"BothReadAsCommented", 'c', "; X\r\nX\r\n", "; ; X\r\n; X\r\n", true},
        {"CommentOfACommentTwice", 'c', "; X\r\nX\r\n", "; ; X\r\n; ; X\r\n", false},
        {"MarkAndOneSpaceTaken", 'u', ";A\r\n; B\r\n;  C\r\n", "A\r\nB\r\n C\r\n", true},
        {"TwoSpacesTaken", 'u', ";  C\r\n", "C\r\n", false},
        {"UncommentedLineTwice", 'u', "; B\r\n[END]\r\n", "B\r\n; B\r\n[END]\r\n", false},
        {"MarkTakenFromNoComment", 'u', "B\r\n", "\r\n", false},
        {"RestoredFirst", 'r', labelFirst, object, true},
        {"RestoredInPlace", 'r', labelFirst, labelFirst, false},
        {"RestoredBeforeTheHeader", 'r', labelFirst, "Nas=1\r\n[POI]\r\nLabel=a\r\n[END]\r\n", false},
        {"RestoredAfterTheEnd", 'r', labelFirst, "[POI]\r\nLabel=a\r\n[END]\r\nNas=1\r\n", false},
    };
    for (const TCase& c : cases) {
        std::vector<std::string_view> lines;
        std::string failure = SplitWritten(c.Output, lines);
        const TLines input = ReadMapLines(c.Input);
        if (failure.empty())
            failure = c.Check == 'c'   ? CheckCommentOut(input, lines)
                      : c.Check == 'u' ? CheckUncomment(input, lines)
                                       : CheckRoundTrip(input, NasDefaults, lines);
        EXPECT_EQ(failure.empty(), c.Holds) << c.Name << ": " << failure;
    }
}

// The inputs kept in tests/data/regressions/, each through the checks of
// all three fuzz targets: every input a target once failed on (kept by
// fuzz/run-fuzzers.sh as <target>-<kind>-<hash>), and two inputs that
// together catch nine faults seeded in copies of the line files and the
// passes while the checks were built (seeded-fault-<hash>).
TEST(FuzzRegressions, KeptInputsHoldTheProperties)
{
    const std::filesystem::path folder = MPREMARK_REGRESSIONS;
    int inputs = 0;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const std::string bytes = ReadFile(entry.path().string());
            TFuzzInput input;
            if (!ParseFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), input))
                continue;  // too short to be run: the targets skip it too
            ++inputs;
            EXPECT_EQ(CheckLineFiles(input), "") << name;
            EXPECT_EQ(CheckPass(TPass::CommentOut, input), "") << name;
            EXPECT_EQ(CheckPass(TPass::Uncomment, input), "") << name;
        }
    EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

}  // namespace
}  // namespace mpremark::test

namespace {

// Run as "--peak-memory-of FOLDER PROGRAM ARGUMENTS...": runs the program in
// FOLDER with its standard output joined to standard error, and prints its
// exit status (128 + the signal if one ended it) and its peak memory in KiB.
int ReportPeakMemory(char** argv)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(argv[0]) != 0 || ::dup2(2, 1) < 0)
            ::_exit(126);
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return 1;
    std::printf("%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::string(argv[1]) == "--peak-memory-of")
        return ReportPeakMemory(argv + 2);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
