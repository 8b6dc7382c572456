// The map of the stops of a block: every way of looking at the bytes (byte
// by byte, SSE2, AVX2 where the processor has them) finds exactly the stops
// and line ends that the rule gives, at every position of blocks of every
// length around 16, 32 and 64 bytes.

#include "StopMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace mpremark::test {
namespace {

// The rule, written out plainly.
bool IsStop(const std::string& block, std::size_t at, const TStopBytes& stops)
{
    const unsigned char b = static_cast<unsigned char>(block[at]);
    const unsigned char n = at + 1 < block.size() ? static_cast<unsigned char>(block[at + 1]) : 0;
    const auto is = [](unsigned char byte, char c) { return byte == static_cast<unsigned char>(c); };
    bool pair = false;
    for (int p = 0; p < stops.PairCount; ++p)
        pair = pair || (is(b, stops.Pairs[p][0]) && is(n, stops.Pairs[p][1]));
    return b == 26 || is(b, stops.Mark) || is(b, stops.OtherMark) || pair || (b == '\r') != (n == '\n') ||
           (b == '\n' && (n <= 32 || n >= 128));
}

void ExpectMapOf(const std::string& block, const TStopBytes& stops, TStopSearch search, const std::string& what)
{
    TStopMap map;
    map.Build(block.data(), block.size(), stops, search);
    // The line end of each stop: the first LF after it, when no other stop
    // lies between them.
    std::vector<std::size_t> lineEndOf(block.size() + 1, std::size_t(-1));
    for (std::size_t at = 0; at < block.size(); ++at) {
        std::size_t other = at + 1;
        while (other < block.size() && block[other] != '\n' && !IsStop(block, other, stops))
            ++other;
        if (other < block.size() && block[other] == '\n')
            lineEndOf[at] = other;
    }
    std::size_t nextStop = block.size(), nextLineEnd = block.size();
    for (std::size_t at = block.size(); at-- > 0;) {
        if (IsStop(block, at, stops))
            nextStop = at;
        if (block[at] == '\n')
            nextLineEnd = at;
        ASSERT_EQ(map.NextStop(at), nextStop) << what << ", at " << at;
        std::size_t lineEnd = 0;
        ASSERT_EQ(map.NextStop(at, lineEnd), nextStop) << what << ", at " << at;
        if (nextStop < block.size()) {
            ASSERT_EQ(lineEnd, lineEndOf[nextStop]) << what << ", stop at " << nextStop;
        }
        ASSERT_EQ(map.NextLineEnd(at), nextLineEnd) << what << ", at " << at;
        ASSERT_EQ(map.LineEndsBefore(at), static_cast<std::size_t>(std::count(block.begin(), block.begin() + at, '\n')))
            << what << ", at " << at;
    }
    ASSERT_EQ(map.LineEndsBefore(block.size() + 1), static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n')))
        << what << ", past the end";
    ASSERT_EQ(map.NextStop(block.size()), block.size()) << what;
    std::size_t lineEnd = 0;
    ASSERT_EQ(map.NextStop(block.size(), lineEnd), block.size()) << what;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at <= block.size(); ++at) {
        ASSERT_EQ(map.LineStart(at), lineStart) << what << ", at " << at;
        if (at < block.size() && block[at] == '\n')
            lineStart = at + 1;
    }
}

std::vector<TStopSearch> Searches()
{
    std::vector<TStopSearch> searches;
    for (TStopSearch search : {TStopSearch::ByteByByte, TStopSearch::Sse2, TStopSearch::Avx2})
        if (Available(search))
            searches.push_back(search);
    return searches;
}

const char* NameOf(TStopSearch search)
{
    return search == TStopSearch::ByteByByte ? "byte by byte" : search == TStopSearch::Sse2 ? "SSE2" : "AVX2";
}

std::vector<TStopBytes> StopBytesOfEveryKind()
{
    TStopBytes tagsOnly, oneByteFragment, pair, highPair, highByteFragment, nearMarkFragment;
    tagsOnly.Mark = tagsOnly.OtherMark = tagsOnly.Pairs[0][0] = '[';
    oneByteFragment = tagsOnly;
    oneByteFragment.OtherMark = 'N';
    pair = tagsOnly;
    pair.Pairs[0][0] = 'N';
    pair.Pairs[0][1] = 'a';
    highPair = tagsOnly;
    highPair.Pairs[0][0] = '\xca';
    highPair.Pairs[0][1] = ' ';
    // One-byte fragments that cannot share a table with byte 26 and the
    // mark: above 127, or with the mark's low four bits.
    highByteFragment = tagsOnly;
    highByteFragment.OtherMark = '\xe5';
    nearMarkFragment = tagsOnly;
    nearMarkFragment.OtherMark = 'K';
    // Several fragments: every count of pairs, sharing first or second
    // bytes, with the bytes of the line rules among them, and with a
    // one-byte fragment beside them.
    const char several[TStopBytes::MaxPairs][2] = {{'N', 'a'}, {'K', '\x0b'}, {'\xca', ' '}, {'N', '\xff'},
                                                   {'a', '\r'}, {'\x9b', 'a'}, {'\n', 'N'}, {' ', '\t'}};
    std::vector<TStopBytes> all = {tagsOnly, oneByteFragment, pair, highPair, highByteFragment, nearMarkFragment};
    for (int count = 2; count <= TStopBytes::MaxPairs; ++count) {
        TStopBytes pairs = count % 2 ? nearMarkFragment : tagsOnly;
        pairs.PairCount = count;
        for (int p = 0; p < count; ++p) {
            pairs.Pairs[p][0] = several[p][0];
            pairs.Pairs[p][1] = several[p][1];
        }
        all.push_back(pairs);
    }
    // Pairs whose first bytes are below 128 and differ in their low four
    // bits (AVX2 looks them up in a table), and pairs two of whose first
    // bytes share those bits ('a' and 1: looked for one by one).
    const char inTable[TStopBytes::MaxPairs][2] = {{'N', 'a'},  {'a', '\r'}, {'K', '\x0b'}, {'\n', 'N'},
                                                   {' ', '\t'}, {'x', 'x'},  {'\r', '\n'}, {'\t', '\xff'}};
    for (int count : {4, 6, 8}) {
        TStopBytes pairs = count == 6 ? oneByteFragment : tagsOnly;
        pairs.PairCount = count;
        for (int p = 0; p < count; ++p) {
            pairs.Pairs[p][0] = inTable[p][0];
            pairs.Pairs[p][1] = inTable[p][1];
        }
        all.push_back(pairs);
    }
    TStopBytes sharedBits = tagsOnly;
    sharedBits.PairCount = 3;
    const char shared[3][2] = {{'N', 'a'}, {'\x01', 'N'}, {'a', 'x'}};
    for (int p = 0; p < 3; ++p) {
        sharedBits.Pairs[p][0] = shared[p][0];
        sharedBits.Pairs[p][1] = shared[p][1];
    }
    all.push_back(sharedBits);
    return all;
}

TEST(StopMap, EverySearchFindsWhatTheRuleSays)
{
    // Bytes drawn mostly from those the rule is about, in blocks of every
    // length to past 256 bytes, so that every position of the 16, 32 and 64
    // bytes looked at together holds each of them, and every way a block
    // ends after the rounds of 128 bytes is met.
    const std::string alphabet = std::string("\r\n\x1a[Na \t\x01\xca\xffK\x0b\x9b\xe5", 15) + std::string(1, '\0') + "xxxxxxxx";
    std::mt19937 random(11);
    for (std::size_t length = 0; length <= 272; ++length) {
        for (int sample = 0; sample < 6; ++sample) {
            std::string block;
            for (std::size_t i = 0; i < length; ++i)
                block += alphabet[random() % alphabet.size()];
            int kind = 0;
            for (const TStopBytes& stops : StopBytesOfEveryKind()) {
                for (TStopSearch search : Searches())
                    ExpectMapOf(block, stops, search,
                                std::string(NameOf(search)) + ", length " + std::to_string(length) + ", kind " +
                                    std::to_string(kind));
                ++kind;
            }
        }
    }
}

TEST(StopMap, LineEndsCountedInBlocksOfEveryLength)
{
    // The LFs before a place, counted 64 words at a time, then 4, then one:
    // blocks around those sizes, with LFs dense and sparse.
    std::mt19937 random(5);
    TStopBytes stops;
    stops.Mark = '[';
    for (const std::size_t length : {4095, 4096, 4097, 4096 + 255, 8192 + 64 * 5 + 3, 70000, 256 * 1024}) {
        for (const unsigned every : {2u, 30u, 1000u}) {
            std::string block(length, 'x');
            for (char& c : block)
                if (random() % every == 0)
                    c = '\n';
            for (TStopSearch search : Searches()) {
                TStopMap map;
                map.Build(block.data(), block.size(), stops, search);
                for (std::size_t at = 0; at <= length; at += at < 300 ? 1 : 4093)
                    ASSERT_EQ(map.LineEndsBefore(at),
                              static_cast<std::size_t>(std::count(block.begin(), block.begin() + at, '\n')))
                        << NameOf(search) << ", length " << length << ", LF every " << every << ", at " << at;
                ASSERT_EQ(map.LineEndsBefore(length),
                          static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n')));
            }
        }
    }
}

TEST(StopMap, PlainLinesHaveNoStops)
{
    // Lines of a map, CR LF at each end: the only stops are the marks and
    // pairs, the LF before a blank line, and the last LF (nothing is known
    // of the line after it).
    const std::string block = "Type=0x2f00\r\nLabel=\xca\xe0\xf4\xe5 12\r\n[POI]\r\nNas=1\r\n\r\nData0=(1,2)\r\n";
    TStopBytes stops;
    stops.Mark = stops.OtherMark = '[';
    stops.Pairs[0][0] = 'N';
    stops.Pairs[0][1] = 'a';
    for (TStopSearch search : Searches()) {
        TStopMap map;
        map.Build(block.data(), block.size(), stops, search);
        std::vector<std::size_t> found;
        for (std::size_t at = map.NextStop(0); at < block.size(); at = map.NextStop(at + 1))
            found.push_back(at);
        const std::vector<std::size_t> expected = {block.find('['), block.find("Nas"), block.find("\n\r\n"),
                                                   block.size() - 1};
        EXPECT_EQ(found, expected) << NameOf(search);
    }
}

}  // namespace
}  // namespace mpremark::test
