// The title rule for the caption of the window's message boxes, with a lower
// case that stands for a toolkit's (Latin and Cyrillic capitals).

#include "ApplicationTitle.h"

#include <gtest/gtest.h>

namespace mpremark {
namespace {

char16_t SmallLetter(char16_t unit)
{
    if (unit >= u'A' && unit <= u'Z')
        return unit + (u'a' - u'A');
    if (unit >= u'А' && unit <= u'Я')
        return unit + (u'а' - u'А');
    return unit;
}

TEST(ApplicationTitleTest, FileNameUpToTheFirstDotWithOnlyItsFirstLetterKept)
{
    struct TCase {
        const char16_t* Path;
        const char16_t* Title;
    };
    const TCase cases[] = {
        {u"/usr/bin/mpremark-gui", u"mpremark-gui"},
        {u"/usr/bin/MPREMARK-GUI", u"Mpremark-gui"},
        {u"/opt/bin/mpRemark", u"mpremark"},
        {u"/opt/Tools/MpRemark.Gui.exe", u"Mpremark"},
        {u"/opt/map.tools/Remark", u"Remark"},
        {u"/usr/bin/РЕМАРЩИК.exe", u"Ремарщик"},
        {u"/usr/bin/9LIVES", u"9lives"},
        {u"REMARK", u"Remark"},
        {u"/usr/bin/.Remark", u""},
        {u"/usr/bin/", u""},
#ifdef _WIN32
        {u"C:\\Program Files\\mpremark\\MPREMARK-GUI.EXE", u"Mpremark-gui"},
        {u"C:\\Maps.v2/tools\\Remark.exe", u"Remark"},
#else
        // A backslash is an ordinary character of a POSIX file name.
        {u"/opt/a\\B", u"a\\b"},
#endif
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ApplicationTitle(c.Path, SmallLetter), c.Title);
}

}  // namespace
}  // namespace mpremark
