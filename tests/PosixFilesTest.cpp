// The passes on real files: errors by cause, the output put in place only
// on success, links, permissions, and no file left anywhere else.

#include "Passes.h"
#include "PosixFileSystem.h"
#include "TempFolder.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace mpremark::test {
namespace {

const std::string Map = "[POI]\r\nNas=1\r\nLabel=x\r\n[END]\r\n";
const std::string Commented = "; Nas=1\r\n[POI]\r\nLabel=x\r\n[END]\r\n";

// Runs both passes on path and returns the error each stopped with.
std::vector<std::pair<int, std::string>> Errors(const std::string& path, const TPassOptions& options = {})
{
    std::vector<std::pair<int, std::string>> errors;
    for (TPass pass : {TPass::CommentOut, TPass::Uncomment}) {
        try {
            RunPass(pass, path, Settings("Nas="), options);
            errors.emplace_back(0, "no error");
        } catch (const EInOutError& error) {
            errors.emplace_back(error.Code(), error.what());
        }
    }
    return errors;
}

using ErrorList = std::vector<std::pair<int, std::string>>;

TEST(PosixFiles, MissingFileOrFolderCreatesNothing)
{
    TTempFolder folder;
    EXPECT_EQ(Errors(folder / "city.mp"), (ErrorList{{2, "File not found"}, {2, "File not found"}}));
    EXPECT_EQ(Errors(folder / "maps/city.mp"), (ErrorList{{3, "Invalid filename"}, {3, "Invalid filename"}}));
    WriteFile(folder / "file", "x");
    EXPECT_EQ(Errors(folder / "file/city.mp"), (ErrorList{{3, "Invalid filename"}, {3, "Invalid filename"}}));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"file"}));
}

TEST(PosixFiles, FolderAsInputIsRefused)
{
    TTempFolder folder;
    std::filesystem::create_directory(folder / "maps.mp");
    EXPECT_EQ(Errors(folder / "maps.mp"), (ErrorList{{21, "I/O error 21"}, {21, "I/O error 21"}}));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"maps.mp"}));
}

TEST(PosixFiles, EarlierOutputKeptWhenThePassFails)
{
    TTempFolder folder;
    WriteFile(folder / "city.mp_out.mp", "earlier");
    EXPECT_EQ(Errors(folder / "city.mp")[0].first, 2);
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp"), "earlier");

    // The output cannot take its name (a folder is there): the new file is
    // removed, the folder untouched.
    WriteFile(folder / "map.mp", Map);
    std::filesystem::create_directory(folder / "map.mp_out.mp");
    WriteFile(folder / "map.mp_out.mp/inside", "kept");
    const auto errors = Errors(folder / "map.mp");
    EXPECT_NE(errors[0].first, 0);
    EXPECT_NE(errors[1].first, 0);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"city.mp_out.mp", "map.mp", "map.mp_out.mp"}));
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp/inside"), "kept");
}

TEST(PosixFiles, OutputReplacesAnExistingFile)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    WriteFile(folder / "map.mp_out.mp", "earlier output, longer than the new one will be....................");
    CommentOutLines(folder / "map.mp", Settings("Nas="));
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), Commented);
    EXPECT_EQ(ReadFile(folder / "map.mp"), Map);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp"}));
}

TEST(PosixFiles, LinkAtTheOutputIsReplacedNotWrittenThrough)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    ASSERT_EQ(::symlink((folder / "map.mp").c_str(), (folder / "map.mp_out.mp").c_str()), 0);
    CommentOutLines(folder / "map.mp", Settings("Nas="));
    EXPECT_EQ(ReadFile(folder / "map.mp"), Map);
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "map.mp_out.mp"));
    EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), Commented);

    // Even when the output is named to be the input itself, the input is
    // read whole before its name is given to the output.
    TPassOptions options;
    options.OutputPath = folder / "map.mp";
    CommentOutLines(folder / "map.mp", Settings("Nas="), options);
    EXPECT_EQ(ReadFile(folder / "map.mp"), Commented);
}

TEST(PosixFiles, OutputGetsTheUsualPermissions)
{
    TTempFolder folder;
    WriteFile(folder / "map.mp", Map);
    for (mode_t mask : {022, 027, 002}) {
        const mode_t old = ::umask(mask);
        UncommentLines(folder / "map.mp", Settings("Nas="));
        ::umask(old);
        struct stat info;
        ASSERT_EQ(::stat((folder / "map.mp_out.mp").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

TEST(PosixFiles, NothingWrittenInTheWorkingFolderAndScratchFilesGone)
{
    TTempFolder work, temp, maps;
    std::string big = "[POI]\r\n";
    for (int i = 0; i < 1000; ++i)
        big += "Data0=(" + std::to_string(i) + ")\r\nNas=" + std::to_string(i) + "\r\n";
    big += "[END]\r\n";
    WriteFile(maps / "map.mp", big);

    const std::filesystem::path oldWork = std::filesystem::current_path();
    const char* oldTemp = std::getenv("TMPDIR");
    const std::string savedTemp = oldTemp ? oldTemp : "";
    std::filesystem::current_path(work.Path());
    ::setenv("TMPDIR", temp.Path().c_str(), 1);
    TPassOptions options;
    options.HoldLimit = 100;  // spills
    CommentOutLines(maps / "map.mp", Settings("Nas="), options);
    options.OutputPath = maps / "back.mp";
    UncommentLines(maps / "map.mp_out.mp", Settings("Nas="), options);
    std::filesystem::current_path(oldWork);
    if (oldTemp)
        ::setenv("TMPDIR", savedTemp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");

    EXPECT_TRUE(work.Names().empty());
    EXPECT_TRUE(temp.Names().empty());
    EXPECT_EQ(maps.Names(), (std::set<std::string>{"back.mp", "map.mp", "map.mp_out.mp"}));
    EXPECT_EQ(LinesOf(ReadFile(maps / "map.mp_out.mp")).size(), LinesOf(big).size());
}

TEST(PosixFiles, ErrorsByErrno)
{
    TTempFolder folder;
    struct TCase {
        int Errno;
        std::string Path;
        int Code;
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {ENOENT, folder / "city.mp", 2, "File not found"},
        {ENOENT, folder / "none/city.mp", 3, "Invalid filename"},
        {ENOTDIR, folder / "city.mp", 3, "Invalid filename"},
        {EMFILE, "x", 4, "Too many open files"},
        {ENFILE, "x", 4, "Too many open files"},
        {EACCES, "x", 5, "File access denied"},
        {EPERM, "x", 5, "File access denied"},
        {EIO, "x", EIO, "I/O error " + std::to_string(EIO)},
        {EISDIR, "x", 21, "I/O error 21"},
        {ENOSPC, "x", 28, "I/O error 28"},
        {EINTR, "x", EINTR, "I/O error " + std::to_string(EINTR)},
    };
    for (const TCase& c : cases) {
        const EInOutError error = ErrorFromErrno(c.Errno, c.Path);
        EXPECT_EQ(error.Code(), c.Code) << c.Errno;
        EXPECT_EQ(error.what(), c.Message) << c.Errno;
    }
}

}  // namespace
}  // namespace mpremark::test
