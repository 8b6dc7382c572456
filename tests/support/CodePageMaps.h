#pragma once
// Maps that declare their code pages in different ways, each with a line
// that holds a typed fragment in the map's own code page and a line that
// holds the same text in another encoding: what both passes write when the
// fragment is matched in the map's code page. Shared by the tests of the
// passes, of the command and of the window.
//
// A map that declares no code page gets the fragment in the locale's
// encoding, or as typed in the C locale: UTF-8 in every run of these tests
// (the passes' tests run in the C locale, the command's in C.UTF-8, the
// window's in the locale it is started in, C or a UTF-8 one). On Windows it
// gets it in the system's ANSI code page: 1251 in the Windows test runs
// (under Wine in the ru_RU.UTF-8 locale).

#include <string>
#include <vector>

namespace mpremark::test {

const std::string CafeUtf8 = "\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5";  // "Кафе"
const std::string Cafe1251 = "\xca\xe0\xf4\xe5";
const std::string Cafe866 = "\x8a\xa0\xe4\xa5";
const std::string LodzUtf8 = "\xc5\x81\xc3\xb3\x64\xc5\xba";  // "Łódź"
const std::string Lodz1250 = "\xa3\xf3\x64\x9f";

// "Кафе" in a map that declares no code page, and in another encoding.
#ifdef _WIN32
const std::string CafeUndeclared = Cafe1251;
const std::string CafeUndeclaredOther = CafeUtf8;
#else
const std::string CafeUndeclared = CafeUtf8;
const std::string CafeUndeclaredOther = Cafe1251;
#endif

struct TCodePageCase {
    const char* Name;
    std::string Header;     // the map's lines before its objects
    std::string Fragment;   // UTF-8 text, or bytes when Raw
    bool Raw;               // the fragment's bytes are taken as given
    std::string InMap;      // the fragment as the map holds it: its line moves
    std::string Other;      // the same text in another encoding: its line stays
    int NotWritableIn;      // the code page that cannot hold the fragment, or 0
};

inline std::string ImgId(const std::string& codePageLine)
{
    return "[IMG ID]\r\nID=1\r\n" + codePageLine + "\r\nLevels=2\r\n[END-IMG ID]\r\n";
}

inline std::vector<TCodePageCase> CodePageCases()
{
    const std::string longComment = "; " + std::string(9000, 'x') + "\r\n";
    return {
        {"CyrillicOn1251", ImgId("CodePage=1251"), CafeUtf8, false, Cafe1251, CafeUtf8, 0},
        {"CyrillicOn1252", ImgId("Codepage=1252"), CafeUtf8, false, Cafe1251, CafeUtf8, 1252},
        {"PolishOn1250", ImgId("CodePage=1250"), LodzUtf8, false, Lodz1250, LodzUtf8, 0},
        {"CyrillicOnDos866", ImgId("CodePage=866"), CafeUtf8, false, Cafe866, Cafe1251, 0},
        {"KeyInLowerCase", ImgId("codepage=1251"), CafeUtf8, false, Cafe1251, CafeUtf8, 0},
        {"BlanksAroundTheValue", ImgId("CodePage = 1251 "), CafeUtf8, false, Cafe1251, CafeUtf8, 0},
        {"Utf8Map", ImgId("CodePage=65001"), CafeUtf8, false, CafeUtf8, Cafe1251, 0},
        {"CodePageZero", ImgId("Codepage=0"), CafeUtf8, false, CafeUndeclared, CafeUndeclaredOther, 0},
        {"UnknownCodePage", ImgId("CodePage=4711"), CafeUtf8, false, CafeUndeclared, CafeUndeclaredOther, 0},
        {"NoHeader", "", CafeUtf8, false, CafeUndeclared, CafeUndeclaredOther, 0},
        {"CommentedCodePage", "; CodePage=1251\r\n", CafeUtf8, false, CafeUndeclared, CafeUndeclaredOther, 0},
        {"CodePageOnlyInsideAnObject", "[POLYLINE]\r\nCodePage=1251\r\n[END]\r\n", CafeUtf8, false, CafeUndeclared,
         CafeUndeclaredOther, 0},
        {"CodePagePastTheSearchLimit", longComment + ImgId("CodePage=1251"), CafeUtf8, false, CafeUndeclared,
         CafeUndeclaredOther, 0},
        {"RawBytesOn1251", ImgId("CodePage=1251"), Cafe1251, true, Cafe1251, CafeUtf8, 0},
        {"RawBytesOn1252", ImgId("CodePage=1252"), Cafe1251, true, Cafe1251, CafeUtf8, 0},
    };
}

// Comment-out: the line with the fragment leaves its object.
inline std::string CommentOutInput(const TCodePageCase& c)
{
    return c.Header + "[POI]\r\nLabel=" + c.InMap + "\r\nName=" + c.Other + "\r\nType=0x2a00\r\n[END]\r\n";
}

inline std::string CommentOutExpected(const TCodePageCase& c)
{
    return c.Header + "; Label=" + c.InMap + "\r\n[POI]\r\nName=" + c.Other + "\r\nType=0x2a00\r\n[END]\r\n";
}

// Uncomment: the commented line with the fragment goes back into the object.
inline std::string UncommentInput(const TCodePageCase& c)
{
    return c.Header + "; Label=" + c.InMap + "\r\n; Name=" + c.Other + "\r\n[POI]\r\nType=0x2a00\r\n[END]\r\n";
}

inline std::string UncommentExpected(const TCodePageCase& c)
{
    return c.Header + "; Name=" + c.Other + "\r\n[POI]\r\nLabel=" + c.InMap + "\r\nType=0x2a00\r\n[END]\r\n";
}

}  // namespace mpremark::test
