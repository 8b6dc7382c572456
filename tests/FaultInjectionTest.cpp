// Faults injected into a pass, and what it leaves behind: the right error,
// the input unchanged, an earlier output intact, no partial or temporary
// file anywhere, every file closed, the right exit status.
//
// In memory, every read, rewind and clear of the files fails in turn (the
// writes, the commit and the scratch file that cannot be made are in
// PassFailureTest.cpp). Then the mpremark program itself against real
// faults: a full disk (a file size limit) while writing the output and the
// spill file, an input that cannot be read, an output folder that does not
// exist or cannot be written, an output name that is a folder or a link to
// the input, a full standard output, and passes on different files of one
// folder at the same time. (Runs ended by signals are in OutputSafetyTest.cpp.)

#include "FaultyFiles.h"
#include "ProgramRun.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mpremark::test {
namespace {


const std::string Program = MPREMARK_PROGRAM;

// A few objects with work for both passes: commented matches before and in
// objects, matches to comment out, a span without a scanned header.
const std::string SmallMap = CrLf({"[IMG ID]", "Name=Test", "[END-IMG ID]", "; Nas=0", "; cafe", "[POI]",
                                   "Label=Cafe", "Nas=1200", "; Nas=1201", "Data0=(50.45,30.52)", "[END]",
                                   "[POLYLINE]", "Nas=7", "; Nas=8", "[END]", "; Nas=9", "[POI]", "Type=0x2f",
                                   "Nas=800", "[END]", "; Nas=10", "; tail"});

// At least size bytes of lines that the pass holds back, with matches among
// them: for comment-out one object with its matches (commented ones are
// commented again), for uncomment commented matches and other lines before
// the header they wait for. Past the passes' hold limit of 2 MiB they go to
// the spill file in one write of over 1 MiB, while the output has taken a few
// hundred bytes at most: with a file size limit of 1 MiB, the spill file is
// the one that fails (as strace shows: EFBIG on the file in TMPDIR).
std::string BigObject(std::size_t size, TPass pass)
{
    std::string map = "[IMG ID]\r\nName=Big\r\n[END-IMG ID]\r\n";
    if (pass == TPass::CommentOut)
        map += "[POI]\r\n";
    for (int i = 0; map.size() < size; ++i)
        map += "; Nas=" + std::to_string(i) + std::string(60, 'n') + "\r\nType=1\r\n";
    if (pass == TPass::Uncomment)
        map += "[POI]\r\n";
    return map + "[END]\r\n";
}

// ---------------------------------------------------------------------------
// In memory: each read, rewind and clear failing in turn.

class FailingOperation : public testing::TestWithParam<TPass> {};

TEST_P(FailingOperation, EachReadRewindAndClearStopsThePassAndLeavesAllAsItWas)
{
    // Tiny reads and a tiny hold limit: the input is read in many pieces,
    // and both holders of both passes spill, rewind and clear many times.
    const std::string map = SmallMap + SmallMap;
    const std::vector<TOperation> kinds = {TOperation::ReadInput, TOperation::CreateOutput,
                                           TOperation::ReadScratch, TOperation::RewindScratch,
                                           TOperation::ClearScratch};
    auto run = [&](TOperation kind, long failAt, TMemoryFiles& memory, TFaultyFiles& files) {
        memory.ReadChunk = 5;
        memory.Files["map.mp"] = map;
        memory.Files["map.mp_out.mp"] = "earlier output\r\n";
        files.FailKind = kind;
        files.FailAtOfKind = failAt;
        TPassOptions options;
        options.Files = &files;
        options.HoldLimit = 16;
        RunPass(GetParam(), "map.mp", Settings("Nas="), options);
    };

    TMemoryFiles cleanMemory;
    TFaultyFiles clean(cleanMemory);
    run(TOperation::Count, -1, cleanMemory, clean);
    const std::string output = cleanMemory.Files.at("map.mp_out.mp");

    for (TOperation kind : kinds) {
        const long count = clean.DoneOf(kind);
        ASSERT_GT(count, 0) << NameOf(kind) << " never happens: the map does not exercise it";
        for (long failAt = 0; failAt < count; ++failAt) {
            SCOPED_TRACE(std::string(NameOf(kind)) + " number " + std::to_string(failAt + 1) + " of " +
                         std::to_string(count));
            TMemoryFiles memory;
            TFaultyFiles files(memory);
            try {
                run(kind, failAt, memory, files);
                ADD_FAILURE() << "the pass did not fail";
            } catch (const EInOutError& error) {
                const EInOutError injected = InjectedFault(kind);
                EXPECT_EQ(error.Code(), injected.Code());
                EXPECT_STREQ(error.what(), injected.what());
            }
            EXPECT_EQ(memory.OpenNow, 0) << "a file was left open";
            EXPECT_EQ(memory.Files, (std::map<std::string, std::string>{{"map.mp", map},
                                                                         {"map.mp_out.mp", "earlier output\r\n"}}));
        }
    }
    // The same run without a fault gives what a run without the counting does.
    EXPECT_EQ(output, RunOnText(GetParam(), map, Settings("Nas="), 16));
}

INSTANTIATE_TEST_SUITE_P(BothPasses, FailingOperation, testing::Values(TPass::CommentOut, TPass::Uncomment),
                         [](const testing::TestParamInfo<TPass>& info) {
                             return info.param == TPass::CommentOut ? "CommentOut" : "Uncomment";
                         });

// ---------------------------------------------------------------------------
// The program.

// Everything in a folder: each file's bytes, each link's target, each
// folder, by path.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_symlink())
            entries[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "folder";
        else
            entries[name] = ReadFile(entry.path().string());
    }
    return entries;
}

// Makes the test folders usable by nobody, for the runs that drop root.
void OpenToAll(const TTempFolder& folder)
{
    ::chmod(folder.Path().c_str(), 0777);
}

// The program for a run that drops root: a copy in folder (mode 0755),
// which nobody reaches where the build folder lies in a folder closed to
// other users (a clone under /root). Empty, with why filled in, when nobody
// cannot start even the copy.
std::string ProgramForNobody(const TTempFolder& folder, std::string& why)
{
    const std::filesystem::path copy = folder.Path() / "mpremark";
    std::error_code error;
    std::filesystem::copy_file(Program, copy, error);
    if (error) {
        why = "cannot copy " + Program + " to " + copy.string() + ": " + error.message();
        return "";
    }
    if (::chmod(folder.Path().c_str(), 0755) != 0 || ::chmod(copy.c_str(), 0755) != 0) {
        why = "cannot open " + copy.string() + " to other users";
        return "";
    }
    TLaunch probe;
    probe.Program = copy.string();
    probe.Arguments = {"--version"};
    probe.Unprivileged = true;
    // 127: the program was not started.
    if (Finish(Start(probe)) != 127)
        return copy.string();
    why = "user nobody cannot start the program, not even its copy " + copy.string();
    for (std::filesystem::path on = folder.Path(); !on.empty(); on = on.parent_path()) {
        struct stat status {};
        if (::stat(on.c_str(), &status) == 0 && (status.st_mode & S_IXOTH) == 0) {
            why += ": " + on.string() + " is closed to other users (set TMPDIR to a folder all users reach)";
            break;
        }
        if (on == on.root_path())
            break;
    }
    return "";
}

struct TFaultCase {
    const char* Name;
    // Makes the files in the maps folder, and sets what the launch needs;
    // the launch's arguments hold the pass and the fragment by then.
    std::function<void(const TTempFolder& maps, TLaunch& launch)> Prepare;
    std::vector<std::string> Arguments;  // after "comment -f Nas=" or "uncomment -f Nas="
    int Status;
    std::string Errors;
    // Files the run writes, each with the file its expected bytes come from
    // ("" for nothing in the maps folder changes).
    std::map<std::string, std::string> Written;
};

void PrintTo(const TFaultCase& c, std::ostream* out)
{
    *out << c.Name;
}

std::vector<TFaultCase> FaultCases()
{
    auto writeMap = [](const std::string& bytes) {
        return [bytes](const TTempFolder& maps, TLaunch&) {
            WriteFile(maps / "map.mp", bytes);
            WriteFile(maps / "map.mp_out.mp", "earlier output\r\n");
        };
    };
    auto then = [](std::function<void(const TTempFolder&, TLaunch&)> first,
                   std::function<void(const TTempFolder&, TLaunch&)> second) {
        return [first, second](const TTempFolder& maps, TLaunch& launch) {
            first(maps, launch);
            second(maps, launch);
        };
    };
    // The map of BigObject for the pass that runs (Prepare is called with
    // the pass as the launch's first argument).
    auto writeBigObject = [](std::size_t size) {
        return [size](const TTempFolder& maps, TLaunch& launch) {
            const TPass pass = launch.Arguments.at(0) == "comment" ? TPass::CommentOut : TPass::Uncomment;
            WriteFile(maps / "map.mp", BigObject(size, pass));
            WriteFile(maps / "map.mp_out.mp", "earlier output\r\n");
        };
    };
    auto limit = [](rlim_t bytes) { return [bytes](const TTempFolder&, TLaunch& launch) { launch.FileSizeLimit = bytes; }; };
    // No trap for SIGXFSZ is set for the program: it must ignore the signal
    // itself so that the write fails. "{TMPDIR}" stands for the run's TMPDIR.
    const std::string fullDisk = "mpremark: map.mp_out.mp: " + IoErrorMessage(EFBIG) + "\n";

    return {
        {"FullDiskWhileWritingTheOutput", then(writeMap(ManyObjects(600 * 1024)), limit(128 * 1024)), {"map.mp"}, 1,
         fullDisk, {}},
        // Past the size at which the output is flushed on a helper thread:
        // that flush may be under way when the write fails.
        {"FullDiskAfterTheOutputWasFlushedWhileWritten", then(writeMap(ManyObjects(40 << 20)), limit(20 << 20)),
         {"map.mp"}, 1, fullDisk, {}},
        {"FullDiskWhileWritingTheSpillFile", then(writeBigObject(3 << 20), limit(1 << 20)), {"map.mp"}, 1,
         "mpremark: {TMPDIR} (the folder for held lines, set by TMPDIR): " + IoErrorMessage(EFBIG) + "\n", {}},
        {"SpillFolderMissing",
         then(writeBigObject(3 << 20),
              [](const TTempFolder& maps, TLaunch& launch) { launch.TempFolder = maps / "no-such-folder"; }),
         {"map.mp"}, 1,
         "mpremark: {TMPDIR} (the folder for held lines, set by TMPDIR): " +
             WithSystemWords("Invalid filename", ENOENT) + "\n",
         {}},
        {"InputUnreadableMidRead",  // standard input is a folder: opened, then every read fails
         [](const TTempFolder& maps, TLaunch& launch) {
             WriteFile(maps / "out.mp", "earlier output\r\n");
             launch.Input = maps.Path().string();
         },
         {"-o", "out.mp", "-"}, 1, "mpremark: -: " + IoErrorMessage(EISDIR) + "\n", {}},
        {"InputWithoutReadPermission",
         then(writeMap(SmallMap),
              [](const TTempFolder& maps, TLaunch& launch) {
                  ::chmod((maps / "map.mp").c_str(), 0);
                  launch.Unprivileged = true;
              }),
         {"map.mp"}, 1, "mpremark: map.mp: File access denied.\n", {}},
        {"OutputFolderMissing", writeMap(SmallMap), {"-o", "missing/out.mp", "map.mp"}, 1,
         "mpremark: missing/out.mp: " + WithSystemWords("Invalid filename", ENOENT) + "\n", {}},
        {"OutputFolderReadOnly",
         then(writeMap(SmallMap),
              [](const TTempFolder& maps, TLaunch& launch) {
                  std::filesystem::create_directory(maps / "out");
                  WriteFile(maps / "out/map.mp", "earlier output\r\n");
                  ::chmod((maps / "out").c_str(), 0555);
                  launch.Unprivileged = true;
              }),
         {"-o", "out/map.mp", "map.mp"}, 1, "mpremark: out/map.mp: File access denied.\n", {}},
        {"OutputNameIsAFolder",
         [](const TTempFolder& maps, TLaunch&) {
             WriteFile(maps / "map.mp", SmallMap);
             std::filesystem::create_directory(maps / "map.mp_out.mp");
             WriteFile(maps / "map.mp_out.mp/inside.mp", "kept\r\n");
         },
         {"map.mp"}, 1, "mpremark: map.mp_out.mp: " + IoErrorMessage(EISDIR) + "\n", {}},
        // The output name is the input's file by a link: refused, as the
        // output is known by what it is.
        {"SymbolicLinkToTheInputAtTheOutputName",
         [](const TTempFolder& maps, TLaunch&) {
             WriteFile(maps / "map.mp", SmallMap);
             std::filesystem::create_symlink("map.mp", maps / "map.mp_out.mp");
         },
         {"map.mp"}, 1, "mpremark: map.mp: The output would replace the input.\n", {}},
        {"HardLinkToTheInputAtTheOutputName",
         [](const TTempFolder& maps, TLaunch&) {
             WriteFile(maps / "map.mp", SmallMap);
             std::filesystem::create_hard_link(maps / "map.mp", maps / "map.mp_out.mp");
         },
         {"map.mp"}, 1, "mpremark: map.mp: The output would replace the input.\n", {}},
        // A link to another file is replaced, never written through.
        {"SymbolicLinkToAnotherFileAtTheOutputName",
         [](const TTempFolder& maps, TLaunch&) {
             WriteFile(maps / "map.mp", SmallMap);
             WriteFile(maps / "other.mp", "another map\r\n");
             std::filesystem::create_symlink("other.mp", maps / "map.mp_out.mp");
         },
         {"map.mp"}, 0, "", {{"map.mp_out.mp", "map.mp"}}},
        {"LinkAtTheOutputNameAndFullDisk",
         [](const TTempFolder& maps, TLaunch& launch) {
             WriteFile(maps / "map.mp", ManyObjects(600 * 1024));
             WriteFile(maps / "other.mp", "another map\r\n");
             std::filesystem::create_symlink("other.mp", maps / "map.mp_out.mp");
             launch.FileSizeLimit = 128 * 1024;
         },
         {"map.mp"}, 1, fullDisk, {}},
        {"OneOfSeveralFilesFailsTheOthersAreWritten",
         [](const TTempFolder& maps, TLaunch& launch) {
             WriteFile(maps / "a.mp", SmallMap);
             WriteFile(maps / "map.mp", ManyObjects(600 * 1024));
             WriteFile(maps / "map.mp_out.mp", "earlier output\r\n");
             WriteFile(maps / "c.mp", SmallMap + SmallMap);
             launch.FileSizeLimit = 128 * 1024;
         },
         {"a.mp", "map.mp", "c.mp"}, 1, fullDisk, {{"a.mp_out.mp", "a.mp"}, {"c.mp_out.mp", "c.mp"}}},
        {"StandardOutputOnAFullDisk",
         [](const TTempFolder& maps, TLaunch& launch) {
             WriteFile(maps / "map.mp", ManyObjects(600 * 1024));
             launch.Output = "/dev/full";
         },
         {"-o", "-", "map.mp"}, 1, "mpremark: -: " + IoErrorMessage(ENOSPC) + "\n", {}},
    };
}

class ProgramFault : public testing::TestWithParam<TFaultCase> {};

TEST_P(ProgramFault, RightMessageAndStatusNothingLostNothingLeft)
{
    const TFaultCase& c = GetParam();
    if (c.Name == std::string("StandardOutputOnAFullDisk") && !std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (const char* pass : {"comment", "uncomment"}) {
        SCOPED_TRACE(pass);
        TTempFolder maps, temp, io;
        OpenToAll(maps);
        OpenToAll(temp);
        TLaunch launch;
        launch.Program = Program;
        launch.Folder = maps.Path().string();
        launch.TempFolder = temp.Path().string();
        launch.Output = io / "stdout";
        launch.Errors = io / "stderr";
        launch.Arguments = {pass, "-f", "Nas="};
        c.Prepare(maps, launch);
        std::optional<TTempFolder> programs;
        if (launch.Unprivileged && ::geteuid() == 0) {
            std::string why;
            launch.Program = ProgramForNobody(programs.emplace(), why);
            if (launch.Program.empty())
                GTEST_SKIP() << why;
        }
        launch.Arguments.insert(launch.Arguments.end(), c.Arguments.begin(), c.Arguments.end());

        std::map<std::string, std::string> expected = Snapshot(maps.Path());
        for (const auto& [output, input] : c.Written)
            expected[output] = RunOnText(pass == std::string("comment") ? TPass::CommentOut : TPass::Uncomment,
                                         ReadFile(maps / input), Settings("Nas="));

        EXPECT_EQ(Finish(Start(launch)), c.Status);
        std::string errors = c.Errors;
        if (const std::size_t at = errors.find("{TMPDIR}"); at != std::string::npos)
            errors.replace(at, 8, launch.TempFolder);
        EXPECT_EQ(ReadFile(launch.Errors), errors);
        if (launch.Output != "/dev/full") {
            EXPECT_EQ(ReadFile(launch.Output), "");
        }
        const std::map<std::string, std::string> after = Snapshot(maps.Path());
        for (const auto& [name, bytes] : expected) {
            const auto found = after.find(name);
            if (found == after.end())
                ADD_FAILURE() << name << " is gone";
            else
                EXPECT_TRUE(found->second == bytes) << name << " is not as expected";
        }
        for (const auto& [name, bytes] : after)
            EXPECT_EQ(expected.count(name), 1u) << name << " was left in the maps folder";
        if (launch.TempFolder == temp.Path().string()) {
            EXPECT_TRUE(temp.Names().empty()) << "a spill file was left in TMPDIR";
        }
        ::chmod((maps / "out").c_str(), 0755);  // so that the folder can be removed
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ProgramFault, testing::ValuesIn(FaultCases()),
                         [](const testing::TestParamInfo<TFaultCase>& info) { return info.param.Name; });

// Passes on different files of one folder at the same time, with spill
// files in one shared TMPDIR: each output is what the pass alone gives, and
// nothing else is left. As processes (two map builds run at once) and as
// threads of one program (a program that runs passes side by side).
TEST(PassesAtOnce, ProgramsOnDifferentFilesInOneFolder)
{
    TTempFolder maps, temp, io;
    const std::vector<std::pair<std::string, std::string>> runs = {
        {"comment", "a.mp"}, {"comment", "b.mp"}, {"uncomment", "c.mp"}, {"uncomment", "d.mp"}};
    std::map<std::string, std::string> expected;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TPass pass = runs[i].first == "comment" ? TPass::CommentOut : TPass::Uncomment;
        const std::string map = BigObject((3 << 20) + i * 1000, pass) + SmallMap;
        WriteFile(maps / runs[i].second, map);
        expected[runs[i].second] = map;
        expected[runs[i].second + "_out.mp"] =
            RunOnText(pass, map, Settings("Nas="));
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<pid_t> children;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            TLaunch launch;
            launch.Program = Program;
            launch.Arguments = {runs[i].first, "-f", "Nas=", runs[i].second};
            launch.Folder = maps.Path().string();
            launch.Output = io / ("stdout" + std::to_string(i));
            launch.Errors = io / ("stderr" + std::to_string(i));
            launch.TempFolder = temp.Path().string();
            children.push_back(Start(launch));
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(Finish(children[i]), 0) << runs[i].second;
            EXPECT_EQ(ReadFile(io / ("stderr" + std::to_string(i))), "");
        }
        EXPECT_TRUE(Snapshot(maps.Path()) == expected) << "round " << round;
        EXPECT_TRUE(temp.Names().empty());
    }
}

TEST(PassesAtOnce, ThreadsOnDifferentFilesInOneFolder)
{
    TTempFolder maps, temp;
    const TScopedEnvironment tmpdir("TMPDIR", temp.Path().string());

    constexpr int Threads = 8;
    std::map<std::string, std::string> expected;
    for (int i = 0; i < Threads; ++i) {
        const std::string map =
            ManyObjects(100 * 1024 + i * 100) + BigObject(20 * 1024, i % 2 ? TPass::Uncomment : TPass::CommentOut);
        const std::string name = "map" + std::to_string(i) + ".mp";
        WriteFile(maps / name, map);
        expected[name] = map;
        expected[name + "_out.mp"] = RunOnText(i % 2 ? TPass::Uncomment : TPass::CommentOut, map, Settings("Nas="));
    }
    std::vector<std::string> errors(Threads);
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i)
        threads.emplace_back([&, i] {
            TPassOptions options;
            options.HoldLimit = 256;  // every object spills
            try {
                RunPass(i % 2 ? TPass::Uncomment : TPass::CommentOut, maps / ("map" + std::to_string(i) + ".mp"),
                        Settings("Nas="), options);
            } catch (const std::exception& error) {
                errors[i] = error.what();
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(errors, std::vector<std::string>(Threads));
    EXPECT_TRUE(Snapshot(maps.Path()) == expected);
    EXPECT_TRUE(temp.Names().empty());
}

}  // namespace
}  // namespace mpremark::test
