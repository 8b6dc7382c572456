// The window's layout as data: what every toolkit's window is built from.
// The places and captions themselves are checked on each built window.

#include "FormLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace mpremark {
namespace {

TEST(FormLayoutTest, EachParentComesBeforeItsChildrenAndNamesAreUnique)
{
    std::set<std::string> seen;
    for (const TControlLayout& control : FormLayout()) {
        if (control.Kind == TControlKind::Form)
            EXPECT_STREQ(control.Parent, "");
        else
            EXPECT_EQ(seen.count(control.Parent), 1u) << control.Name << " comes before its parent";
        EXPECT_TRUE(seen.insert(control.Name).second) << control.Name << " twice";
    }
    EXPECT_EQ(FormLayout().front().Kind, TControlKind::Form);
}

TEST(FormLayoutTest, EveryControlLiesInsideItsParent)
{
    for (const TControlLayout& control : FormLayout()) {
        if (control.Kind == TControlKind::Form)
            continue;
        const TControlLayout& parent = FormControl(control.Parent);
        EXPECT_GE(control.Left, 0) << control.Name;
        EXPECT_GE(control.Top, 0) << control.Name;
        EXPECT_LE(control.Left + control.Width, parent.Width) << control.Name;
        EXPECT_LE(control.Top + control.Height, parent.Height) << control.Name;
    }
}

TEST(FormLayoutTest, TabGoesThroughTheGroupBoxsChildrenInItsPlace)
{
    // Button1 (0), Button2 (1), the group box (2) with CheckBox1 and
    // CheckBox2, CheckBox3 (3), ComboBox1 (4).
    const std::vector<std::string> expected = {"Button1",   "Button2",   "CheckBox1",
                                               "CheckBox2", "CheckBox3", "ComboBox1"};
    EXPECT_EQ(FormTabSequence(), expected);
}

TEST(FormLayoutTest, AnUnknownNameIsRefused)
{
    EXPECT_EQ(std::string(FormControl("CheckBox3").Parent), "Form1");
    EXPECT_THROW(FormControl("Button3"), std::out_of_range);
}

TEST(FormLayoutTest, LengthsScaleFrom96DotsPerInchToTheNearestPixel)
{
    struct TCase {
        int Length, Dpi, Expected;
    };
    const TCase cases[] = {
        {290, 96, 290}, {290, 144, 435}, {137, 120, 171},  // 171.25
        {21, 120, 26},                                      // 26.25
        {17, 144, 26},                                      // 25.5, away from zero
        {8, 168, 14},   {0, 192, 0},     {-3, 144, -5},     // -4.5
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ScaledToScreen(c.Length, c.Dpi), c.Expected) << c.Length << " at " << c.Dpi << " dpi";
}

}  // namespace
}  // namespace mpremark
