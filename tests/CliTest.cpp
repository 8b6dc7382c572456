// mpremark run as a program: exit codes, standard error, and the output
// bytes against reference files.

#include "CodePageMaps.h"
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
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

// Runs mpremark with the arguments in folder, standard input from a file;
// with locale, in that locale (LC_ALL), else in the test's own. A program
// that did not end by itself gets the status -1.
TResult RunProgram(const std::vector<std::string>& arguments, const TTempFolder& folder, const std::string& input = "",
                   const std::string& locale = "")
{
    const std::string in = folder / ".stdin", out = folder / ".stdout", err = folder / ".stderr";
    WriteFile(in, input);
    TLaunch launch;
    launch.Program = Program;
    launch.Arguments = arguments;
    launch.Folder = folder.Path().string();
    launch.Input = in;
    launch.Output = out;
    launch.Errors = err;
    if (!locale.empty())
        launch.Environment.emplace_back("LC_ALL", locale);
    const int status = Finish(Start(launch));
    TResult result;
    result.Status = status < 128 ? status : -1;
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

// Several fragments in one run: the lines with any of them move, as from
// a file, from standard input, and with a fragment given twice.
TEST(Cli, SeveralFragmentsInOneRun)
{
    TTempFolder folder;
    WriteFile(folder / "city.mp", ReadFile(Sample));
    const std::string commented = ReadFile(Data + "/city.comment-nas-koatuu.mp");
    TResult result = RunProgram({"comment", "-f", "Nas=", "-f", "KOATUU=", "city.mp"}, folder);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp"), commented);

    result = RunProgram({"comment", "--fragment=KOATUU=", "-fNas=", "-f", "KOATUU=", "-"}, folder, ReadFile(Sample));
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, commented);

    result = RunProgram({"uncomment", "-f", "Nas=", "-f", "KOATUU=", "city.mp_out.mp"}, folder);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "city.mp_out.mp_out.mp"), ReadFile(Data + "/city.uncomment-nas-koatuu.mp"));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"city.mp", "city.mp_out.mp", "city.mp_out.mp_out.mp"}));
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
              "mpremark: maps/x.mp: " + WithSystemWords("Invalid filename", ENOENT) + "\n"
              "mpremark: .: " + IoErrorMessage(EISDIR) + "\n");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.mp", "a.mp_out.mp", "b.mp", "b.mp_out.mp"}));
}

// An --output that names a folder takes each FILE's output under the FILE's
// own name: any number of FILEs, an earlier output replaced, -v naming each;
// a FILE whose output would be itself, and a second FILE of a name already
// written in this run, fail alone; a path ending in "/" that is no folder
// fails before anything is made.
TEST(Cli, OutputIntoAFolderUnderEachFilesOwnName)
{
    TTempFolder folder;
    const std::string map = ReadFile(Sample);
    const std::string commented = ReadFile(Data + "/city.comment.mp");
    ASSERT_EQ(::mkdir((folder / "tiles").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((folder / "other").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((folder / "build").c_str(), 0755), 0);
    WriteFile(folder / "tiles/n37-004.mp", map);
    WriteFile(folder / "tiles/n37-005.mp", map);
    WriteFile(folder / "other/n37-004.mp", "[POI]\r\nNas=9\r\n[END]\r\n");
    WriteFile(folder / "build/n37-005.mp", "earlier output\r\n");

    for (const char* into : {"build", "build/"}) {
        SCOPED_TRACE(into);
        const TResult result = RunProgram(
            {"comment", "-v", "-f", "Nas=", "-o", into, "tiles/n37-004.mp", "tiles/n37-005.mp", "other/n37-004.mp"},
            folder);
        EXPECT_EQ(result.Status, 1);
        const std::string out = std::string(into) + (std::string(into).back() == '/' ? "" : "/");
        EXPECT_EQ(result.Err,
                  "mpremark: tiles/n37-004.mp -> " + out + "n37-004.mp: 2 lines commented out of 2 objects; scanned 2 "
                  "objects (poi); skipped polyline, polygon: 1 line with the fragment left alone; code page 1251\n"
                  "mpremark: tiles/n37-005.mp -> " + out + "n37-005.mp: 2 lines commented out of 2 objects; scanned 2 "
                  "objects (poi); skipped polyline, polygon: 1 line with the fragment left alone; code page 1251\n"
                  "mpremark: " + out + "n37-004.mp: The output would replace an output of this run.\n");
        EXPECT_EQ(ReadFile(folder / "build/n37-004.mp"), commented) << "the first of the name stays";
        EXPECT_EQ(ReadFile(folder / "build/n37-005.mp"), commented);
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"build", "other", "tiles"}));
    }

    // The FILEs' own folder: each output would be its FILE.
    TResult result = RunProgram({"comment", "-f", "Nas=", "-o", "tiles", "tiles/n37-004.mp"}, folder);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "mpremark: tiles/n37-004.mp: The output would replace the input.\n");
    EXPECT_EQ(ReadFile(folder / "tiles/n37-004.mp"), map);

    // A folder that is not there, or a file, named with a "/" at the end.
    WriteFile(folder / "plain.mp", map);
    for (const char* into : {"nodir/", "plain.mp/"}) {
        result = RunProgram({"comment", "-f", "Nas=", "-o", into, "tiles/n37-004.mp", "tiles/n37-005.mp"}, folder);
        EXPECT_EQ(result.Status, 1) << into;
        EXPECT_EQ(result.Err, std::string("mpremark: ") + into + ": Invalid filename.\n");
    }
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"build", "other", "plain.mp", "tiles"}));

    // Anything else but a folder takes one FILE, as always; standard input
    // has no name to take into a folder.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"comment", "-f", "Nas=", "-o", "plain.mp", "tiles/n37-004.mp", "tiles/n37-005.mp"},
          std::vector<std::string>{"comment", "-f", "Nas=", "-o", "build", "-"}}) {
        result = RunProgram(arguments, folder, map);
        EXPECT_EQ(result.Status, 2);
        EXPECT_NE(result.Err.find("Try 'mpremark --help'"), std::string::npos) << result.Err;
    }
    EXPECT_EQ(ReadFile(folder / "plain.mp"), map);
}

// A map whose reading would lose or join text fails alone, by its line,
// through both passes, from a file or standard input, with -v too (no
// summary line for it); the other FILEs are done.
TEST(Cli, AMapThatReadingWouldDamageFailsByItsLine)
{
    TTempFolder folder;
    WriteFile(folder / "a.mp", ReadFile(Sample));
    const std::string z = "[POI]\r\nType=1\r\nNas=1\r\n\x1a\r\nData0=(1,2)\r\n[END]\r\n[POI]\r\nNas=2\r\n[END]\r\n";
    WriteFile(folder / "z.mp", z);
    WriteFile(folder / "c.mp", "; a map\r\n\r\n[POI]\r\nLabel=A\rB\r\n[END]\r\n");
    const std::string zMessage =
        "Byte 26 (Ctrl-Z) at line 4 would end the map before its end: delete that byte, or check that this is a map.";
    const std::string cMessage = "A CR alone at line 4 would join two lines: end the map's lines with CR LF.";
    for (const char* pass : {"comment", "uncomment"}) {
        SCOPED_TRACE(pass);
        TResult result = RunProgram({pass, "-q", "-f", "Nas=", "--skip=", "z.mp", "a.mp", "c.mp"}, folder);
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, "mpremark: z.mp: " + zMessage + "\nmpremark: c.mp: " + cMessage + "\n");
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.mp", "a.mp_out.mp", "c.mp", "z.mp"}));
        ::unlink((folder / "a.mp_out.mp").c_str());

        result = RunProgram({pass, "-v", "-f", "Nas=", "-o", "-", "-"}, folder, z);
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, "mpremark: -: " + zMessage + "\n");
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.mp", "c.mp", "z.mp"}));
    }
}

// With --verbose, one line on standard error after each FILE done says what
// the pass did; a FILE that fails gives its error alone.
TEST(Cli, VerboseSaysWhatEachPassDid)
{
    TTempFolder folder;
    WriteFile(folder / "city.mp", ReadFile(Sample));
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Input;  // standard input
        int Status;
        std::string Errors;
    };
    const TCase cases[] = {
        {{"comment", "-v", "-f", "Nas=", "city.mp"}, "", 0,
         "mpremark: city.mp -> city.mp_out.mp: 2 lines commented out of 2 objects; scanned 2 objects (poi); "
         "skipped polyline, polygon: 1 line with the fragment left alone; code page 1251\n"},
        {{"uncomment", "--verbose", "-f", "Nas=", "city.mp_out.mp"}, "", 0,
         "mpremark: city.mp_out.mp -> city.mp_out.mp_out.mp: 2 lines put back into 2 objects; scanned 2 objects "
         "(poi); skipped polyline, polygon: 0 commented lines with the fragment left alone; code page 1251\n"},
        // The two common mistakes: the letter case, and a kind left alone.
        {{"comment", "-v", "-f", "nas=", "-o", "-", "city.mp"}, "", 0,
         "mpremark: city.mp -> -: no line commented out; scanned 2 objects (poi); skipped polyline, polygon: 0 lines "
         "with the fragment left alone; code page 1251\n"},
        {{"comment", "-v", "-f", "Nas=", "--skip", "poi", "-o", "x.mp", "city.mp"}, "", 0,
         "mpremark: city.mp -> x.mp: 1 line commented out of 1 object; scanned 2 objects (polyline, polygon); skipped "
         "poi: 2 lines with the fragment left alone; code page 1251\n"},
        {{"comment", "-v", "-f", "KOATUU=", "--skip=", "-"}, ReadFile(Sample), 0,
         "mpremark: - -> -: 2 lines commented out of 2 objects; scanned 4 objects (poi, polyline, polygon); no kind "
         "skipped; code page 1251\n"},
        // Several fragments: each one's count, in the order given, a line
        // under the first it holds; the one in the wrong case has its 0.
        {{"comment", "-v", "-f", "Nas=", "-f", "koatuu=", "-f", "KOATUU=", "-f", "Nas=", "-o", "-", "city.mp"}, "", 0,
         "mpremark: city.mp -> -: 3 lines commented out of 2 objects (2 with \"Nas=\", 0 with \"koatuu=\", 1 with "
         "\"KOATUU=\"); scanned 2 objects (poi); skipped polyline, polygon: 2 lines with a fragment left alone; code page 1251\n"},
        {{"uncomment", "-v", "-f", "KOATUU=", "-f", "", "-f", "Nas=", "-"}, ReadFile(Data + "/city.comment-nas-koatuu.mp"),
         0,
         "mpremark: - -> -: 3 lines put back into 2 objects (1 with \"KOATUU=\", 0 with \"\", 2 with \"Nas=\"); "
         "scanned 2 objects (poi); skipped polyline, polygon: 0 commented lines with a fragment left alone; code page 1251\n"},
        {{"comment", "-v", "-f", "nas=", "-f", "koatuu=", "-o", "-", "city.mp"}, "", 0,
         "mpremark: city.mp -> -: no line commented out (0 with \"nas=\", 0 with \"koatuu=\"); scanned 2 objects "
         "(poi); skipped polyline, polygon: 0 lines with a fragment left alone; code page 1251\n"},
        // A header comment that names the tags is no object; the old names
        // are objects of their kinds, and a divider comment no header.
        {{"comment", "-v", "-f", "Name=", "--skip=", "-o", "-", "-"},
         "; Note: Do not add [POI], [POLYLINE], or [POLYGON] sections\r\n[IMG ID]\r\nName=t\r\n[END-IMG ID]\r\n", 0,
         "mpremark: - -> -: no line commented out; scanned 0 objects (poi, polyline, polygon); no kind skipped; no "
         "code page declared, the fragment taken as typed\n"},
        {{"comment", "-v", "-f", "Label=", "-o", "-", "-"},
         "; ===== [POI] =====\r\n[RGN10]\r\nLabel=a\r\n[END-RGN10]\r\n[RGN20]\r\n[END]\r\n[RGN40]\r\nLabel=b\r\n"
         "[END-RGN40]\r\n[rgn10]\r\nLabel=c\r\n[END]\r\n",
         0,
         "mpremark: - -> -: 1 line commented out of 1 object; scanned 2 objects (poi); skipped polyline, polygon: 1 "
         "line with the fragment left alone; no code page declared, the fragment taken as typed\n"},
        {{"comment", "-v", "-f", "Nas=", "city.mp", "no-such.mp", "x.mp"}, "", 1,
         "mpremark: city.mp -> city.mp_out.mp: 2 lines commented out of 2 objects; scanned 2 objects (poi); "
         "skipped polyline, polygon: 1 line with the fragment left alone; code page 1251\n"
         "mpremark: no-such.mp: File not found.\n"
         // x.mp, written above: the line object's line is a comment before it.
         "mpremark: x.mp -> x.mp_out.mp: 2 lines commented out of 2 objects; scanned 2 objects (poi); skipped "
         "polyline, polygon: 0 lines with the fragment left alone; code page 1251\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.front() + " " + c.Arguments.back());
        // -v alone: the warnings of a fragment found nowhere are left out.
        std::vector<std::string> arguments = c.Arguments;
        arguments.insert(arguments.begin() + 1, "-q");
        const TResult result = RunProgram(arguments, folder, c.Input);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.Err, c.Errors);
    }
    // Standard output carries the map alone.
    EXPECT_EQ(RunProgram({"comment", "-v", "-f", "Nas=", "-"}, folder, ReadFile(Sample)).Out,
              ReadFile(Data + "/city.comment.mp"));
}

// A fragment that moved nothing in any FILE done is a warning after the run,
// once for the run; so is every kind skipped, up front. The exit status is
// as without them, and -q leaves them out.
TEST(Cli, WarningsOfAFragmentFoundNowhereAndOfEveryKindSkipped)
{
    TTempFolder folder;
    WriteFile(folder / "a.mp", ReadFile(Sample));
    WriteFile(folder / "b.mp", ReadFile(Sample));
    struct TCase {
        std::vector<std::string> Arguments;
        int Status;
        std::string Errors;
    };
    const TCase cases[] = {
        {{"comment", "-f", "nas=", "-o", "-", "a.mp"}, 0,
         "mpremark: warning: \"nas=\" was found in no scanned object of 1 file\n"},
        // Once for the run, counting the FILEs done, not one that failed.
        {{"comment", "-f", "nas=", "-f", "Nas=", "a.mp", "b.mp", "missing.mp"}, 1,
         "mpremark: missing.mp: File not found.\n"
         "mpremark: warning: \"nas=\" was found in no scanned object of 2 files\n"},
        // Found in one FILE is found.
        {{"comment", "-f", "Nas=", "-o", "-", "a.mp"}, 0, ""},
        {{"uncomment", "-f", "Nas=", "-o", "-", "a.mp"}, 0,
         "mpremark: warning: \"Nas=\" was found in no comment line to put back, in 1 file\n"},
        {{"comment", "-f", "", "-o", "-", "a.mp"}, 0, "mpremark: warning: \"\" was found in no scanned object of 1 file\n"},
        {{"comment", "-f", "Nas=", "-s", "poi", "-s", "polyline,polygon", "-o", "-", "a.mp"}, 0,
         "mpremark: warning: --skip leaves out every kind of object: no line can move\n"},
        // No FILE done: nothing to say of the fragment.
        {{"comment", "-f", "nas=", "missing.mp"}, 1, "mpremark: missing.mp: File not found.\n"},
        {{"comment", "-q", "-f", "nas=", "-o", "-", "a.mp"}, 0, ""},
        {{"comment", "--quiet", "-f", "Nas=", "--skip=poi,polyline,polygon", "-o", "-", "a.mp"}, 0, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Arguments));
        const TResult result = RunProgram(c.Arguments, folder);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.Err, c.Errors);
        for (const char* name : {"a.mp_out.mp", "b.mp_out.mp"})
            ::unlink((folder / name).c_str());
    }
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

// The locales the program is run in below; C.UTF-8 comes with the C library
// on Debian.
const std::string Utf8Locale = "C.UTF-8";

bool LocaleExists(const std::string& name)
{
    const locale_t locale = ::newlocale(LC_ALL_MASK, name.c_str(), locale_t(0));
    if (locale)
        ::freelocale(locale);
    return locale != locale_t(0);
}

// The maps of the code page cases in one folder, every one read for its own
// code page in one run of each fragment, a failed one reported and the
// others done.
TEST(Cli, EachMapMatchedInItsOwnCodePage)
{
    ASSERT_TRUE(LocaleExists(Utf8Locale)) << "the " << Utf8Locale << " locale is missing";
    for (const char* pass : {"comment", "uncomment"}) {
        const bool commentOut = std::string(pass) == "comment";
        // One run per fragment, with all the maps of that fragment.
        std::map<std::pair<std::string, bool>, std::vector<TCodePageCase>> runs;
        for (const TCodePageCase& c : CodePageCases())
            runs[{c.Fragment, c.Raw}].push_back(c);
        for (const auto& [fragment, cases] : runs) {
            TTempFolder folder;
            std::vector<std::string> arguments = {pass, "--fragment", fragment.first};
            if (fragment.second)
                arguments.push_back("--raw-fragment");
            std::string errors;
            std::set<std::string> names;
            for (const TCodePageCase& c : cases) {
                const std::string name = std::string(c.Name) + ".mp";
                WriteFile(folder / name, commentOut ? CommentOutInput(c) : UncommentInput(c));
                arguments.push_back(name);
                names.insert(name);
                if (c.NotWritableIn)
                    errors += "mpremark: " + name + ": The fragment \"" + c.Fragment + "\"" +
                              " cannot be written in code page " + std::to_string(c.NotWritableIn) + ".\n";
                else
                    names.insert(name + "_out.mp");
            }
            const TResult result = RunProgram(arguments, folder, "", Utf8Locale);
            EXPECT_EQ(result.Status, errors.empty() ? 0 : 1) << pass;
            EXPECT_EQ(result.Err, errors) << pass;
            EXPECT_EQ(folder.Names(), names) << pass;
            for (const TCodePageCase& c : cases) {
                if (c.NotWritableIn)
                    continue;
                EXPECT_EQ(ReadFile(folder / (std::string(c.Name) + ".mp_out.mp")),
                          commentOut ? CommentOutExpected(c) : UncommentExpected(c))
                    << pass << " " << c.Name;
            }
        }
    }
}

TEST(Cli, StandardInputIsReadForItsCodePage)
{
    ASSERT_TRUE(LocaleExists(Utf8Locale));
    for (const TCodePageCase& c : CodePageCases()) {
        if (std::string(c.Name) != "CyrillicOn1251" && std::string(c.Name) != "CyrillicOn1252")
            continue;
        TTempFolder folder;
        const TResult result = RunProgram({"comment", "-f", c.Fragment, "-"}, folder, CommentOutInput(c), Utf8Locale);
        if (c.NotWritableIn) {
            EXPECT_EQ(result.Status, 1);
            EXPECT_EQ(result.Out, "");
            EXPECT_EQ(result.Err, "mpremark: -: The fragment \"" + c.Fragment + "\" cannot be written in code page 1252.\n");
        } else {
            EXPECT_EQ(result.Status, 0);
            EXPECT_EQ(result.Out, CommentOutExpected(c));
            EXPECT_EQ(result.Err, "");
        }
        EXPECT_TRUE(folder.Names().empty());
    }
}

// One fragment among several that a map's code page cannot hold: that map
// fails, naming it, and nothing is created for it; a map that can hold
// them all is done.
TEST(Cli, AFragmentAmongSeveralThatTheCodePageCannotHold)
{
    ASSERT_TRUE(LocaleExists(Utf8Locale));
    TTempFolder folder;
    const std::string on1252 = ImgId("CodePage=1252") + "[POI]\r\nNas=1\r\nLabel=Caf\xe9\r\n[END]\r\n";
    const std::string on1251 = ImgId("CodePage=1251") + "[POI]\r\nNas=1\r\nLabel=" + Cafe1251 + "\r\n[END]\r\n";
    WriteFile(folder / "west.mp", on1252);
    WriteFile(folder / "east.mp", on1251);
    const std::vector<std::string> fragments = {"-f", "Nas=", "-f", "Label=" + CafeUtf8};
    std::vector<std::string> arguments = {"comment"};
    arguments.insert(arguments.end(), fragments.begin(), fragments.end());
    arguments.insert(arguments.end(), {"west.mp", "east.mp"});
    TResult result = RunProgram(arguments, folder, "", Utf8Locale);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "mpremark: west.mp: The fragment \"Label=" + CafeUtf8 +
                              "\" cannot be written in code page 1252.\n");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"west.mp", "east.mp", "east.mp_out.mp"}));
    EXPECT_EQ(ReadFile(folder / "east.mp_out.mp"),
              ImgId("CodePage=1251") + "; Nas=1\r\n; Label=" + Cafe1251 + "\r\n[POI]\r\n[END]\r\n");

    arguments = {"uncomment"};
    arguments.insert(arguments.end(), fragments.begin(), fragments.end());
    arguments.push_back("-");
    result = RunProgram(arguments, folder, on1252, Utf8Locale);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "mpremark: -: The fragment \"Label=" + CafeUtf8 + "\" cannot be written in code page 1252.\n");
}

// Bytes that are no text in the locale's encoding: a usage error that
// names the way to give bytes; nothing is read or created.
TEST(Cli, FragmentThatIsNoTextInTheLocale)
{
    ASSERT_TRUE(LocaleExists(Utf8Locale));
    TTempFolder folder;
    WriteFile(folder / "map.mp", ImgId("CodePage=1251") + "[POI]\r\nLabel=" + Cafe1251 + "\r\n[END]\r\n");
    for (const char* pass : {"comment", "uncomment"}) {
        const TResult result = RunProgram({pass, "-f", "Label=" + Cafe1251, "map.mp"}, folder, "", Utf8Locale);
        EXPECT_EQ(result.Status, 2);
        EXPECT_EQ(result.Err,
                  "mpremark: the fragment is not valid text in the locale's encoding (UTF-8); to give its bytes "
                  "as they are, use --raw-fragment\nTry 'mpremark --help' for more information.\n");
    }
    EXPECT_EQ(folder.Names(), std::set<std::string>{"map.mp"});
}

// The C and POSIX locales name no encoding: a fragment that is valid UTF-8
// is UTF-8 text there, as a script saved in UTF-8 and run by cron gives it;
// any other is taken as its bytes, as --raw-fragment takes every one.
TEST(Cli, InTheCLocaleUtf8IsTextAndOtherBytesAreTakenAsGiven)
{
    TTempFolder folder;
    const std::string map = ImgId("CodePage=1251") + "[POI]\r\nLabel=" + Cafe1251 + "\r\nName=" + CafeUtf8 +
                            "\r\n[END]\r\n";
    WriteFile(folder / "map.mp", map);
    struct TCase {
        std::vector<std::string> Options;
        std::string Moved;
    };
    const TCase cases[] = {
        {{"-f", "Label=" + CafeUtf8}, "Label=" + Cafe1251},
        {{"-f", "Label=" + Cafe1251}, "Label=" + Cafe1251},
        {{"-f", "Name=" + CafeUtf8, "--raw-fragment"}, "Name=" + CafeUtf8},
    };
    for (const char* locale : {"C", "POSIX"}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.Moved);
            std::vector<std::string> arguments = {"comment"};
            arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
            arguments.insert(arguments.end(), {"-o", "-", "map.mp"});
            const TResult result = RunProgram(arguments, folder, "", locale);
            EXPECT_EQ(result.Status, 0);
            EXPECT_EQ(result.Err, "");
            EXPECT_EQ(result.Out.rfind(ImgId("CodePage=1251") + "; " + c.Moved + "\r\n[POI]\r\n", 0), 0u)
                << result.Out;
        }
    }
}

TEST(Cli, HelpAndVersion)
{
    TTempFolder folder;
    TResult result = RunProgram({"--help"}, folder);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out.rfind("Usage: mpremark comment --fragment TEXT", 0), 0u);
    EXPECT_NE(result.Out.find("--raw-fragment"), std::string::npos);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(RunProgram({"comment", "-h"}, folder).Out, result.Out);
    // What holds on Linux alone, in lines of one width.
    for (const char* windows : {"Windows", "ANSI", "NUL", "CON", "/?", "\\"})
        EXPECT_EQ(result.Out.find(windows), std::string::npos) << windows;
    for (const char* linux : {"FIFO", "/dev/fd/N", "C locale", "tiles/*.mp"})
        EXPECT_NE(result.Out.find(linux), std::string::npos) << linux;
    std::size_t lineStart = 0;
    for (std::size_t end = result.Out.find('\n'); end != std::string::npos;
         end = result.Out.find('\n', lineStart)) {
        EXPECT_LE(end - lineStart, 78u) << result.Out.substr(lineStart, end - lineStart);
        lineStart = end + 1;
    }
    // "/?" is a file name like any other.
    EXPECT_EQ(RunProgram({"comment", "-f", "x", "/?"}, folder).Status, 1);
    result = RunProgram({"--version"}, folder);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out.rfind("mpremark ", 0), 0u);
}

}  // namespace
}  // namespace mpremark::test
