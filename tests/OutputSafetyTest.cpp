// mpremark's outputs, run as a program: names that are no regular file are
// written through and never replaced, an output that would take its input's
// place is refused, no signal leaves anything behind, and the output's
// permission bits follow the input's.
//
// Nothing here writes outside the tests' own folders: the names under /dev
// are tried in a private mount namespace with a /dev of its own, and skipped
// where one cannot be had.

#include "ProgramRun.h"
#include "TempFolder.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mpremark::test {
namespace {

const std::string Program = MPREMARK_PROGRAM;
const std::string Data = MPREMARK_TEST_DATA;
const std::string Sample = MPREMARK_SAMPLE;

TLaunch InFolder(const TTempFolder& folder, std::vector<std::string> arguments)
{
    TLaunch launch;
    launch.Program = Program;
    launch.Arguments = std::move(arguments);
    launch.Folder = folder.Path().string();
    return launch;
}

// Each entry of a folder and of its folders: its bytes, or what kind of
// node it is.
std::map<std::string, std::string> Snapshot(const TTempFolder& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        const std::string name = entry.path().lexically_relative(folder.Path()).string();
        struct stat info;
        if (::lstat(entry.path().c_str(), &info) != 0)
            continue;
        if (S_ISREG(info.st_mode))
            entries[name] = ReadFile(entry.path().string()) + " mode " + std::to_string(info.st_mode & 07777);
        else if (S_ISLNK(info.st_mode))
            entries[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        else
            entries[name] = "node of type " + std::to_string(info.st_mode & S_IFMT) + " device " +
                            std::to_string(info.st_rdev);
    }
    return entries;
}

TEST(OutputNodes, AFifoIsWrittenThroughNotReplaced)
{
    TTempFolder folder, io;
    WriteFile(folder / "city.mp", ReadFile(Sample));
    ASSERT_EQ(::mkfifo((folder / "out.fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("out.fifo", (folder / "link.fifo").c_str()), 0);
    const auto before = Snapshot(folder);
    for (const std::string name : {"out.fifo", "link.fifo"}) {
        SCOPED_TRACE(name);
        // The reader never blocks: a program that replaced the FIFO instead
        // of opening it would leave it without a writer.
        const int reader = ::open((folder / "out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        TLaunch launch = InFolder(folder, {"comment", "-f", "Nas=", "-o", name, "city.mp"});
        launch.Errors = io / "stderr";
        const pid_t child = Start(launch);
        std::string got;
        int status = -1;
        for (bool ended = false;;) {
            char buffer[4096];
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n > 0) {
                got.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (ended)
                break;  // read once more after the end, for what came last
            int raw = 0;
            if (::waitpid(child, &raw, WNOHANG) == child) {
                ended = true;
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            } else {
                ::usleep(1000);
            }
        }
        ::close(reader);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadFile(launch.Errors), "");
        EXPECT_EQ(got, ReadFile(Data + "/city.comment.mp"));
        EXPECT_EQ(Snapshot(folder), before);
    }
}

TEST(OutputNodes, ACharacterDeviceIsWrittenThroughNotReplaced)
{
    TTempFolder folder, io;
    WriteFile(folder / "city.mp", ReadFile(Sample));
    // A node of the kind of /dev/null, made in the test's own folder.
    if (::mknod((folder / "sink").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    const auto before = Snapshot(folder);
    TLaunch launch = InFolder(folder, {"uncomment", "-q", "-f", "Nas=", "-o", "sink", "city.mp"});
    launch.Errors = io / "stderr";
    EXPECT_EQ(Finish(Start(launch)), 0);
    EXPECT_EQ(ReadFile(launch.Errors), "");
    EXPECT_EQ(Snapshot(folder), before);
}

// Runs the program in a private mount namespace whose /dev is a fresh tmpfs
// holding only the links stdout, stderr and fd, as a system's /dev has them;
// returns the program's status and what /dev held afterwards, or nothing
// where such a namespace cannot be made.
struct TPrivateRun {
    bool Ran = false;
    int Status = -1;
    std::string Dev;  // "name:link to target" for each entry
};

TPrivateRun RunWithPrivateDev(const TLaunch& launch, const TTempFolder& io)
{
    const std::string report = io / "dev-report";
    const pid_t keeper = ::fork();
    if (keeper == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("mpremark-test-dev", "/dev", "tmpfs", MS_NOSUID | MS_NOEXEC, "size=64k,mode=755") != 0)
            ::_exit(125);
        if (::symlink("/proc/self/fd/1", "/dev/stdout") != 0 || ::symlink("/proc/self/fd/2", "/dev/stderr") != 0 ||
            ::symlink("/proc/self/fd", "/dev/fd") != 0)
            ::_exit(124);
        const int status = Finish(Start(launch));
        std::string dev;
        for (const auto& entry : std::filesystem::directory_iterator("/dev")) {
            dev += entry.path().filename().string() + ":";
            dev += entry.is_symlink() ? "link to " + std::filesystem::read_symlink(entry.path()).string()
                                      : std::string("not a link");
            dev += "\n";
        }
        WriteFile(report, dev);
        ::_exit(status);
    }
    TPrivateRun run;
    const int status = Finish(keeper);
    if (status == 125 || status == 124)
        return run;
    run.Ran = true;
    run.Status = status;
    run.Dev = ReadFile(report);
    return run;
}

TEST(OutputNodes, DescriptorNamesAreWrittenAsStandardOutputIs)
{
    const std::string expected = ReadFile(Data + "/city.comment.mp");
    const std::string privateDev = "fd:link to /proc/self/fd\nstderr:link to /proc/self/fd/2\n"
                                   "stdout:link to /proc/self/fd/1\n";
    struct TCase {
        std::string Name;
        bool ToErrors;  // the name stands for standard error
    };
    // However the name is spelled: the links are followed as the system
    // follows them, to the descriptor.
    for (const TCase& c : {TCase{"/dev/stdout", false}, TCase{"/dev/fd/1", false}, TCase{"/dev/stderr", true},
                           TCase{"/dev/./stdout", false}, TCase{"//dev/stdout", false}, TCase{"/dev//stdout", false},
                           TCase{"/dev/../dev/stdout", false}, TCase{"/dev/fd/../fd/1", false},
                           TCase{"/proc/self/fd/2", true}}) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder, io;
        WriteFile(folder / "city.mp", ReadFile(Sample));
        TLaunch launch = InFolder(folder, {"comment", "-f", "Nas=", "-o", c.Name, "city.mp"});
        launch.Output = io / "stdout";
        launch.Errors = io / "stderr";
        launch.Input = folder / "city.mp";  // the private /dev has no null
        const TPrivateRun run = RunWithPrivateDev(launch, io);
        if (!run.Ran)
            GTEST_SKIP() << "no private mount namespace with a /dev of its own here (needs CAP_SYS_ADMIN): "
                            "the system's /dev is never tried";
        EXPECT_EQ(run.Status, 0);
        std::string dev = run.Dev;
        // The entries in the order listed, sorted for the comparison.
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < dev.size();) {
            const std::size_t end = dev.find('\n', at);
            lines.push_back(dev.substr(at, end + 1 - at));
            at = end + 1;
        }
        std::sort(lines.begin(), lines.end());
        dev.clear();
        for (const std::string& line : lines)
            dev += line;
        EXPECT_EQ(dev, privateDev) << "/dev was changed";
        EXPECT_EQ(ReadFile(c.ToErrors ? launch.Errors : launch.Output), expected);
        EXPECT_EQ(ReadFile(c.ToErrors ? launch.Output : launch.Errors), "");
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"city.mp"}));
    }
}

TEST(OutputNodes, AnOutputThatWouldReplaceTheInputIsRefused)
{
    TTempFolder folder, io;
    WriteFile(folder / "p.mp", ReadFile(Sample));
    ASSERT_EQ(::chmod((folder / "p.mp").c_str(), 0640), 0);
    std::filesystem::create_directory(folder / "sub");
    ASSERT_EQ(::symlink("..", (folder / "sub/up").c_str()), 0);
    ASSERT_EQ(::symlink("p.mp", (folder / "via-link.mp").c_str()), 0);
    const auto before = Snapshot(folder);
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Named;  // the input as given
    };
    const std::vector<TCase> cases = {
        {{"-o", "p.mp", "p.mp"}, "p.mp"},
        {{"-o", "./p.mp", "p.mp"}, "p.mp"},
        {{"-o", folder / "p.mp", "p.mp"}, "p.mp"},
        {{"-o", "sub/up/p.mp", "p.mp"}, "p.mp"},
        {{"-o", "p.mp", "via-link.mp"}, "via-link.mp"},
    };
    for (const TCase& c : cases)
        for (const char* pass : {"comment", "uncomment"}) {
            SCOPED_TRACE(std::string(pass) + " " + c.Arguments[1]);
            std::vector<std::string> arguments = {pass, "-f", "Nas="};
            arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
            TLaunch launch = InFolder(folder, arguments);
            launch.Errors = io / "stderr";
            EXPECT_EQ(Finish(Start(launch)), 1);
            EXPECT_EQ(ReadFile(launch.Errors), "mpremark: " + c.Named + ": The output would replace the input.\n");
            EXPECT_EQ(Snapshot(folder), before);
        }
}

// What a run of the program did: its status and standard error.
struct TRunResult {
    int Status = -1;
    std::string Errors;
};

TRunResult RunFor(TLaunch launch, const TTempFolder& io)
{
    launch.Errors = io / "stderr";
    TRunResult result;
    result.Status = Finish(Start(launch));
    result.Errors = ReadFile(launch.Errors);
    return result;
}

TEST(OutputIdentity, NoOutputTakesThePlaceOfAFileOfTheRunOrOfAnEarlierOutput)
{
    const std::string sample = ReadFile(Sample);
    const std::string other = "; another town\r\n" + sample;
    const std::string replacesInput = ": The output would replace the input.\n";
    const std::string replacesOutput = ": The output would replace an output of this run.\n";
    struct TCase {
        const char* Name;
        std::vector<std::string> Arguments;  // after "comment -f Nas="
        int Status;
        std::string Errors;
        // The files the run makes, each with the input whose output it
        // holds; every other file stays as it was.
        std::map<std::string, std::string> Made;
    };
    const TCase cases[] = {
        // Into a folder: the output of other/a.mp would be tiles/a.mp, an
        // input of the run, whichever comes first.
        {"another input by the folder's name",
         {"-o", "tiles", "tiles/a.mp", "other/a.mp"},
         1,
         "mpremark: tiles/a.mp" + replacesInput + "mpremark: tiles/a.mp" + replacesInput,
         {}},
        {"another input by the folder's name, the other order",
         {"-o", "tiles", "other/a.mp", "tiles/a.mp"},
         1,
         "mpremark: tiles/a.mp" + replacesInput + "mpremark: tiles/a.mp" + replacesInput,
         {}},
        // The default output of one FILE is another FILE of the run.
        {"a FILE's output is a later FILE", {"d/a.mp", "d/a.mp_out.mp"}, 1, "mpremark: d/a.mp_out.mp" + replacesInput,
         {{"d/a.mp_out.mp_out.mp", "d/a.mp_out.mp"}}},
        {"a FILE's output is an earlier FILE", {"d/a.mp_out.mp", "d/a.mp"}, 1, "mpremark: d/a.mp_out.mp" + replacesInput,
         {{"d/a.mp_out.mp_out.mp", "d/a.mp_out.mp"}}},
        // Two FILEs with one output, by name or by another spelling of it.
        {"two FILEs of one name into a folder", {"-o", "out", "tiles/a.mp", "d/a.mp"}, 1,
         "mpremark: out/a.mp" + replacesOutput, {{"out/a.mp", "tiles/a.mp"}}},
        {"one FILE twice", {"tiles/a.mp", "./tiles/../tiles/a.mp"}, 1,
         "mpremark: ./tiles/../tiles/a.mp_out.mp" + replacesOutput, {{"tiles/a.mp_out.mp", "tiles/a.mp"}}},
        {"into a folder by another spelling", {"-o", "out", "tiles/a.mp", "-o", "./out/", "other/a.mp"}, 1,
         "mpremark: ./out/a.mp" + replacesOutput, {{"out/a.mp", "tiles/a.mp"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder, io;
        for (const char* sub : {"tiles", "other", "d", "out"})
            std::filesystem::create_directory(folder / sub);
        WriteFile(folder / "tiles/a.mp", sample);
        WriteFile(folder / "other/a.mp", other);
        WriteFile(folder / "d/a.mp", sample);
        WriteFile(folder / "d/a.mp_out.mp", other);
        std::map<std::string, std::string> expected = Snapshot(folder);
        for (const auto& [made, input] : c.Made)
            expected[made] =
                RunOnText(TPass::CommentOut, ReadFile(folder / input), Settings("Nas=")) + " mode 420";
        std::vector<std::string> arguments = {"comment", "-f", "Nas="};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const TRunResult result = RunFor(InFolder(folder, arguments), io);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.Errors, c.Errors);
        EXPECT_EQ(Snapshot(folder), expected);
    }
}

TEST(OutputIdentity, AnOutputDescriptorThatIsTheInputIsRefused)
{
    const std::string sample = ReadFile(Sample);
    struct TCase {
        const char* Name;
        std::vector<std::string> Arguments;  // after "comment -f Nas="
        // Standard input and output: the input map, read and written, or
        // appended to.
        bool InputIsMap, InputWritable, OutputAppendsToMap;
        std::string Named;  // the input the message names
    };
    const TCase cases[] = {
        {"standard input is the output", {"-o", "s.mp", "-"}, true, false, false, "-"},
        {"standard output appends to the input", {"-o", "-", "s.mp"}, false, false, true, "s.mp"},
        {"standard output through a link of its own", {"-o", "out-link", "s.mp"}, false, false, true, "s.mp"},
        {"standard input through a link, read and written", {"-o", "in-link", "s.mp"}, true, true, false, "s.mp"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder, io;
        WriteFile(folder / "s.mp", sample);
        ASSERT_EQ(::symlink("/proc/self/fd/1", (folder / "out-link").c_str()), 0);
        ASSERT_EQ(::symlink("/proc/self/fd/0", (folder / "in-link").c_str()), 0);
        const auto before = Snapshot(folder);
        std::vector<std::string> arguments = {"comment", "-f", "Nas="};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        TLaunch launch = InFolder(folder, arguments);
        int input = -1;
        if (c.InputIsMap) {
            input = ::open((folder / "s.mp").c_str(), c.InputWritable ? O_RDWR : O_RDONLY);
            ASSERT_GE(input, 0);
            launch.InputFd = input;
        }
        if (c.OutputAppendsToMap) {
            launch.Output = folder / "s.mp";
            launch.AppendOutput = true;
        }
        const TRunResult result = RunFor(launch, io);
        if (input >= 0)
            ::close(input);
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Errors, "mpremark: " + c.Named + ": The output would replace the input.\n");
        EXPECT_EQ(Snapshot(folder), before);
    }
    // A link of one's own to standard output is written into, not replaced.
    TTempFolder folder, io;
    WriteFile(folder / "s.mp", sample);
    ASSERT_EQ(::symlink("/proc/self/fd/1", (folder / "out-link").c_str()), 0);
    TLaunch launch = InFolder(folder, {"comment", "-f", "Nas=", "-o", "out-link", "s.mp"});
    launch.Output = io / "stdout";
    const TRunResult result = RunFor(launch, io);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Errors, "");
    EXPECT_EQ(ReadFile(io / "stdout"), ReadFile(Data + "/city.comment.mp"));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "out-link"), "/proc/self/fd/1");
}

// A folder deeper than the system's longest path (PATH_MAX), made part by
// part under parent; its path as a string.
std::string DeepFolder(const TTempFolder& parent)
{
    std::string path = parent.Path().string();
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    const std::string part(200, 'd');
    for (int depth = 0; depth < 24 && fd >= 0; ++depth) {
        ::mkdirat(fd, part.c_str(), 0755);
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        path += "/" + part;
    }
    if (fd >= 0)
        ::close(fd);
    return path;
}

// Removes what DeepFolder made, which remove_all cannot reach by its path.
void RemoveDeepFolder(const TTempFolder& parent)
{
    const std::string part(200, 'd');
    std::vector<int> fds = {::open(parent.Path().c_str(), O_RDONLY | O_DIRECTORY)};
    while (fds.back() >= 0)
        fds.push_back(::openat(fds.back(), part.c_str(), O_RDONLY | O_DIRECTORY));
    fds.pop_back();
    for (std::size_t i = fds.size(); i-- > 0;) {
        if (i + 1 < fds.size()) {
            ::unlinkat(fds[i], part.c_str(), AT_REMOVEDIR);
        } else if (DIR* files = ::fdopendir(::dup(fds[i]))) {
            // Whatever a run left in the deepest folder.
            while (const dirent* entry = ::readdir(files))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    ::unlinkat(fds[i], entry->d_name, 0);
            ::closedir(files);
        }
        ::close(fds[i]);
    }
}

TEST(OutputIdentity, TheInputByAPathLongerThanTheSystemResolves)
{
    TTempFolder parent, io;
    const std::string deep = DeepFolder(parent);
    ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
    {
        // The map, written by a shell that goes down part by part.
        TLaunch write;
        write.Program = "/bin/sh";
        write.Arguments = {"-c", "cat > x.mp"};
        write.Folder = deep;
        write.Input = Sample;
        ASSERT_EQ(Finish(Start(write)), 0);
    }
    for (const std::vector<std::string>& output : {std::vector<std::string>{"-o", "x.mp"},
                                                   std::vector<std::string>{"-o", "."},
                                                   std::vector<std::string>{"-o", "./x.mp"}}) {
        SCOPED_TRACE(output.back());
        std::vector<std::string> arguments = {"comment", "-f", "Nas="};
        arguments.insert(arguments.end(), output.begin(), output.end());
        arguments.push_back("x.mp");
        TLaunch launch;
        launch.Program = Program;
        launch.Arguments = arguments;
        launch.Folder = deep;
        const TRunResult result = RunFor(launch, io);
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Errors, "mpremark: x.mp: The output would replace the input.\n");
    }
    // The map is as it was: read back by a shell down there.
    TLaunch read;
    read.Program = "/bin/sh";
    read.Arguments = {"-c", "cat x.mp; ls -A"};
    read.Folder = deep;
    read.Output = io / "read";
    EXPECT_EQ(Finish(Start(read)), 0);
    EXPECT_EQ(ReadFile(io / "read"), ReadFile(Sample) + "x.mp\n");
    RemoveDeepFolder(parent);
}

TEST(OutputIdentity, TheInputThroughABindMountIsRefused)
{
    TTempFolder folder, io;
    std::filesystem::create_directory(folder / "p");
    std::filesystem::create_directory(folder / "bindp");
    WriteFile(folder / "p/x.mp", ReadFile(Sample));
    const auto before = Snapshot(folder);
    const std::string errors = io / "stderr";
    // In a mount namespace of its own, so that the bind mount is the test's
    // alone and goes with it.
    const pid_t keeper = ::fork();
    if (keeper == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount((folder / "p").c_str(), (folder / "bindp").c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(125);
        TLaunch launch = InFolder(folder, {"comment", "-f", "Nas=", "-o", "../bindp/x.mp", "x.mp"});
        launch.Folder = folder / "p";
        launch.Errors = errors;
        ::_exit(Finish(Start(launch)));
    }
    const int status = Finish(keeper);
    if (status == 125)
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadFile(errors), "mpremark: x.mp: The output would replace the input.\n");
    EXPECT_EQ(Snapshot(folder), before);
}

// The program run under strace, which traces the calls that give the new
// output its name (to a log) and, with kill, ends the program with SIGKILL
// as it enters that call, before the call is made. Nothing when strace
// cannot be run here.
std::optional<int> RunTraced(const TTempFolder& folder, const TTempFolder& io, const std::string& kill,
                             const std::vector<std::string>& arguments)
{
    const char* const strace = "/usr/bin/strace";
    if (::access(strace, X_OK) != 0)
        return std::nullopt;
    TLaunch launch;
    launch.Program = strace;
    launch.Arguments = {"-f", "-qq", "-o", io / "calls", "-e", "trace=linkat,rename,renameat,renameat2"};
    if (!kill.empty())
        launch.Arguments.insert(launch.Arguments.end(), {"-e", "inject=" + kill + ":signal=SIGKILL"});
    launch.Arguments.push_back(Program);
    launch.Arguments.insert(launch.Arguments.end(), arguments.begin(), arguments.end());
    launch.Folder = folder.Path().string();
    launch.Errors = io / "stderr";
    // A build with the sanitizers: LeakSanitizer stops a program that is
    // traced, so leaks are not looked for under strace.
    const char* const asan = std::getenv("ASAN_OPTIONS");
    launch.Environment.emplace_back("ASAN_OPTIONS",
                                    std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
    const int status = Finish(Start(launch));
    // strace itself cannot trace here (no ptrace in this sandbox).
    if (status != 128 + SIGKILL && status != 0 && ReadFile(io / "calls").empty())
        return std::nullopt;
    return status;
}

TEST(OutputCommit, ANewNameIsGivenInOneStepAndAKillLeavesNothingOrTheWholeOutput)
{
    const std::string sample = ReadFile(Sample);
    const std::string expected = ReadFile(Data + "/city.comment.mp");
    const std::vector<std::string> arguments = {"comment", "-f", "Nas=", "city.mp"};
    {
        // No output yet: the finished file is linked straight to its name,
        // and nothing is renamed.
        TTempFolder folder, io;
        WriteFile(folder / "city.mp", sample);
        const std::optional<int> status = RunTraced(folder, io, "", arguments);
        if (!status)
            GTEST_SKIP() << "strace cannot run the program here";
        EXPECT_EQ(*status, 0) << ReadFile(io / "stderr");
        const std::string calls = ReadFile(io / "calls");
        EXPECT_NE(calls.find("linkat(AT_FDCWD, \"/proc/self/fd/"), std::string::npos) << calls;
        EXPECT_NE(calls.find(", AT_FDCWD, \"city.mp_out.mp\", AT_SYMLINK_FOLLOW) = 0"), std::string::npos) << calls;
        EXPECT_EQ(calls.find("rename"), std::string::npos) << calls;
        EXPECT_EQ(ReadFile(folder / "city.mp_out.mp"), expected);
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"city.mp", "city.mp_out.mp"}));
    }
    {
        // Killed as it would give that name: nothing is left.
        TTempFolder folder, io;
        WriteFile(folder / "city.mp", sample);
        EXPECT_EQ(RunTraced(folder, io, "linkat", arguments), 128 + SIGKILL);
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"city.mp"}));
        EXPECT_EQ(ReadFile(folder / "city.mp"), sample);
    }
    {
        // An earlier output: the new one is linked beside it, then renamed
        // over it. Killed between the two, the earlier output is as it was,
        // and the one thing left is the whole new output under its hidden
        // name beside it.
        TTempFolder folder, io;
        WriteFile(folder / "city.mp", sample);
        WriteFile(folder / "city.mp_out.mp", "earlier output\r\n");
        EXPECT_EQ(RunTraced(folder, io, "rename,renameat,renameat2", arguments), 128 + SIGKILL);
        EXPECT_EQ(ReadFile(folder / "city.mp"), sample);
        EXPECT_EQ(ReadFile(folder / "city.mp_out.mp"), "earlier output\r\n");
        std::set<std::string> names = folder.Names();
        names.erase("city.mp");
        names.erase("city.mp_out.mp");
        ASSERT_EQ(names.size(), 1u);
        const std::string hidden = *names.begin();
        EXPECT_EQ(hidden.rfind(".city.mp_out.mp.", 0), 0u) << hidden;
        EXPECT_EQ(hidden.substr(hidden.size() - 4), ".tmp") << hidden;
        EXPECT_EQ(ReadFile(folder / hidden), expected);
    }
}

// Whether the process has a file open in folder (its new output, named or
// not: an unnamed one shows as "folder/#inode (deleted)").
bool HasFileOpenIn(pid_t process, const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind(folder.string() + "/", 0) == 0)
            return true;
    }
    return false;
}

TEST(OutputNodes, NoSignalLeavesAnythingBehind)
{
    // Standard input is a pipe the test fills with megabytes and keeps open,
    // so the program is surely in the middle of its pass, its output half
    // written, when the signal comes.
    const std::string part = ManyObjects(4 << 20);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        TTempFolder folder, temp, io;
        WriteFile(folder / "out.mp", "earlier");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        TLaunch launch = InFolder(folder, {"comment", "-f", "Nas=", "--skip=", "-o", "out.mp", "-"});
        launch.InputFd = pipeFds[0];
        launch.TempFolder = temp.Path().string();
        launch.Errors = io / "stderr";
        const pid_t child = Start(launch);
        ASSERT_EQ(::write(pipeFds[1], part.data(), part.size()), static_cast<ssize_t>(part.size()));
        for (int waiting = 0;; ++waiting) {  // until the program has taken it all
            int unread = 0;
            ASSERT_EQ(::ioctl(pipeFds[0], FIONREAD, &unread), 0);
            if (unread == 0)
                break;
            ASSERT_LT(waiting, 60000) << "the program stopped reading";
            ::usleep(1000);
        }
        EXPECT_TRUE(HasFileOpenIn(child, folder.Path())) << "no output open: not mid-pass";
        ::kill(child, signal);
        EXPECT_EQ(Finish(child), 128 + signal);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.mp"}));
        EXPECT_EQ(ReadFile(folder / "out.mp"), "earlier");
        EXPECT_TRUE(temp.Names().empty());
    }
}

TEST(OutputNodes, PermissionBitsFollowTheInputLessTheUmask)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", ReadFile(Sample));
    const mode_t mask = ::umask(022);
    for (mode_t input : {0600, 0640, 0664, 0444}) {
        ASSERT_EQ(::chmod((folder / "map.mp").c_str(), input), 0);
        EXPECT_EQ(Finish(Start(InFolder(folder, {"comment", "-f", "Nas=", "map.mp"}))), 0);
        struct stat info;
        ASSERT_EQ(::stat((folder / "map.mp_out.mp").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, input & 0755) << std::oct << input;
    }
    // Standard input has no bits of its own: those of any new file.
    TLaunch launch = InFolder(folder, {"comment", "-f", "Nas=", "-o", "piped.mp", "-"});
    launch.Input = folder / "map.mp";
    EXPECT_EQ(Finish(Start(launch)), 0);
    struct stat info;
    ASSERT_EQ(::stat((folder / "piped.mp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    ::umask(mask);
}

}  // namespace
}  // namespace mpremark::test
