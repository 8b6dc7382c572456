// What a button of the window does, whatever draws it: the pass run with the
// controls' settings, and what came of it turned into the message box's
// text: a warning for a pass that moved no line, an error with its file.

#include "FormPass.h"
#include "CodePageMaps.h"
#include "EInOutError.h"
#include "MemoryFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace mpremark {
namespace {

using TOutcome = TFormPassResult::TOutcome;

const std::string Map =
    "[POI]\r\nNas=A\r\nLabel=a\r\n[END]\r\n"
    "[POLYLINE]\r\nNas=B\r\n[END]\r\n";

TFormControls ControlsWith(const std::string& fragment, TKindFlags skip = KindsSkippedAtStart())
{
    TFormControls controls;
    controls.FragmentText = fragment;
    controls.Skip = skip;
    return controls;
}

TEST(FormPassTest, ButtonsRunTheirPassWithTheBoxesAsSkips)
{
    struct TCase {
        const char* Name;
        TPass Pass;
        TFormControls Controls;
        std::string Input;
        std::string Output;
    };
    const TCase cases[] = {
        {"point objects only", TPass::CommentOut, ControlsWith("Nas="), Map,
         "; Nas=A\r\n[POI]\r\nLabel=a\r\n[END]\r\n[POLYLINE]\r\nNas=B\r\n[END]\r\n"},
        {"polylines only", TPass::CommentOut, ControlsWith("Nas=", {true, false, true}), Map,
         "[POI]\r\nNas=A\r\nLabel=a\r\n[END]\r\n; Nas=B\r\n[POLYLINE]\r\n[END]\r\n"},
        {"a typed fragment with a blank, as it is", TPass::CommentOut, ControlsWith("Nas=A "),
         "[POI]\r\nNas=A B\r\nNas=AB\r\n[END]\r\n", "; Nas=A B\r\n[POI]\r\nNas=AB\r\n[END]\r\n"},
        {"uncomment", TPass::Uncomment, ControlsWith("Nas="), "; Nas=A\r\n[POI]\r\nLabel=a\r\n[END]\r\n",
         "[POI]\r\nNas=A\r\nLabel=a\r\n[END]\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TMemoryFiles files;
        files.Files["map.mp"] = c.Input;
        TPassOptions options;
        options.Files = &files;
        const TFormPassResult result = RunFormPass(c.Pass, "map.mp", c.Controls, options);
        EXPECT_EQ(result.Outcome, TOutcome::LinesMoved);
        EXPECT_EQ(result.Text, "");
        EXPECT_EQ(files.Files["map.mp_out.mp"], c.Output);
    }
}

TEST(FormPassTest, TheFragmentIsTextWrittenInTheMapsCodePage)
{
    test::TMemoryFiles files;
    files.Files["map.mp"] = "[IMG ID]\r\nCodePage=1251\r\n[END-IMG ID]\r\n[POI]\r\nLabel=" + test::Cafe1251 +
                            "\r\nLabel=" + test::CafeUtf8 + "\r\n[END]\r\n";
    TPassOptions options;
    options.Files = &files;
    EXPECT_EQ(RunFormPass(TPass::CommentOut, "map.mp", ControlsWith(test::CafeUtf8), options).Outcome,
              TOutcome::LinesMoved);
    EXPECT_EQ(files.Files["map.mp_out.mp"], "[IMG ID]\r\nCodePage=1251\r\n[END-IMG ID]\r\n; Label=" +
                                                test::Cafe1251 + "\r\n[POI]\r\nLabel=" + test::CafeUtf8 +
                                                "\r\n[END]\r\n");
}

// A pass that moved no line still writes its output; the warning says what
// was looked for where, the likeliest reason, and the output's name.
TEST(FormPassTest, APassThatMovesNoLineSaysWhyAndWhereItsOutputIs)
{
    const TKindFlags all = {false, false, false};
    const TKindFlags none = {true, true, true};
    const TKindFlags polygons = {true, true, false};
    struct TCase {
        const char* Name;
        TPass Pass;
        TFormControls Controls;
        std::string Input;
        std::string OutputPath;  // empty: the default
        std::string Text;
    };
    const TCase cases[] = {
        {"the fragment in another letter case", TPass::CommentOut, ControlsWith("nas="), Map, "",
         "No line was commented out.\n"
         "Fragment: \"nas=\"; kinds scanned: POI.\n"
         "Letter case matters: type the fragment as the map writes it.\n"
         "The output file was still written:\nmap.mp_out.mp"},
        {"a blank typed at the end", TPass::CommentOut, ControlsWith("Nas=A "), Map, "",
         "No line was commented out.\n"
         "Fragment: \"Nas=A \"; kinds scanned: POI.\n"
         "Letter case and blanks matter: type the fragment as the map writes it (this one ends with a blank).\n"
         "The output file was still written:\nmap.mp_out.mp"},
        {"blanks typed at both ends", TPass::Uncomment, ControlsWith("\tNas=A "), Map, "",
         "No line was put back.\n"
         "Fragment: \"\tNas=A \"; kinds scanned: POI.\n"
         "Letter case and blanks matter: type the fragment as the map writes it (this one begins and ends with a "
         "blank).\n"
         "The output file was still written:\nmap.mp_out.mp"},
        {"the fragment only in a skipped kind", TPass::CommentOut, ControlsWith("Nas=B"), Map, "",
         "No line was commented out.\n"
         "Fragment: \"Nas=B\"; kinds scanned: POI.\n"
         "1 line with it stands in objects of kinds left alone: POLYLINE, POLYGON.\n"
         "The output file was still written:\nmap.mp_out.mp"},
        {"an empty fragment", TPass::CommentOut, ControlsWith("", all), Map, "",
         "No line was commented out.\n"
         "Fragment: \"\"; kinds scanned: POI, POLYLINE, POLYGON.\n"
         "An empty fragment matches nothing.\n"
         "The output file was still written:\nmap.mp_out.mp"},
        {"every kind skipped", TPass::CommentOut, ControlsWith("Nas=", none), Map, "",
         "No line was commented out.\n"
         "Fragment: \"Nas=\"; kinds scanned: no kind.\n"
         "All kinds are skipped: untick one under \"Не сканировать:\".\n"
         "2 lines with it stand in objects of kinds left alone: POI, POLYLINE, POLYGON.\n"
         "The output file was still written:\nmap.mp_out.mp"},
        {"an empty fragment and every kind skipped", TPass::Uncomment, ControlsWith("", none), Map, "",
         "No line was put back.\n"
         "Fragment: \"\"; kinds scanned: no kind.\n"
         "An empty fragment matches nothing.\n"
         "All kinds are skipped: untick one under \"Не сканировать:\".\n"
         "The output file was still written:\nmap.mp_out.mp"},
        {"no object of the kinds scanned", TPass::CommentOut, ControlsWith("Type=", polygons), Map, "",
         "No line was commented out.\n"
         "Fragment: \"Type=\"; kinds scanned: POLYGON.\n"
         "The map has no object of the kinds scanned.\n"
         "The output file was still written:\nmap.mp_out.mp"},
        {"uncomment, commented lines before a skipped kind", TPass::Uncomment, ControlsWith("Nas="),
         "[POI]\r\nNas=A\r\n[END]\r\n; Nas=B\r\n; Nas=C\r\n[POLYLINE]\r\n[END]\r\n", "",
         "No line was put back.\n"
         "Fragment: \"Nas=\"; kinds scanned: POI.\n"
         "2 commented lines with it stand before objects of kinds left alone: POLYLINE, POLYGON.\n"
         "The output file was still written:\nmap.mp_out.mp"},
        {"uncomment, in another letter case, to an output named", TPass::Uncomment, ControlsWith("koatuu=", all),
         "; KOATUU=1\r\n[POI]\r\n[END]\r\n", "maps/named.mp",
         "No line was put back.\n"
         "Fragment: \"koatuu=\"; kinds scanned: POI, POLYLINE, POLYGON.\n"
         "Letter case matters: type the fragment as the map writes it.\n"
         "The output file was still written:\nmaps/named.mp"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TMemoryFiles files;
        files.Files["map.mp"] = c.Input;
        TPassOptions options;
        options.Files = &files;
        options.OutputPath = c.OutputPath;
        TPassReport report;
        options.Report = &report;
        const TFormPassResult result = RunFormPass(c.Pass, "map.mp", c.Controls, options);
        EXPECT_EQ(result.Outcome, TOutcome::NoLineMoved);
        EXPECT_EQ(result.Text, c.Text);
        EXPECT_EQ(report.LinesMoved, 0) << "the caller's report is filled too";

        // The output is what the core writes with the same settings.
        test::TMemoryFiles expected;
        expected.Files["map.mp"] = c.Input;
        TPassOptions plain;
        plain.Files = &expected;
        RunPass(c.Pass, "map.mp", ScanSettingsFrom(c.Controls), plain);
        const std::string output = c.OutputPath.empty() ? "map.mp_out.mp" : c.OutputPath;
        ASSERT_EQ(files.Files.count(output), 1u);
        EXPECT_EQ(files.Files[output], expected.Files["map.mp_out.mp"]);
    }
}

// The in-memory files with the opening of the input failing as told.
class TFailingFiles : public test::TMemoryFiles {
public:
    std::function<void()> Fail;

    std::unique_ptr<TInputFile> OpenInput(const std::string& path) override
    {
        if (Fail)
            Fail();
        return TMemoryFiles::OpenInput(path);
    }
};

// The error box: the message with its full stop, the system's words for
// the numbered errors as the command gives them; below it the file the
// error is about, or the map chosen when the error names none.
TEST(FormPassTest, AnErrorBecomesTheBoxTextWithTheFileItIsAbout)
{
    using TCause = EInOutError::TCause;
    const std::string fullDisk = SystemErrorWords(test::TMemoryFiles::DiskFullCode);
    const std::string sharing = SystemErrorWords(32);
    const std::string noEntry = SystemErrorWords(2);
    ASSERT_FALSE(fullDisk.empty()) << "the system has words for its error numbers";
    const auto thrown = [](EInOutError error) { return [error] { throw error; }; };

    struct TCase {
        const char* Name;
        std::string Map;  // the chosen file, in the files or not
        std::function<void()> Fail;
        std::size_t SpaceLeft;
        std::string Text;
    };
    const std::size_t plenty = static_cast<std::size_t>(-1);
    const TCase cases[] = {
        {"a missing map", "missing.mp", nullptr, plenty, "File not found.\nmissing.mp"},
        {"a full disk, the error naming no file", "map.mp", nullptr, 0,
         "I/O error 28 (" + fullDisk + ").\nmap.mp"},
        {"a numbered error", "map.mp", thrown(EInOutError(TCause::Other, 32)), plenty,
         "I/O error 32 (" + sharing + ").\nmap.mp"},
        {"a missing folder", "map.mp", thrown(EInOutError(TCause::InvalidFilename, 2, "no/map.mp_out.mp")), plenty,
         "Invalid filename (" + noEntry + ").\nno/map.mp_out.mp"},
        {"another file than the map", "map.mp", thrown(EInOutError(TCause::AccessDenied, 13, "maps/out.mp")),
         plenty, "File access denied.\nmaps/out.mp"},
        {"a file the user did not name", "map.mp",
         thrown(EInOutError(TCause::AccessDenied, 13, "/tmp").WithRole("the folder for held lines, set by TMPDIR")),
         plenty, "File access denied.\n/tmp (the folder for held lines, set by TMPDIR)"},
        {"a fault of the text at a line", "map.mp", thrown(EInOutError::AtLine(TCause::LoneCr, 7)), plenty,
         "A CR alone at line 7 would join two lines: end the map's lines with CR LF.\nmap.mp"},
        {"no memory", "map.mp", [] { throw std::bad_alloc(); }, plenty,
         "Out of memory: the system would give no more.\nmap.mp"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFailingFiles files;
        files.Files["map.mp"] = Map;
        files.Fail = c.Fail;
        files.SpaceLeft = c.SpaceLeft;
        TPassOptions options;
        options.Files = &files;
        for (const TPass pass : {TPass::CommentOut, TPass::Uncomment}) {
            const TFormPassResult result = RunFormPass(pass, c.Map, ControlsWith("Nas="), options);
            EXPECT_EQ(result.Outcome, TOutcome::Failed);
            EXPECT_EQ(result.Text, c.Text);
            EXPECT_EQ(files.Files.size(), 1u) << "no output";
        }
    }
}

TEST(FormPassTest, AFragmentTheMapsCodePageCannotHoldIsAnErrorWithTheMap)
{
    test::TMemoryFiles files;
    files.Files["1251.mp"] = "CodePage=1251\r\n[POI]\r\n[END]\r\n";
    TPassOptions options;
    options.Files = &files;
    for (const TPass pass : {TPass::CommentOut, TPass::Uncomment}) {
        const TFormPassResult result = RunFormPass(pass, "1251.mp", ControlsWith(test::LodzUtf8), options);
        EXPECT_EQ(result.Outcome, TOutcome::Failed);
        EXPECT_EQ(result.Text, "The fragment \"" + test::LodzUtf8 + "\" cannot be written in code page 1251.\n1251.mp");
    }
    EXPECT_EQ(files.Files.count("1251.mp_out.mp"), 0u);
}

}  // namespace
}  // namespace mpremark
