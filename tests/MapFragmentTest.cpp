// A fragment typed as text, through both passes: matched in the code page
// each map declares, and an error, with nothing created, when that code page
// cannot hold it.

#include "CodePageMaps.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

#include <tuple>

namespace mpremark::test {
namespace {

// The case's fragment alone, or after another that none of the maps holds:
// each fragment is written in the map's code page, and the one that cannot
// be is named.
TScanSettings TypedSettings(const TCodePageCase& c, bool afterAnother = false)
{
    TScanSettings settings = afterAnother ? Several({"Nas=", c.Fragment}) : Settings(c.Fragment);
    settings.FragmentEncoding = c.Raw ? TTextEncoding::Bytes : TTextEncoding::Utf8;
    return settings;
}

class FragmentInMapCodePage : public testing::TestWithParam<std::tuple<TPass, TCodePageCase>> {};

TEST_P(FragmentInMapCodePage, MatchedInTheMapsOwnBytes)
{
    const auto& [pass, c] = GetParam();
    const std::string input = pass == TPass::CommentOut ? CommentOutInput(c) : UncommentInput(c);
    const std::string expected = pass == TPass::CommentOut ? CommentOutExpected(c) : UncommentExpected(c);
    // Read whole, and a byte at a time as from a slow pipe: the code page is
    // read ahead of the lines without disturbing them.
    for (const std::size_t chunk : {std::size_t(4096), std::size_t(1)})
    for (const bool afterAnother : {false, true}) {
        SCOPED_TRACE(afterAnother ? "after another fragment" : "alone");
        TMemoryFiles files;
        files.ReadChunk = chunk;
        files.Files["map.mp"] = input;
        TPassOptions options;
        options.Files = &files;
        if (c.NotWritableIn == 0) {
            RunPass(pass, "map.mp", TypedSettings(c, afterAnother), options);
            EXPECT_EQ(LinesOf(files.Files.at("map.mp_out.mp")), LinesOf(expected)) << "read by " << chunk;
            continue;
        }
        try {
            RunPass(pass, "map.mp", TypedSettings(c, afterAnother), options);
            ADD_FAILURE() << "the pass did not fail";
        } catch (const EFragmentError& error) {
            EXPECT_EQ(error.Reason(), EFragmentError::TReason::NotWritable);
            EXPECT_EQ(std::string(error.what()), "The fragment \"" + c.Fragment + "\" cannot be written in code page " +
                                                     std::to_string(c.NotWritableIn));
        }
        EXPECT_EQ(files.Files.size(), 1u) << "a file was created";
        EXPECT_EQ(files.Files.at("map.mp"), input);
        EXPECT_EQ(files.OpenNow, 0) << "a file was left open";
    }
}

std::string ParamName(const testing::TestParamInfo<std::tuple<TPass, TCodePageCase>>& info)
{
    return std::string(std::get<0>(info.param) == TPass::CommentOut ? "CommentOut_" : "Uncomment_") +
           std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Passes, FragmentInMapCodePage,
                         testing::Combine(testing::Values(TPass::CommentOut, TPass::Uncomment),
                                          testing::ValuesIn(CodePageCases())),
                         ParamName);

TEST(FragmentText, TextThatIsNotUtf8StopsThePassBeforeAnythingIsCreated)
{
    for (TPass pass : {TPass::CommentOut, TPass::Uncomment}) {
        TMemoryFiles files;
        files.Files["map.mp"] = ImgId("CodePage=1251") + "[POI]\r\nLabel=\xca\xe0\r\n[END]\r\n";
        TPassOptions options;
        options.Files = &files;
        TScanSettings settings = Settings("Label=\xca\xe0");
        settings.FragmentEncoding = TTextEncoding::Utf8;
        try {
            RunPass(pass, "map.mp", settings, options);
            ADD_FAILURE() << "the pass did not fail";
        } catch (const EFragmentError& error) {
            EXPECT_EQ(error.Reason(), EFragmentError::TReason::NotText);
            EXPECT_EQ(std::string(error.what()), "The fragment is not valid text in UTF-8");
        }
        EXPECT_EQ(files.Files.size(), 1u);
        EXPECT_EQ(files.OpenNow, 0);
    }
}

// ASCII is the same in every code page: such a fragment is used as it is,
// even where the map's code page is one no conversion knows.
TEST(FragmentText, AsciiFragmentsAreTheSameBytesInEveryMap)
{
    for (const std::string& header : {ImgId("CodePage=1251"), ImgId("CodePage=4711"), std::string()}) {
        const std::string map = header + "[POI]\r\nNas=1\r\nLabel=x\r\n[END]\r\n";
        TScanSettings settings = Settings("Nas=");
        settings.FragmentEncoding = TTextEncoding::Utf8;
        EXPECT_EQ(RunOnText(TPass::CommentOut, map, settings), header + "; Nas=1\r\n[POI]\r\nLabel=x\r\n[END]\r\n");
    }
}

}  // namespace
}  // namespace mpremark::test
