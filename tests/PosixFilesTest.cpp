// The passes on real files: errors by cause, the output put in place only
// on success, links, permissions, and no file left anywhere else.

#include "EInOutError.h"
#include "Passes.h"
#include "PosixFileSystem.h"
#include "MemoryFiles.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <map>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mpremark::test {
namespace {

const std::string Map = "[POI]\r\nNas=1\r\nLabel=x\r\n[END]\r\n";
// What comment-out makes of Map: the line "Nas=1" leaves the object, gets "; " in front and lands
// just above the "[POI]" header, while the other lines keep their order.
const std::string Commented = "; Nas=1\r\n[POI]\r\nLabel=x\r\n[END]\r\n";

// Runs both passes on path and returns the error each stopped with.
std::vector<std::string> Errors(const std::string& path, const TPassOptions& options = {})
{
    // The result has two entries, comment-out's first and uncomment's second, so callers can index
    // it by pass. An error in the first pass doesn't keep the second from running.
    std::vector<std::string> errors;
    for (TPass pass : {TPass::CommentOut, TPass::Uncomment}) {
        try {
            RunPass(pass, path, Settings("Nas="), options);
            // Reached when RunPass returned without throwing, so an unexpected success shows up as
            // a text that matches no error message.
            errors.emplace_back("no error");
        } catch (const EInOutError& error) {
            errors.emplace_back(error.what());
        }
    }
    return errors;
}

using ErrorList = std::vector<std::string>;

TEST(PosixFiles, MissingFileOrFolderCreatesNothing)
{
    TTempFolder folder;
    // The same errno, ENOENT, lies behind this case and the next. They differ in whether the
    // folder that should hold the file exists.
    EXPECT_EQ(Errors(folder / "city.mp"), (ErrorList{"File not found", "File not found"}));
    EXPECT_EQ(Errors(folder / "maps/city.mp"), (ErrorList{"Invalid filename", "Invalid filename"}));
    WriteFile(folder / "file", "x");
    // Here a plain file stands where the path needs a folder, which the system reports as ENOTDIR
    // rather than ENOENT.
    EXPECT_EQ(Errors(folder / "file/city.mp"), (ErrorList{"Invalid filename", "Invalid filename"}));
    // The exact set of names also shows that neither pass left an output or a half-made file
    // behind.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"file"}));
}

TEST(PosixFiles, FolderAsInputIsRefused)
{
    TTempFolder folder;
    std::filesystem::create_directory(folder / "maps.mp");
    EXPECT_EQ(Errors(folder / "maps.mp"), (ErrorList{"I/O error 21", "I/O error 21"}));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"maps.mp"}));
}

TEST(PosixFiles, EarlierOutputKeptWhenThePassFails)
{
    TTempFolder folder;
    // The default output name is the whole input path with "_out.mp" added, so this is where the
    // output of city.mp would go. The input itself is left missing to make the pass fail.
    WriteFile(folder / "city.mp_out.mp", "earlier");
    EXPECT_EQ(Errors(folder / "city.mp")[0], "File not found");
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp"), "earlier");

    // The output cannot take its name (a folder is there): the new file is
    // removed, the folder untouched.
    WriteFile(folder / "map.mp", Map);
    std::filesystem::create_directory(folder / "map.mp_out.mp");
    // A file inside the folder shows afterwards that the folder was neither replaced nor emptied.
    WriteFile(folder / "map.mp_out.mp/inside", "kept");
    const auto errors = Errors(folder / "map.mp");
    EXPECT_EQ(errors[0], "I/O error 21");
    EXPECT_EQ(errors[1], "I/O error 21");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"city.mp_out.mp", "map.mp", "map.mp_out.mp"}));
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp/inside"), "kept");
}

TEST(PosixFiles, OutputReplacesAnExistingFile)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    // Longer than the 32 bytes of Commented, so writing over the old file without cutting it would
    // leave a tail that the comparison finds.
    WriteFile(folder / "map.mp_out.mp", "earlier output, longer than the new one will be....................");
    CommentOutLines(folder / "map.mp", Settings("Nas="));
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), Commented);
    EXPECT_EQ(ReadFile(folder / "map.mp"), Map);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp"}));
}

// Outputs larger than the step at which they are flushed while written:
// the same bytes as written in memory, and nothing left when the pass fails
// at the end.
TEST(PosixFiles, OutputsFlushedWhileWrittenAreWholeOrNothing)
{
    TTempFolder folder;
    const std::string map = ManyObjects(40 << 20);
    WriteFile(folder / "map.mp", map);
    for (TPass pass : {TPass::CommentOut, TPass::Uncomment}) {
        RunPass(pass, folder / "map.mp", Settings("Nas="));
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a mismatch, and
        // these are very large. Both passes use the same default output, so the second also
        // replaces the first one's.
        EXPECT_TRUE(ReadFile(folder / "map.mp_out.mp") == RunOnText(pass, map, Settings("Nas=")));
    }

    // A folder at the output name lets the pass write everything and fail at the last step, when
    // the finished file should take its name.
    std::filesystem::create_directory(folder / "taken.mp");
    TPassOptions options;
    options.OutputPath = folder / "taken.mp";
    EXPECT_THROW(CommentOutLines(folder / "map.mp", Settings("Nas="), options), EInOutError);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp", "taken.mp"}));
}

TEST(PosixFiles, LinkAtTheOutputIsReplacedNotWrittenThrough)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    WriteFile(folder / "other.mp", "another map\r\n");
    ASSERT_EQ(::symlink((folder / "other.mp").c_str(), (folder / "map.mp_out.mp").c_str()), 0);
    CommentOutLines(folder / "map.mp", Settings("Nas="));
    EXPECT_EQ(ReadFile(folder / "map.mp"), Map);
    EXPECT_EQ(ReadFile(folder / "other.mp"), "another map\r\n");
    // is_symlink looks at the name itself without following it, so this tells a new regular file
    // from a link that was written through.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "map.mp_out.mp"));
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), Commented);
}

TEST(PosixFiles, AnOutputThatWouldTakeTheInputsPlaceIsRefused)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    std::filesystem::create_directory(folder / "sub");
    // This link leads from sub back to the folder that holds it, so "sub/up/map.mp" is another
    // spelling of map.mp that comparing the texts of paths would not reveal.
    ASSERT_EQ(::symlink(folder.Path().c_str(), (folder / "sub/up").c_str()), 0);
    ASSERT_EQ(::symlink("map.mp", (folder / "other.mp").c_str()), 0);
    // A hard link has no target to resolve: it is a second name for the same file, which can be
    // recognised by the file's identity but not by its path.
    ASSERT_EQ(::link((folder / "map.mp").c_str(), (folder / "hard.mp").c_str()), 0);
    // The output named as the input, through a folder link, and the default
    // output of an input that is a link to it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {folder / "map.mp", folder / "map.mp"},
        {folder / "map.mp", folder / "sub/../map.mp"},
        {folder / "map.mp", folder / "sub/up/map.mp"},
        {folder / "other.mp", folder / "map.mp"},
        // By what the output is: a link or a hard link to the input at the
        // output name.
        {folder / "map.mp", folder / "other.mp"},
        {folder / "map.mp", folder / "hard.mp"},
    };
    for (const auto& [input, output] : cases) {
        for (TPass pass : {TPass::CommentOut, TPass::Uncomment}) {
            TPassOptions options;
            options.OutputPath = output;
            try {
                RunPass(pass, input, Settings("Nas="), options);
                ADD_FAILURE() << input << " was replaced by " << output;
            } catch (const EInOutError& error) {
                EXPECT_EQ(error.Cause(), EInOutError::TCause::OutputIsInput);
                EXPECT_STREQ(error.what(), "The output would replace the input");
                EXPECT_EQ(error.Path(), input);
            }
            // Checked after each run, because an input replaced in one case would spoil the ones
            // that follow.
            EXPECT_EQ(ReadFile(folder / "map.mp"), Map);
            EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "other.mp", "hard.mp", "sub"}));
        }
    }
    // An input given through a link whose target is its default output.
    ASSERT_EQ(::symlink("loop.mp_out.mp", (folder / "loop.mp").c_str()), 0);
    // The link made above dangles until this file exists. The input loop.mp then resolves to
    // loop.mp_out.mp, which is also the default output name for loop.mp.
    WriteFile(folder / "loop.mp_out.mp", Map);
    EXPECT_THROW(CommentOutLines(folder / "loop.mp", Settings("Nas=")), EInOutError);
    EXPECT_EQ(ReadFile(folder / "loop.mp_out.mp"), Map);
}

TEST(PosixFiles, OutputPermissionsFollowTheInputsLessTheUmask)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    // With 0664 and mask 027, for example, the output must get 0640: the group loses its write bit
    // and others lose everything. With 0444 the output is read-only too, and the next run still
    // has to replace it.
    for (mode_t input : {0600, 0644, 0664, 0640, 0444})
        for (mode_t mask : {022, 027, 002}) {
            // chmod sets the mode exactly as given, whatever the umask is, so the input starts
            // from a known mode.
            ASSERT_EQ(::chmod((folder / "map.mp").c_str(), input), 0);
            for (const bool unnamed : {true, false}) {
                TPosixFileSystem files(unnamed);
                TPassOptions options;
                options.Files = &files;
                // The umask belongs to the whole process, so it is changed just around the pass
                // and put back before anything else creates files.
                const mode_t old = ::umask(mask);
                UncommentLines(folder / "map.mp", Settings("Nas="), options);
                ::umask(old);
                struct stat info;
                ASSERT_EQ(::stat((folder / "map.mp_out.mp").c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 0777, input & ~mask)
                    << std::oct << input << " less " << mask << (unnamed ? " unnamed" : " named");
            }
        }
}

// Where the file system cannot make unnamed files, the new output has a name
// beside the output from the start: every terminating signal that can be
// caught removes it before the program ends.
TEST(PosixFiles, ANamedNewOutputIsRemovedByTerminatingSignals)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU, SIGRTMIN + 3}) {
        SCOPED_TRACE(strsignal(signal));
        TTempFolder folder;
        WriteFile(folder / "out.mp", "earlier");
        // The child sends one byte through this pipe once its new file exists, so the parent
        // doesn't send the signal too early.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Dispositions are inherited across fork, including ignored signals. They are reset
            // before RemoveUnfinishedOutputsAtInterruption so that it starts from the defaults;
            // the calls for signals that cannot be changed simply fail.
            for (int s = 1; s < NSIG; ++s)
                ::signal(s, SIG_DFL);
            RemoveUnfinishedOutputsAtInterruption();
            TPosixFileSystem files(false);
            // The output stays open and unfinished while the child waits, so its destructor
            // doesn't get to remove the file. The removal has to come from the signal handling.
            std::unique_ptr<TOutputFile> output = files.CreateOutput(folder / "out.mp", NoSource());
            output->Write("[POI]\r\n", 7);
            if (::write(ready[1], "x", 1) != 1)
                ::_exit(126);
            for (;;)
                ::pause();
        }
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        // The earlier out.mp and the new file under its own name. Without this check the test
        // could pass with no file there to remove.
        EXPECT_EQ(folder.Names().size(), 2u) << "no named new file beside the output";
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must die of the signal itself. Cleaning up and then exiting normally would
        // give a different status and hide the cause from a calling shell. Waiting for the child
        // first also means that the folder is looked at after all cleanup is over.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.mp"}));
        EXPECT_EQ(ReadFile(folder / "out.mp"), "earlier");
    }
}

TEST(PosixFiles, NothingWrittenInTheWorkingFolderAndScratchFilesGone)
{
    // Three separate folders, so that a stray file shows by its place whether it came from the
    // working folder, the scratch space or the output.
    TTempFolder work, temp, maps;
    std::string big = "[POI]\r\n";
    for (int i = 0; i < 1000; ++i)
        big += "Data0=(" + std::to_string(i) + ")\r\nNas=" + std::to_string(i) + "\r\n";
    // One object holds all 2000 lines between header and end line, far more than the limit of 100
    // set below, so the pass cannot keep what it holds in memory.
    big += "[END]\r\n";
    WriteFile(maps / "map.mp", big);

    const std::filesystem::path oldWork = std::filesystem::current_path();
    {
        // Scratch files are directed to a folder of the test's own, where any left behind can be
        // seen. The variable goes back at the end of this block.
        const TScopedEnvironment tmpdir("TMPDIR", temp.Path().string());
        std::filesystem::current_path(work.Path());
        TPassOptions options;
        options.HoldLimit = 100;  // spills
        CommentOutLines(maps / "map.mp", Settings("Nas="), options);
        // Set after the first pass, which needs the default name: its output is the input of this
        // second pass.
        options.OutputPath = maps / "back.mp";
        UncommentLines(maps / "map.mp_out.mp", Settings("Nas="), options);
        // Restored before the checks and before the temporary folders go away, so the process
        // isn't left standing in a removed folder.
        std::filesystem::current_path(oldWork);
    }

    EXPECT_TRUE(work.Names().empty());
    EXPECT_TRUE(temp.Names().empty());
    EXPECT_EQ(maps.Names(), (std::set<std::string>{"back.mp", "map.mp", "map.mp_out.mp"}));
    EXPECT_EQ(LinesOf(ReadFile(maps / "map.mp_out.mp")).size(), LinesOf(big).size());
}

TEST(PosixFiles, ErrorsByErrno)
{
    TTempFolder folder;
    using TCause = EInOutError::TCause;
    // Path matters for ENOENT, where the cause depends on whether the parent folder exists: it
    // does for city.mp and doesn't for none/city.mp. The cases with "x" are decided by the number
    // alone.
    struct TCase {
        int Errno;
        std::string Path;
        TCause Cause;
        std::string Message;
    };
    // EIO is 5 and ENOENT 2: numbers that would be named causes elsewhere
    // are "I/O error N" unless their cause is the named one.
    const std::vector<TCase> cases = {
        {ENOENT, folder / "city.mp", TCause::FileNotFound, "File not found"},
        {ENOENT, folder / "none/city.mp", TCause::InvalidFilename, "Invalid filename"},
        {ENOTDIR, folder / "city.mp", TCause::InvalidFilename, "Invalid filename"},
        {EMFILE, "x", TCause::TooManyOpenFiles, "Too many open files"},
        {ENFILE, "x", TCause::TooManyOpenFiles, "Too many open files"},
        {EACCES, "x", TCause::AccessDenied, "File access denied"},
        {EPERM, "x", TCause::AccessDenied, "File access denied"},
        {EIO, "x", TCause::Other, "I/O error " + std::to_string(EIO)},
        {EISDIR, "x", TCause::Other, "I/O error 21"},
        {ENOSPC, "x", TCause::Other, "I/O error 28"},
        {EINTR, "x", TCause::Other, "I/O error " + std::to_string(EINTR)},
    };
    // The command says the system's words after the number; in the C
    // locale, where these tests run, in English.
    EXPECT_EQ(SystemErrorWords(EISDIR), "Is a directory");
    EXPECT_EQ(SystemErrorWords(ENOSPC), "No space left on device");
    EXPECT_EQ(SystemErrorWords(EFBIG), "File too large");
    for (const TCase& c : cases) {
        const EInOutError error = ErrorFromErrno(c.Errno, c.Path);
        EXPECT_EQ(error.Cause(), c.Cause) << c.Errno;
        // The code stays the raw errno even when the cause has a name, so EMFILE and ENFILE share
        // a cause and a message but can still be told apart.
        EXPECT_EQ(error.Code(), c.Errno);
        EXPECT_EQ(error.what(), c.Message) << c.Errno;
        EXPECT_EQ(error.Path(), c.Path);
    }
}

}  // namespace
}  // namespace mpremark::test
