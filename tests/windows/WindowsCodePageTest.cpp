// The fragment through the code pages of a Windows system: UTF-8 text into a
// map's code page, the ANSI code page for text given in it and for maps that
// declare none, and never a look-alike or a default character.

#include "CodePageMaps.h"
#include "TextConversion.h"
#include "FragmentError.h"
#include "MapCodePage.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark::test {
namespace {

// The tests run in the ru_RU.UTF-8 locale under Wine (CrossTests.cmake),
// which makes the ANSI code page 1251; the shared code-page cases count on
// it for the maps that declare none.
TEST(WindowsCodePages, TheTestsRunWithTheAnsiCodePage1251)
{
    ASSERT_EQ(::GetACP(), 1251u) << "start the tests with LC_ALL=ru_RU.UTF-8 (localedef -i ru_RU -f UTF-8 ru_RU.UTF-8)";
}

// A Cyrillic fragment in a map in code page 1251 moves its line; in a map in
// code page 1252 it is an error before any file is made.
TEST(WindowsCodePages, CyrillicFragmentIn1251And1252Maps)
{
    TScanSettings settings = Settings("Label=" + CafeUtf8);
    settings.FragmentEncoding = TTextEncoding::Utf8;
    const std::string map1251 = ImgId("CodePage=1251") + "[POI]\r\nLabel=" + Cafe1251 + "\r\nType=1\r\n[END]\r\n";
    EXPECT_EQ(RunOnText(TPass::CommentOut, map1251, settings),
              ImgId("CodePage=1251") + "; Label=" + Cafe1251 + "\r\n[POI]\r\nType=1\r\n[END]\r\n");
    try {
        RunOnText(TPass::CommentOut, ImgId("CodePage=1252") + "[POI]\r\nLabel=x\r\n[END]\r\n", settings);
        ADD_FAILURE() << "written in code page 1252";
    } catch (const EFragmentError& error) {
        EXPECT_EQ(error.Reason(), EFragmentError::TReason::NotWritable);
        EXPECT_EQ(std::string(error.what()), "The fragment \"Label=" + CafeUtf8 + "\" cannot be written in code page 1252");
    }
}

// Text given in the ANSI code page (as a program that reads ANSI text has
// it) is converted from there; a map that declares no known code page gets
// the fragment in the ANSI code page, and one that page cannot hold is an
// error that names it.
TEST(WindowsCodePages, TheAnsiCodePage)
{
    EXPECT_EQ(TextInCodePage(Cafe1251, TTextEncoding::Locale, 1251), Cafe1251);
    EXPECT_EQ(TextInCodePage(Cafe1251, TTextEncoding::Locale, 866), Cafe866);
    EXPECT_EQ(TextInCodePage(Cafe1251, TTextEncoding::Locale, 65001), CafeUtf8);
    EXPECT_NO_THROW(CheckText(Cafe1251, TTextEncoding::Locale));
    for (const int undeclared : {CodePageNotDeclared, 4711})
        EXPECT_EQ(TextInCodePage(CafeUtf8, TTextEncoding::Utf8, undeclared), Cafe1251) << undeclared;
    try {
        TextInCodePage(LodzUtf8, TTextEncoding::Utf8, CodePageNotDeclared);
        ADD_FAILURE() << "written in the ANSI code page";
    } catch (const EFragmentError& error) {
        EXPECT_EQ(error.Reason(), EFragmentError::TReason::NotWritable);
        EXPECT_STREQ(error.what(), "The fragment cannot be written in the system's ANSI code page 1251");
    }
}

}  // namespace
}  // namespace mpremark::test
