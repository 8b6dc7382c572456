// The wildcards of FILE arguments, which the Windows command expands itself:
// what a pattern matches, the order and spelling of the files it gives, and
// the error of a pattern that finds none.

#include "WildcardArguments.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark::test {
namespace {

const std::string Map = "[POI]\r\nNas=1\r\n[END]\r\n";
const std::string Gorod = "\xd0\x93\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4";  // Город
const std::string Karta = "\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0";  // карта

TEST(WildcardArguments, WhatAPatternMatches)
{
    struct TCase {
        std::string Pattern, Name;
        bool Matches;
    };
    const std::vector<TCase> cases = {
        {"*.mp", "city.mp", true},
        {"*.mp", "CITY.MP", true},
        {"*.mp", "city.mp_out.mp", true},
        {"*.mp", "city.mpx", false},
        {"*.mp", "mp", false},
        {"*.mp", ".mp", true},
        {"n37-0??.mp", "n37-001.mp", true},
        {"n37-0??.mp", "N37-0AB.MP", true},
        {"n37-0??.mp", "n37-01.mp", false},  // "?" is one character, never none
        {"n37-0??.mp", "n37-0001.mp", false},
        {"*", "anything", true},
        {"*.*", "README", true},  // every name, as everywhere on Windows
        {"*.*", "a.b", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYYcd", false},
        {"a*b", "a", false},
        {"*x*", "abc", false},
        {"[a].mp", "[a].mp", true},  // "[" is no wildcard
        {"[a].mp", "a.mp", false},
        // Cyrillic in any letter case, as the file system compares names.
        {"\xd0\xb3\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4*.mp", "\xd0\x93\xd0\x9e\xd0\xa0\xd0\x9e\xd0\x94-1.mp", true},
        {"?\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0.mp", Karta + ".MP", true},
        // A character beyond 16 bits is one character for "?".
        {"?.mp", "\xf0\x9f\x97\xba.mp", true},
        {"??.mp", "\xf0\x9f\x97\xba.mp", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WildcardMatches(WideFromUtf8(c.Pattern), WideFromUtf8(c.Name)), c.Matches)
            << c.Pattern << " against " << c.Name;
}

// The files of a folder that the pattern matches, folders and hidden or
// system files left out, in ordinal order in any letter case, behind the
// folder part as it was written.
TEST(WildcardArguments, FilesInOrderBehindTheFolderAsWritten)
{
    TTempFolder folder;
    std::filesystem::create_directory(PathOf(folder / "tiles"));
    for (const std::string& name : std::vector<std::string>{"b.mp", "A.mp", "a.mp_out.mp", Gorod + ".mp", Karta + ".MP", "notes.txt",
                                    "hidden.mp", "system.mp", "C.mp"})
        WriteFile(folder / "tiles\\" + name, Map);
    std::filesystem::create_directory(PathOf(folder / "tiles\\folder.mp"));
    ASSERT_TRUE(::SetFileAttributesW(WideFromUtf8(folder / "tiles\\hidden.mp").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(::SetFileAttributesW(WideFromUtf8(folder / "tiles\\system.mp").c_str(), FILE_ATTRIBUTE_SYSTEM));

    const std::vector<std::string> names = {"A.mp", "a.mp_out.mp", "b.mp", "C.mp", Gorod + ".mp", Karta + ".MP"};
    const std::string root = Utf8FromWide(folder.Path().wstring());
    for (const std::string& prefix : {folder / "tiles\\", root + "/tiles/", root + "\\TILES\\"}) {
        std::vector<std::string> expected;
        for (const std::string& name : names)
            expected.push_back(prefix + name);
        EXPECT_EQ(FilesMatching(prefix + "*.mp"), expected) << prefix;
    }

    // Relative to the working folder, and to the working folder of a drive.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path() / L"tiles");
    const std::string drive = root.substr(0, 2);
    EXPECT_EQ(FilesMatching("?.mp"), (std::vector<std::string>{"A.mp", "b.mp", "C.mp"}));
    EXPECT_EQ(FilesMatching(drive + "*.txt"), std::vector<std::string>{drive + "notes.txt"});
    EXPECT_EQ(FilesMatching(".\\" + Karta.substr(0, 2) + "*"), std::vector<std::string>{".\\" + Karta + ".MP"});
    std::filesystem::current_path(previous);
}

TEST(WildcardArguments, APatternThatFindsNoFileIsAnError)
{
    using TCause = EInOutError::TCause;
    TTempFolder folder;
    WriteFile(folder / "a.mp", Map);
    std::filesystem::create_directory(PathOf(folder / "only-a-folder.mp"));
    struct TCase {
        std::string Pattern;
        TCause Cause;
        int Code;
    };
    for (const TCase& c : {TCase{folder / "*.txt", TCause::FileNotFound, 2},
                           TCase{folder / "only-*.mp", TCause::FileNotFound, 2},
                           TCase{folder / "missing\\*.mp", TCause::InvalidFilename, 3}}) {
        try {
            FilesMatching(c.Pattern);
            ADD_FAILURE() << c.Pattern << " matched";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.Cause(), c.Cause) << c.Pattern;
            EXPECT_EQ(error.Code(), c.Code) << c.Pattern;
            EXPECT_EQ(error.Path(), c.Pattern);
        }
    }
}

// Only the arguments marked as patterns are expanded, each in its place; a
// pattern that finds nothing keeps its place with its error, and the others
// go on.
TEST(WildcardArguments, EachPatternInItsPlace)
{
    TTempFolder folder;
    for (const char* name : {"x1.mp", "x2.mp", "y.mp"})
        WriteFile(folder / name, Map);
    const std::vector<TFileArgument> arguments = ExpandWildcards(
        {folder / "y.mp", folder / "x*.mp", folder / "*.txt", folder / "x?.mp", "-"}, {false, true, true, false});
    std::vector<std::string> paths;
    for (const TFileArgument& argument : arguments)
        paths.push_back(argument.Path + (argument.Error ? std::string(" ") + argument.Error->what() : ""));
    EXPECT_EQ(paths, (std::vector<std::string>{folder / "y.mp", folder / "x1.mp", folder / "x2.mp",
                                               folder / "*.txt File not found", folder / "x?.mp", "-"}));
}

}  // namespace
}  // namespace mpremark::test
