// Parsing the command line of mpremark, apart from running it.

#include "CommandLine.h"
#include "MemoryFiles.h"
#include "OutputFolder.h"
#include "StdioFiles.h"

#include <gtest/gtest.h>

namespace mpremark {
namespace {

using Args = std::vector<std::string>;

// Five spellings must parse to one and the same command: the value as the next argument, after
// "=", or attached to -f, and the option before the command or after the file. The first operand
// is the command, so "-fNas=" may stand ahead of "comment".
TEST(CommandLine, FragmentSpellingsAndDefaults)
{
    for (const Args& args : {Args{"comment", "-f", "Nas=", "a.mp"}, Args{"comment", "--fragment", "Nas=", "a.mp"},
                             Args{"comment", "--fragment=Nas=", "a.mp"}, Args{"-fNas=", "comment", "a.mp"},
                             Args{"comment", "a.mp", "-f", "Nas="}}) {
        const TCommandLine command = ParseCommandLine(args);
        EXPECT_EQ(command.Action, TCommandLine::TAction::Run);
        EXPECT_EQ(command.Pass, TPass::CommentOut);
        EXPECT_EQ(command.Settings.Fragments, Args{"Nas="});
        // The flags stand in the order poi, polyline, polygon, so without --skip only poi is
        // scanned. The extra parentheses are needed because the macro would otherwise split the
        // braces at their commas.
        EXPECT_EQ(command.Settings.Skip, (TKindFlags{false, true, true}));
        EXPECT_FALSE(command.HasOutput);
        EXPECT_FALSE(command.Verbose);
        EXPECT_EQ(command.Files, Args{"a.mp"});
    }
    for (const char* verbose : {"-v", "--verbose"})
        EXPECT_TRUE(ParseCommandLine({"comment", verbose, "-f", "Nas=", "a.mp"}).Verbose) << verbose;
}

// A fragment is kept byte for byte: not trimmed, not checked for being empty, and not decoded at
// this stage.
TEST(CommandLine, FragmentIsTakenAsGiven)
{
    // An empty value still counts as a fragment given, so this parses, while leaving out -f
    // altogether is a usage error.
    EXPECT_EQ(ParseCommandLine({"uncomment", "-f", "", "a"}).Settings.Fragments, Args{""});
    EXPECT_EQ(ParseCommandLine({"uncomment", "--fragment=", "a"}).Settings.Fragments, Args{""});
    EXPECT_EQ(ParseCommandLine({"uncomment", "-f", " Nas= ", "a"}).Settings.Fragments, Args{" Nas= "});
    // The argument after -f is its value even when it looks like an option, so "--output" becomes
    // the fragment and "a" stays the only file.
    EXPECT_EQ(ParseCommandLine({"uncomment", "-f", "--output", "a"}).Settings.Fragments, Args{"--output"});
    EXPECT_EQ(ParseCommandLine({"uncomment", "-f", "\xcd\xe0\xf1=", "a"}).Settings.Fragments, Args{"\xcd\xe0\xf1="});
    EXPECT_EQ(ParseCommandLine({"uncomment", "-f", "x", "a"}).Pass, TPass::Uncomment);
}

// --raw-fragment changes only how the fragment is to be read later, Bytes in place of Locale; the
// stored bytes are the same either way. It works before or after the fragment it applies to.
TEST(CommandLine, FragmentIsTextUnlessRaw)
{
    EXPECT_EQ(ParseCommandLine({"comment", "-f", "Nas=", "a"}).Settings.FragmentEncoding, TTextEncoding::Locale);
    for (const Args& args : {Args{"comment", "--raw-fragment", "-f", "\xcd\xe0", "a"},
                             Args{"comment", "-f", "\xcd\xe0", "a", "--raw-fragment"}}) {
        const TScanSettings settings = ParseCommandLine(args).Settings;
        EXPECT_EQ(settings.FragmentEncoding, TTextEncoding::Bytes);
        EXPECT_EQ(settings.Fragments, Args{"\xcd\xe0"});
    }
}

TEST(CommandLine, SkipLists)
{
    struct TCase {
        std::string Kinds;
        bool Poi, Polyline, Polygon;
    };
    // An empty list is valid and skips nothing, which differs from giving no --skip at all. Letter
    // case does not matter, and a kind named twice, as in "poi,polyline,polygon,poi", has the
    // effect of naming it once.
    for (const TCase& c : {TCase{"", false, false, false}, TCase{"poi", true, false, false},
                           TCase{"polyline,polygon", false, true, true}, TCase{"polygon,poi", true, false, true},
                           TCase{"poi,polyline,polygon,poi", true, true, true}, TCase{"POI", true, false, false},
                           TCase{"Polyline,POLYGON", false, true, true}}) {
        // With an empty list the second form becomes "--skip=", which must count as an option with
        // an empty value, not as one whose value is missing.
        for (const Args& args : {Args{"comment", "-f", "x", "--skip", c.Kinds, "a"},
                                 Args{"comment", "-f", "x", "--skip=" + c.Kinds, "a"},
                                 Args{"comment", "-f", "x", "-s", c.Kinds, "a"}}) {
            const TScanSettings settings = ParseCommandLine(args).Settings;
            EXPECT_EQ(settings.Skip, (TKindFlags{c.Poi, c.Polyline, c.Polygon})) << c.Kinds;
        }
    }
}

// The first --skip drops the default of polyline and polygon, and each further list only adds
// kinds. With "poi" and then "polygon" the result is true, false, true: polyline is off although
// the default has it on.
TEST(CommandLine, RepeatedSkipListsAddUpAndReplaceTheDefault)
{
    struct TCase {
        Args Lists;
        bool Poi, Polyline, Polygon;
    };
    // An empty list adds nothing and clears nothing, so "poi" gives the same flags whether the
    // empty list comes before or after it. Two empty lists leave every kind scanned.
    for (const TCase& c : {TCase{{"poi", "polygon"}, true, false, true}, TCase{{"polyline", "POI"}, true, true, false},
                           TCase{{"", "poi"}, true, false, false}, TCase{{"poi", ""}, true, false, false},
                           TCase{{"", ""}, false, false, false}}) {
        Args args = {"comment", "-f", "x"};
        // Each list goes in as an option of its own; joining them with commas would test one list
        // instead, and an empty part in it would be an invalid kind.
        for (const std::string& list : c.Lists) {
            args.push_back("--skip");
            args.push_back(list);
        }
        args.push_back("a");
        const TScanSettings settings = ParseCommandLine(args).Settings;
        const std::string shown = testing::PrintToString(c.Lists);
        EXPECT_EQ(settings.Skip, (TKindFlags{c.Poi, c.Polyline, c.Polygon})) << shown;
    }
}

// Fragments gather in a list that keeps first-given order and drops exact repeats, while --output
// holds a single value that a later one overwrites.
TEST(CommandLine, RepeatedFragmentsAddUpEachOnceAndARepeatedOutputTakesTheLast)
{
    struct TCase {
        Args Arguments;
        Args Fragments;  // in the order of the settings
    };
    const TCase cases[] = {
        {{"comment", "-f", "Nas=", "--fragment", "KOATUU=", "a"}, {"Nas=", "KOATUU="}},
        {{"comment", "-fNas=", "--fragment=ukrainian=", "-f", "KOATUU=", "a", "-f", "russian="},
         {"Nas=", "ukrainian=", "KOATUU=", "russian="}},
        // Given twice: once, where it was first given.
        {{"comment", "-f", "Nas=", "-f", "KOATUU=", "-f", "Nas=", "a"}, {"Nas=", "KOATUU="}},
        // Not trimmed, and letter case counts: these are all different.
        {{"comment", "-f", "Nas=", "-f", " Nas=", "-f", "nas=", "a"}, {"Nas=", " Nas=", "nas="}},
        // An empty one stays among the others (it matches nothing itself).
        {{"comment", "-f", "Nas=", "-f", "", "a"}, {"Nas=", ""}},
        {{"comment", "-f", "", "-f", "Nas=", "a"}, {"", "Nas="}},
    };
    for (const TCase& c : cases) {
        const TCommandLine command = ParseCommandLine(c.Arguments);
        EXPECT_EQ(command.Settings.Fragments, c.Fragments) << testing::PrintToString(c.Arguments);
        // FragmentsAsGiven has the repeats removed too, so it matches the settings entry for entry
        // and in the same order.
        EXPECT_EQ(command.FragmentsAsGiven, c.Fragments) << testing::PrintToString(c.Arguments);
        EXPECT_EQ(command.Files, Args{"a"});
    }
    // The two outputs stand on either side of the second fragment, so this also shows that mixing
    // the options does not disturb either rule: "y" replaces "x".
    const TCommandLine command = ParseCommandLine({"comment", "-f", "a", "-o", "x", "--fragment", "b", "-o", "y", "m"});
    EXPECT_EQ(command.OutputPath, "y");
    // --raw-fragment is for every fragment, wherever it stands.
    const TScanSettings raw = ParseCommandLine({"comment", "-f", "\xcd\xe0", "--raw-fragment", "-f", "\xff", "a"}).Settings;
    EXPECT_EQ(raw.FragmentEncoding, TTextEncoding::Bytes);
    EXPECT_EQ(raw.Fragments, (Args{"\xcd\xe0", "\xff"}));
}

TEST(CommandLine, OutputAndStandardStreams)
{
    TCommandLine command = ParseCommandLine({"comment", "-f", "x", "-o", "out.mp", "a.mp"});
    EXPECT_TRUE(command.HasOutput);
    EXPECT_EQ(command.OutputPath, "out.mp");
    // The parser keeps "-" as plain text for both the output and the file; it gives it no flag of
    // its own here.
    command = ParseCommandLine({"comment", "-f", "x", "--output=-", "-"});
    EXPECT_EQ(command.OutputPath, "-");
    EXPECT_EQ(command.Files, Args{"-"});
    // After "--" everything is a file, so "-b" and "--skip" are neither an unknown option nor an
    // option lacking its value. The "--" itself is not among the files.
    command = ParseCommandLine({"comment", "-f", "x", "a", "--", "-b", "--skip"});
    EXPECT_EQ(command.Files, (Args{"a", "-b", "--skip"}));
}

// Positions count from 0 over the arguments without the program name. In "comment a.mp -f Nas=
// b.mp -q" the files are at 1 and 4, since the option and its value take up 2 and 3.
TEST(CommandLine, OptionsParseAsGetoptLongTakesThem)
{
    struct TCase {
        Args Arguments;
        Args Fragments;
        bool Verbose, Quiet;
        Args Files;
        std::vector<std::size_t> Positions;  // of each FILE among the arguments
    };
    // In the last case the first "-" is the value of -f, so only the later one, at 3, is a file.
    // The empty operand at 4 is kept as a file name and not dropped.
    const TCase cases[] = {
        // Grouped short options, the last one taking the value that follows
        // or the rest of the group.
        {{"comment", "-vf", "Nas=", "city.mp"}, {"Nas="}, true, false, {"city.mp"}, {3}},
        {{"comment", "-vqfNas=", "city.mp"}, {"Nas="}, true, true, {"city.mp"}, {2}},
        {{"comment", "-fNas=", "city.mp"}, {"Nas="}, false, false, {"city.mp"}, {2}},
        // Unique prefixes of long options, with the value after "=" or apart.
        {{"comment", "--frag", "Nas=", "--verb", "city.mp"}, {"Nas="}, true, false, {"city.mp"}, {4}},
        {{"comment", "--fr=Nas=", "--q", "city.mp"}, {"Nas="}, false, true, {"city.mp"}, {3}},
        // Options after operands, and "--" that ends them.
        {{"comment", "a.mp", "-f", "Nas=", "b.mp", "-q"}, {"Nas="}, false, true, {"a.mp", "b.mp"}, {1, 4}},
        {{"comment", "-f", "Nas=", "--", "-v", "--quiet", "-"}, {"Nas="}, false, false, {"-v", "--quiet", "-"},
         {4, 5, 6}},
        {{"-f", "-", "comment", "-", ""}, {"-"}, false, false, {"-", ""}, {3, 4}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Arguments));
        const TCommandLine command = ParseCommandLine(c.Arguments);
        EXPECT_EQ(command.Pass, TPass::CommentOut);
        EXPECT_EQ(command.Settings.Fragments, c.Fragments);
        EXPECT_EQ(command.Verbose, c.Verbose);
        EXPECT_EQ(command.Quiet, c.Quiet);
        EXPECT_EQ(command.Files, c.Files);
        // Files and FilePositions run in parallel: entry i of one belongs to entry i of the other,
        // so a change that reorders or drops files must do the same to both.
        EXPECT_EQ(command.FilePositions, c.Positions);
    }
}

TEST(CommandLine, HelpAndVersionWinOverTheRest)
{
    EXPECT_EQ(ParseCommandLine({"--help"}).Action, TCommandLine::TAction::Help);
    // This line has no fragment and no file and carries an unknown option, yet the help request
    // decides the action and no usage error is thrown.
    EXPECT_EQ(ParseCommandLine({"comment", "--help", "--bogus"}).Action, TCommandLine::TAction::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).Action, TCommandLine::TAction::Version);
}

TEST(CommandLine, UsageErrors)
{
    // Each message is only a part of the expected text. The first operand is taken as the command,
    // which is why "-f x a" complains of the command 'a' and not of a missing file.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{}, "missing command"},
        {{"-f", "x", "a"}, "unknown command 'a'"},
        {{"remark", "-f", "x", "a"}, "unknown command 'remark'"},
        {{"comment", "a"}, "missing --fragment"},
        {{"comment", "-f", "x"}, "missing file operand"},
        {{"comment", "a", "-f"}, "option requires an argument -- 'f'"},
        {{"comment", "a", "--fragment"}, "option '--fragment' requires an argument"},
        {{"comment", "a", "--frag"}, "option '--fragment' requires an argument"},
        {{"comment", "-f", "x", "--skip", "Poi,Lines", "a"}, "invalid kind 'Lines'"},
        {{"comment", "-f", "x", "--skip", "poi", "--skip", ",polygon", "a"}, "invalid kind ''"},
        {{"comment", "-f", "x", "--skip", "poi,", "a"}, "invalid kind ''"},
        {{"comment", "-f", "x", "--skip", "roads", "a"}, "invalid kind 'roads'"},
        {{"comment", "-f", "x", "-o", "", "a"}, "needs a file name"},
        // getopt's own errors, in its words.
        {{"comment", "-f", "x", "--fragments", "a"}, "unrecognized option '--fragments'"},
        {{"comment", "-f", "x", "-x", "a"}, "invalid option -- 'x'"},
        {{"comment", "-f", "x", "-vx", "a"}, "invalid option -- 'x'"},
        {{"comment", "-f", "x", "--ver", "a"}, "option '--ver' is ambiguous; possibilities: '--verbose' '--version'"},
        {{"comment", "-f", "x", "--raw-fragment=yes", "a"}, "option '--raw-fragment' doesn't allow an argument"},
        {{"comment", "-f", "x", "--quiet=1", "a"}, "option '--quiet' doesn't allow an argument"},
    };
    for (const auto& [args, message] : cases) {
        try {
            ParseCommandLine(args);
            // Reached only when the parser threw nothing. It records the failure without ending
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << testing::PrintToString(args);
        } catch (const EUsageError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
                << error.what() << " / expected " << message;
        }
    }
}

// An --output that names a folder: each FILE's own name in it, and outputs
// of one name in it found as one.
TEST(OutputFolder, EachFilesOwnNameInTheFolder)
{
    // Both expected outputs sit in one row, and the build picks the column. The rows for Windows
    // alone leave Output empty, as they are compiled only where that column is not read.
    struct TCase {
        const char* File;
        const char* Folder;
        const char* Output;         // on POSIX systems
        const char* WindowsOutput;  // with Windows' own separator
    };
    const std::vector<TCase> cases = {
        {"n37-004.mp", "build", "build/n37-004.mp", "build\\n37-004.mp"},
        {"tiles/n37-004.mp", "build", "build/n37-004.mp", "build\\n37-004.mp"},
        {"/maps/tiles/n37-004.mp", "build/", "build/n37-004.mp", "build/n37-004.mp"},
        {"../tiles/n37-004.mp", "/tmp/out//", "/tmp/out//n37-004.mp", "/tmp/out//n37-004.mp"},
        {"a b/Карта 1.mp", ".", "./Карта 1.mp", ".\\Карта 1.mp"},
#ifdef _WIN32
        {"tiles\\n37-004.mp", "build", "", "build\\n37-004.mp"},
        {"C:\\maps\\n37-004.mp", "D:\\build\\", "", "D:\\build\\n37-004.mp"},
        {"C:n37-004.mp", "D:", "", "D:n37-004.mp"},
#endif
    };
    for (const TCase& c : cases) {
#ifdef _WIN32
        const std::string expected = c.WindowsOutput;
#else
        const std::string expected = c.Output;
#endif
        // OwnName strips the folders from the file, and OutputInFolder joins the rest to the
        // folder, adding a separator only where none ends it. So "build" and "build/" both give
        // "build/n37-004.mp" on POSIX, and the double slash of "/tmp/out//" stays as typed.
        EXPECT_EQ(OutputInFolder(c.Folder, OwnName(c.File)), expected) << c.File << " in " << c.Folder;
    }
    EXPECT_TRUE(EndsInSeparator("build/"));
    EXPECT_FALSE(EndsInSeparator("build"));
    // An empty path has no last character to look at and must simply give false.
    EXPECT_FALSE(EndsInSeparator(""));
#ifdef _WIN32
    EXPECT_TRUE(EndsInSeparator("build\\"));
#else
    // On POSIX a backslash is an ordinary character in a file name, so it does not end a path as a
    // separator does.
    EXPECT_FALSE(EndsInSeparator("build\\"));
#endif
}

// Whether --output names a folder is the file seam's to say, so that the
// in-memory twin answers it as the system does; "-" is standard output,
// never a folder, even where one has that name.
TEST(OutputFolder, TheSeamSaysWhetherTheOutputIsAFolder)
{
    test::TMemoryFiles memory;
    // A folder named "-" is listed on purpose: the last check then gets its false from the rule
    // for standard output, not from the folder being absent.
    memory.Folders = {"build", "-"};
    memory.Files["city.mp"] = "";
    TStdioFiles files(memory);
    EXPECT_TRUE(files.IsExistingFolder("build"));
    // A trailing slash must not hide the folder, although it is listed without one.
    EXPECT_TRUE(files.IsExistingFolder("build/"));
    EXPECT_FALSE(files.IsExistingFolder("city.mp"));
    EXPECT_FALSE(files.IsExistingFolder("nothing"));
    EXPECT_FALSE(files.IsExistingFolder("-"));
}

}  // namespace
}  // namespace mpremark
