// What a button of the window does, whatever draws it: the pass run with the
// controls' settings, and its error turned into the message box's text.

#include "FormPass.h"
#include "CodePageMaps.h"
#include "MemoryFiles.h"

#include <gtest/gtest.h>

namespace mpremark {
namespace {

const std::string Map =
    "[POI]\r\nNas=A\r\nLabel=a\r\n[END]\r\n"
    "[POLYLINE]\r\nNas=B\r\n[END]\r\n";

TEST(FormPassTest, ButtonsRunTheirPassWithTheBoxesAsSkips)
{
    struct TCase {
        const char* Name;
        TPass Pass;
        TFormControls Controls;
        std::string Input;
        std::string Output;
    };
    TFormControls defaults;
    defaults.FragmentText = "Nas=";
    TFormControls polylines = defaults;
    polylines.Skip = {true, false, true};
    TFormControls spaced = defaults;
    spaced.FragmentText = "Nas=A ";
    const TCase cases[] = {
        {"point objects only", TPass::CommentOut, defaults, Map,
         "; Nas=A\r\n[POI]\r\nLabel=a\r\n[END]\r\n[POLYLINE]\r\nNas=B\r\n[END]\r\n"},
        {"polylines only", TPass::CommentOut, polylines, Map,
         "[POI]\r\nNas=A\r\nLabel=a\r\n[END]\r\n; Nas=B\r\n[POLYLINE]\r\n[END]\r\n"},
        {"a typed fragment with a blank, as it is", TPass::CommentOut, spaced, "[POI]\r\nNas=A B\r\nNas=AB\r\n[END]\r\n",
         "; Nas=A B\r\n[POI]\r\nNas=AB\r\n[END]\r\n"},
        {"uncomment", TPass::Uncomment, defaults, "; Nas=A\r\n[POI]\r\nLabel=a\r\n[END]\r\n",
         "[POI]\r\nNas=A\r\nLabel=a\r\n[END]\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TMemoryFiles files;
        files.Files["map.mp"] = c.Input;
        TPassOptions options;
        options.Files = &files;
        EXPECT_EQ(RunFormPass(c.Pass, "map.mp", c.Controls, options), std::nullopt);
        EXPECT_EQ(files.Files["map.mp_out.mp"], c.Output);
    }
}

TEST(FormPassTest, TheFragmentIsTextWrittenInTheMapsCodePage)
{
    test::TMemoryFiles files;
    files.Files["map.mp"] = "[IMG ID]\r\nCodePage=1251\r\n[END-IMG ID]\r\n[POI]\r\nLabel=" + test::Cafe1251 +
                            "\r\nLabel=" + test::CafeUtf8 + "\r\n[END]\r\n";
    TFormControls controls;
    controls.FragmentText = test::CafeUtf8;
    TPassOptions options;
    options.Files = &files;
    EXPECT_EQ(RunFormPass(TPass::CommentOut, "map.mp", controls, options), std::nullopt);
    EXPECT_EQ(files.Files["map.mp_out.mp"], "[IMG ID]\r\nCodePage=1251\r\n[END-IMG ID]\r\n; Label=" +
                                                test::Cafe1251 + "\r\n[POI]\r\nLabel=" + test::CafeUtf8 +
                                                "\r\n[END]\r\n");
}

TEST(FormPassTest, AnErrorBecomesTheBoxTextWithItsFullStop)
{
    test::TMemoryFiles files;
    files.Files["1251.mp"] = "CodePage=1251\r\n[POI]\r\n[END]\r\n";
    TPassOptions options;
    options.Files = &files;
    TFormControls controls;
    controls.FragmentText = test::LodzUtf8;

    EXPECT_EQ(RunFormPass(TPass::CommentOut, "missing.mp", controls, options), "File not found.");
    EXPECT_EQ(RunFormPass(TPass::Uncomment, "1251.mp", controls, options),
              "The fragment cannot be written in code page 1251.");
    EXPECT_EQ(files.Files.count("1251.mp_out.mp"), 0u);
}

}  // namespace
}  // namespace mpremark
