// mpremark run as a program: exit codes, standard error, and the output
// bytes against reference files.

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mpremark::test {
namespace {

const std::string Program = MPREMARK_PROGRAM;
const std::string Data = MPREMARK_TEST_DATA;
const std::string Sample = MPREMARK_SAMPLE;

struct TResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs mpremark with the arguments in folder, standard input from a file.
TResult RunProgram(const std::vector<std::string>& arguments, const TTempFolder& folder, const std::string& input = "")
{
    const std::string in = folder / ".stdin", out = folder / ".stdout", err = folder / ".stderr";
    WriteFile(in, input);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.Path().c_str()) != 0)
            ::_exit(127);
        const int fds[3] = {::open(in.c_str(), O_RDONLY), ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                            ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int i = 0; i < 3; ++i)
            ::dup2(fds[i], i);
        std::vector<char*> argv{const_cast<char*>(Program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(Program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    TResult result;
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadFile(out);
    result.Err = ReadFile(err);
    for (const std::string& name : {in, out, err})
        ::unlink(name.c_str());
    return result;
}

TEST(Cli, CommentAndUncommentTheSample)
{
    TTempFolder folder;
    WriteFile(folder / "city.mp", ReadFile(Sample));
    TResult result = RunProgram({"comment", "--fragment", "Nas=", "city.mp"}, folder);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp"), ReadFile(Data + "/city.comment.mp"));

    result = RunProgram({"uncomment", "-f", "Nas=", "city.mp_out.mp"}, folder);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp_out.mp"), ReadFile(Data + "/city.uncomment.mp"));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"city.mp", "city.mp_out.mp", "city.mp_out.mp_out.mp"}));
}

TEST(Cli, AllKindsScannedToANamedOutput)
{
    TTempFolder folder;
    WriteFile(folder / "city.mp", ReadFile(Sample));
    const TResult result = RunProgram({"comment", "-f", "KOATUU=", "--skip=", "-o", "all.mp", "city.mp"}, folder);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "all.mp"), ReadFile(Data + "/city.comment-koatuu-all.mp"));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"all.mp", "city.mp"}));
}

TEST(Cli, StandardInputToStandardOutput)
{
    TTempFolder folder;
    TResult result = RunProgram({"comment", "-f", "Nas=", "-"}, folder, ReadFile(Sample));
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, ReadFile(Data + "/city.comment.mp"));
    EXPECT_TRUE(folder.Names().empty());

    WriteFile(folder / "city.mp", ReadFile(Sample));
    result = RunProgram({"comment", "-f", "Nas=", "-o", "-", "city.mp"}, folder);
    EXPECT_EQ(result.Out, ReadFile(Data + "/city.comment.mp"));

    result = RunProgram({"comment", "-f", "Nas=", "-o", "from-stdin.mp", "-"}, folder, ReadFile(Sample));
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(ReadFile(folder / "from-stdin.mp"), ReadFile(Data + "/city.comment.mp"));
}

TEST(Cli, AFailedFileIsReportedAndTheOthersStillRun)
{
    TTempFolder folder;
    WriteFile(folder / "a.mp", ReadFile(Sample));
    WriteFile(folder / "b.mp", ReadFile(Sample));
    const TResult result = RunProgram({"comment", "-f", "Nas=", "a.mp", "city.mp", "maps/x.mp", ".", "b.mp"}, folder);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err,
              "mpremark: city.mp: File not found.\n"
              "mpremark: maps/x.mp: Invalid filename.\n"
              "mpremark: .: I/O error 21.\n");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.mp", "a.mp_out.mp", "b.mp", "b.mp_out.mp"}));
}

TEST(Cli, UsageErrorsExitWithTwo)
{
    TTempFolder folder;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"comment", "city.mp"}, {"comment", "-f", "x"}, {"strip", "-f", "x", "a"},
          {"comment", "-f", "x", "--skip", "roads", "a"}, {"comment", "-f", "x", "-o", "o", "a", "b"}}) {
        const TResult result = RunProgram(args, folder);
        EXPECT_EQ(result.Status, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err.rfind("mpremark: ", 0), 0u) << result.Err;
        EXPECT_NE(result.Err.find("\nTry 'mpremark --help' for more information.\n"), std::string::npos);
    }
    EXPECT_TRUE(folder.Names().empty());
}

TEST(Cli, HelpAndVersion)
{
    TTempFolder folder;
    TResult result = RunProgram({"--help"}, folder);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out.rfind("Usage: mpremark comment --fragment TEXT", 0), 0u);
    EXPECT_EQ(result.Err, "");
    result = RunProgram({"--version"}, folder);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out.rfind("mpremark ", 0), 0u);
}

}  // namespace
}  // namespace mpremark::test
