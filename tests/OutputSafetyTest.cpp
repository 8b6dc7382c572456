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
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>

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

// Each entry of a folder: its bytes, or what kind of node it is.
std::map<std::string, std::string> Snapshot(const TTempFolder& folder)
{
    std::map<std::string, std::string> entries;
    for (const std::string& name : folder.Names()) {
        struct stat info;
        if (::lstat((folder / name).c_str(), &info) != 0)
            continue;
        if (S_ISREG(info.st_mode))
            entries[name] = ReadFile(folder / name) + " mode " + std::to_string(info.st_mode & 07777);
        else if (S_ISLNK(info.st_mode))
            entries[name] = "link to " + std::filesystem::read_symlink(folder / name).string();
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
    TLaunch launch = InFolder(folder, {"uncomment", "-f", "Nas=", "-o", "sink", "city.mp"});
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
    for (const TCase& c : {TCase{"/dev/stdout", false}, TCase{"/dev/fd/1", false}, TCase{"/dev/stderr", true}}) {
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
