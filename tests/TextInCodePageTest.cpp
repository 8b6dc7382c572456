// Typed text as bytes of a map's code page, by the system's conversion: the
// known code pages, characters a code page cannot hold (never a look-alike
// or a "?"), text that is not valid in its encoding, and the locale's
// encoding with its C-locale rule.

#include "TextConversion.h"
#include "FragmentError.h"
#include "MapCodePage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace mpremark {
namespace {

// The known code pages, as MapCodePage.h lists them.
const std::vector<int> KnownCodePages = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874,
                                         932,  936,  949,  950,  437,  737,  775,  850,  852,  855,
                                         857,  860,  861,  862,  863,  864,  865,  866,  869,  20866,
                                         21866, 65001};

TEST(CodePages, EveryKnownOneHoldsAsciiAsItIsHere)
{
    for (const int codePage : KnownCodePages) {
        ASSERT_NE(CodePageEncodingName(codePage), nullptr) << codePage;
        EXPECT_EQ(TextInCodePage("KOATUU= Nas=1;[POI]~", TTextEncoding::Utf8, codePage), "KOATUU= Nas=1;[POI]~")
            << "code page " << codePage << " (" << CodePageEncodingName(codePage) << ")";
    }
    for (const int unknown : {0, 1, 1200, 1249, 1259, 4711, 65000, 65002})
        EXPECT_EQ(CodePageEncodingName(unknown), nullptr) << unknown;
}

TEST(TextInCodePage, LettersOfEachScript)
{
    struct TCase {
        int CodePage;
        std::string Utf8;
        std::string Bytes;
    };
    const std::vector<TCase> cases = {
        {1251, "Label=\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5", "Label=\xca\xe0\xf4\xe5"},  // Кафе
        {866, "\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5", "\x8a\xa0\xe4\xa5"},
        {20866, "\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5", "\xeb\xc1\xc6\xc5"},
        {1250, "\xc5\x81\xc3\xb3\x64\xc5\xba", "\xa3\xf3\x64\x9f"},                  // Łódź
        {1252, "Caf\xc3\xa9 \xe2\x82\xac", "Caf\xe9 \x80"},                         // Café €
        {1253, "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1", "\xc1\xe8\xde\xed\xe1"},  // Αθήνα
        {932, "\xe6\x9d\xb1\xe4\xba\xac", "\x93\x8c\x8b\x9e"},                      // 東京
        {65001, "\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5", "\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TextInCodePage(c.Utf8, TTextEncoding::Utf8, c.CodePage), c.Bytes) << c.CodePage;
}

TEST(TextInCodePage, ACharacterTheCodePageLacksIsAnError)
{
    struct TCase {
        int CodePage;
        std::string Utf8;
    };
    const std::vector<TCase> cases = {
        {1252, "\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5"},  // Кафе
        {1252, "\xc5\x81\xc3\xb3\x64\xc5\xba"},      // Łódź: Ł has the look-alike L in 1252
        {1252, "\xc5\x9f"},                          // ş: s
        {1251, "\xc5\x81\xc3\xb3\x64\xc5\xba"},
        {866, "\xe2\x82\xac"},                       // €
        {1250, "Label=\xe2\x80\x9c\xe2\x98\x95"},    // “☕: the mark is there, the cup not
    };
    for (const TCase& c : cases) {
        try {
            const std::string bytes = TextInCodePage(c.Utf8, TTextEncoding::Utf8, c.CodePage);
            ADD_FAILURE() << "written in code page " << c.CodePage << " as " << testing::PrintToString(bytes);
        } catch (const EFragmentError& error) {
            EXPECT_EQ(error.Reason(), EFragmentError::TReason::NotWritable);
            EXPECT_EQ(error.what(), "The fragment cannot be written in code page " + std::to_string(c.CodePage));
        }
    }
}

TEST(TextInCodePage, TextThatIsNotValidUtf8)
{
    for (const std::string& text : {std::string("\xca\xe0\xf4\xe5"), std::string("ab\xd0"),
                                    std::string("\xed\xa0\x80"), std::string("\xc0\xaf")}) {
        for (const int codePage : {1251, 65001, 0}) {
            try {
                TextInCodePage(text, TTextEncoding::Utf8, codePage);
                ADD_FAILURE() << "taken as UTF-8: " << testing::PrintToString(text);
            } catch (const EFragmentError& error) {
                EXPECT_EQ(error.Reason(), EFragmentError::TReason::NotText);
                EXPECT_STREQ(error.what(), "The fragment is not valid text in UTF-8");
            }
        }
        EXPECT_THROW(CheckText(text, TTextEncoding::Utf8), EFragmentError);
    }
    EXPECT_NO_THROW(CheckText("Label=\xd0\x9a", TTextEncoding::Utf8));
}

TEST(TextInCodePage, BytesAreTakenAsGiven)
{
    for (const int codePage : {1251, 1252, 65001, 0}) {
        EXPECT_EQ(TextInCodePage("\xca\xe0\xff", TTextEncoding::Bytes, codePage), "\xca\xe0\xff");
        EXPECT_NO_THROW(CheckText("\xca\xe0\xff", TTextEncoding::Bytes));
    }
}

#ifndef _WIN32
// The locale of a POSIX system (on Windows the ANSI code page takes its
// place).

// The C locale names plain ASCII: there, text in its encoding that is valid
// UTF-8 is UTF-8 text, any other the bytes given; and a map that declares
// no code page gets any text as it came. These tests run in the C locale,
// as a program that never calls setlocale does.
TEST(TextInCodePage, InTheCLocale)
{
    ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    for (const int codePage : {1251, 1252, 65001, 0})
        EXPECT_EQ(TextInCodePage("\xca\xe0\xff", TTextEncoding::Locale, codePage), "\xca\xe0\xff") << codePage;
    EXPECT_NO_THROW(CheckText("\xca\xe0\xff", TTextEncoding::Locale));
    EXPECT_EQ(TextInCodePage("\xd0\x9a", TTextEncoding::Utf8, CodePageNotDeclared), "\xd0\x9a");
    EXPECT_EQ(TextInCodePage("\xd0\x9a", TTextEncoding::Utf8, 4711), "\xd0\x9a");
    // Кафе typed in UTF-8, as a script saved in UTF-8 and run by cron gives it.
    const std::string cafe = "\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5";
    EXPECT_EQ(TextInCodePage(cafe, TTextEncoding::Locale, 1251), "\xca\xe0\xf4\xe5");
    EXPECT_EQ(TextInCodePage(cafe, TTextEncoding::Locale, 866), "\x8a\xa0\xe4\xa5");
    EXPECT_EQ(TextInCodePage(cafe, TTextEncoding::Locale, 65001), cafe);
    EXPECT_EQ(TextInCodePage(cafe, TTextEncoding::Locale, CodePageNotDeclared), cafe);
    EXPECT_NO_THROW(CheckText(cafe, TTextEncoding::Locale));
    EXPECT_THROW(TextInCodePage(cafe, TTextEncoding::Locale, 1252), EFragmentError) << "Cyrillic in code page 1252";
    // Bytes that are no UTF-8 (a stray continuation byte, one cut short).
    EXPECT_EQ(TextInCodePage("\x9a" "abc", TTextEncoding::Locale, 1251), "\x9a" "abc");
    EXPECT_EQ(TextInCodePage("ab\xd0", TTextEncoding::Locale, 1251), "ab\xd0");
}

// The locale of the process for the life of the object.
class TScopedLocale {
public:
    explicit TScopedLocale(const char* name) : Previous_(std::setlocale(LC_ALL, nullptr))
    {
        Set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~TScopedLocale() { std::setlocale(LC_ALL, Previous_.c_str()); }
    bool IsSet() const { return Set_; }

private:
    std::string Previous_;
    bool Set_ = false;
};

TEST(TextInCodePage, InAUtf8Locale)
{
    TScopedLocale locale("C.UTF-8");
    ASSERT_TRUE(locale.IsSet()) << "the C.UTF-8 locale is missing";
    const std::string cafe = "\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5";
    EXPECT_EQ(TextInCodePage(cafe, TTextEncoding::Locale, 1251), "\xca\xe0\xf4\xe5");
    EXPECT_EQ(TextInCodePage(cafe, TTextEncoding::Locale, CodePageNotDeclared), cafe);
    EXPECT_EQ(TextInCodePage(cafe, TTextEncoding::Utf8, CodePageNotDeclared), cafe);
    try {
        CheckText("\xca\xe0\xf4\xe5", TTextEncoding::Locale);
        ADD_FAILURE() << "cp1251 bytes taken as UTF-8 text";
    } catch (const EFragmentError& error) {
        EXPECT_EQ(error.Reason(), EFragmentError::TReason::NotText);
        EXPECT_EQ(error.Encoding(), "the locale's encoding (UTF-8)");
    }
    EXPECT_THROW(TextInCodePage("\xca\xe0\xf4\xe5", TTextEncoding::Locale, 1251), EFragmentError);
}
#endif

}  // namespace
}  // namespace mpremark
