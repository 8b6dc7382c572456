#include "StopMap.h"

#include "LineBytes.h"

#include <cstring>

// SSE2 wherever the processor is sure to have it; elsewhere (or built with
// MPREMARK_NO_SIMD) the bytes are looked at one by one.
#if !defined(MPREMARK_NO_SIMD) && (defined(__x86_64__) || defined(_M_X64) || (defined(__i386__) && defined(__SSE2__)))
#define MPREMARK_HAS_SSE2 1
#include <emmintrin.h>
#endif
// AVX2 is chosen at run time, where the compiler can build a function for it
// alone.
#if defined(MPREMARK_HAS_SSE2) && (defined(__GNUC__) || defined(__clang__))
#define MPREMARK_HAS_AVX2 1
#include <immintrin.h>
#endif

namespace mpremark {

namespace {

// The maps of the 64 bytes from at, reading at[64] as the byte after the
// last: the stops, and the LFs.
using TMapGroup = void (*)(const char* at, const TStopBytes& stops, std::uint64_t& stopBits,
                           std::uint64_t& lineEndBits);

void MapGroupByteByByte(const char* at, const TStopBytes& stops, std::uint64_t& stopBits,
                        std::uint64_t& lineEndBits)
{
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    stopBits = lineEndBits = 0;
    for (int i = 0; i < 64; ++i) {
        const unsigned char b = byte(at[i]);
        const unsigned char n = byte(at[i + 1]);
        bool stop = b == CtrlZ || b == byte(stops.Mark) || b == byte(stops.OtherMark) || (b == Cr) != (n == Lf) ||
                    (b == Lf && (n <= 32 || n >= 128));
        for (int p = 0; p < stops.PairCount; ++p)
            stop = stop || (b == byte(stops.Pairs[p][0]) && n == byte(stops.Pairs[p][1]));
        stopBits |= std::uint64_t(stop) << i;
        lineEndBits |= std::uint64_t(b == Lf) << i;
    }
}

// The bits set in one word: those of each byte, then of the word (the bits
// of the byte sums stay apart).
inline std::size_t BitsInWord(std::uint64_t v)
{
    v -= (v >> 1) & 0x5555555555555555u;
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<std::size_t>((v * 0x0101010101010101u) >> 56);
}

// Every group of 64 bytes of [block, block + size) mapped by mapGroup, the
// last one from a copy followed by NULs.
void MapBlock(TMapGroup mapGroup, const char* block, std::size_t size, const TStopBytes& stops,
              std::uint64_t* stopBits, std::uint64_t* lineEndBits)
{
    std::size_t word = 0;
    const char* at = block;
    const char* const end = block + size;
    for (; end - at > 64; at += 64, ++word)
        mapGroup(at, stops, stopBits[word], lineEndBits[word]);
    if (at == end)
        return;
    char last[65] = {};
    const std::size_t rest = static_cast<std::size_t>(end - at);
    std::memcpy(last, at, rest);
    mapGroup(last, stops, stopBits[word], lineEndBits[word]);
    if (rest < 64) {
        const std::uint64_t inBlock = (std::uint64_t(1) << rest) - 1;
        stopBits[word] &= inBlock;
        lineEndBits[word] &= inBlock;
    }
}

#ifdef MPREMARK_HAS_SSE2

// 16 bytes at a time, each compared with the byte after it through a second
// load one byte further on.
struct TSse2Stops {
    __m128i Cr, Lf, CtrlZ, Blank, Mark, OtherMark;
    __m128i First[TStopBytes::MaxPairs], Second[TStopBytes::MaxPairs];
    int PairCount;
    explicit TSse2Stops(const TStopBytes& stops)
        : Cr(_mm_set1_epi8(static_cast<char>(mpremark::Cr))),
          Lf(_mm_set1_epi8(static_cast<char>(mpremark::Lf))),
          CtrlZ(_mm_set1_epi8(static_cast<char>(mpremark::CtrlZ))),
          Blank(_mm_set1_epi8(32)),
          Mark(_mm_set1_epi8(stops.Mark)),
          OtherMark(_mm_set1_epi8(stops.OtherMark)),
          PairCount(stops.PairCount)
    {
        for (int p = 0; p < PairCount; ++p) {
            First[p] = _mm_set1_epi8(stops.Pairs[p][0]);
            Second[p] = _mm_set1_epi8(stops.Pairs[p][1]);
        }
    }
};

inline void MapSse2(const char* at, const TSse2Stops& s, unsigned& stopBits, unsigned& lineEndBits)
{
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const __m128i bIsLf = _mm_cmpeq_epi8(b, s.Lf);
    // n from 33 to 127: above 32 as a signed byte.
    const __m128i nIsKey = _mm_cmpgt_epi8(n, s.Blank);
    __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(b, s.CtrlZ), _mm_cmpeq_epi8(b, s.Mark));
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(b, s.OtherMark));
    for (int p = 0; p < s.PairCount; ++p)
        stop = _mm_or_si128(stop, _mm_and_si128(_mm_cmpeq_epi8(b, s.First[p]), _mm_cmpeq_epi8(n, s.Second[p])));
    stop = _mm_or_si128(stop, _mm_xor_si128(_mm_cmpeq_epi8(b, s.Cr), _mm_cmpeq_epi8(n, s.Lf)));
    stop = _mm_or_si128(stop, _mm_andnot_si128(nIsKey, bIsLf));
    stopBits = static_cast<unsigned>(_mm_movemask_epi8(stop));
    lineEndBits = static_cast<unsigned>(_mm_movemask_epi8(bIsLf));
}

void MapGroupSse2(const char* at, const TStopBytes& stops, std::uint64_t& stopBits, std::uint64_t& lineEndBits)
{
    const TSse2Stops s(stops);
    stopBits = lineEndBits = 0;
    for (int i = 0; i < 4; ++i) {
        unsigned stop, lineEnd;
        MapSse2(at + 16 * i, s, stop, lineEnd);
        stopBits |= std::uint64_t(stop) << (16 * i);
        lineEndBits |= std::uint64_t(lineEnd) << (16 * i);
    }
}

// The whole block, with the constants set once.
void MapBlockSse2(const char* block, std::size_t size, const TStopBytes& stops, std::uint64_t* stopBits,
                  std::uint64_t* lineEndBits)
{
    const TSse2Stops s(stops);
    std::size_t word = 0;
    const char* at = block;
    for (; block + size - at > 64; at += 64, ++word) {
        unsigned stop[4], lineEnd[4];
        for (int i = 0; i < 4; ++i)
            MapSse2(at + 16 * i, s, stop[i], lineEnd[i]);
        stopBits[word] = std::uint64_t(stop[0]) | std::uint64_t(stop[1]) << 16 | std::uint64_t(stop[2]) << 32 |
                         std::uint64_t(stop[3]) << 48;
        lineEndBits[word] = std::uint64_t(lineEnd[0]) | std::uint64_t(lineEnd[1]) << 16 |
                            std::uint64_t(lineEnd[2]) << 32 | std::uint64_t(lineEnd[3]) << 48;
    }
    MapBlock(MapGroupSse2, at, block + size - at, stops, stopBits + word, lineEndBits + word);
}

#endif

#ifdef MPREMARK_HAS_AVX2

// The same, 32 bytes at a time.
#define MPREMARK_AVX2 __attribute__((target("avx2")))

// The bytes that stop alone, as a table of 16 indexed by a byte's low four
// bits: a byte below 128 is one of them when the table holds it at its low
// four bits (every other entry differs from its index in those bits), and
// the table look gives 0 for a byte from 128 on. Byte 26 and the mark always
// fit; the other mark when it is below 128 and its low four bits are free.
struct TMarkTable {
    unsigned char Entries[16];
    bool HoldsOtherMark;
    explicit TMarkTable(const TStopBytes& stops)
    {
        for (int i = 0; i < 16; ++i)
            Entries[i] = static_cast<unsigned char>(i ^ 1);
        const auto put = [this](char mark) {
            const unsigned char byte = static_cast<unsigned char>(mark);
            unsigned char& entry = Entries[byte & 15];
            if (byte >= 128 || ((entry & 15) == (byte & 15) && entry != byte))
                return false;
            entry = byte;
            return true;
        };
        put(static_cast<char>(CtrlZ));
        put(stops.Mark);
        HoldsOtherMark = put(stops.OtherMark);
    }
};

// The pairs, as two tables of 16 indexed by a byte's low four bits, when
// their first bytes are all below 128 and differ in those bits: a byte b is
// the first byte of a pair when Firsts holds it at its low four bits (as in
// TMarkTable), and the byte after it must then be what Seconds holds there.
// Two table looks and two comparisons however many pairs there are, where
// each pair on its own takes two comparisons.
struct TPairTable {
    unsigned char Firsts[16];
    unsigned char Seconds[16] = {};
    bool HoldsThePairs = true;
    explicit TPairTable(const TStopBytes& stops)
    {
        for (int i = 0; i < 16; ++i)
            Firsts[i] = static_cast<unsigned char>(i ^ 1);
        for (int p = 0; p < stops.PairCount; ++p) {
            const unsigned char first = static_cast<unsigned char>(stops.Pairs[p][0]);
            unsigned char& entry = Firsts[first & 15];
            if (first >= 128 || (entry & 15) == (first & 15)) {
                HoldsThePairs = false;
                return;
            }
            entry = first;
            Seconds[first & 15] = static_cast<unsigned char>(stops.Pairs[p][1]);
        }
    }
};

// The pairs looked for through a TPairTable, for MapAvx2's Pairs.
constexpr int PairsInTable = 0;

struct TAvx2Stops {
    __m256i Cr, Lf, Marks, Blank, OtherMark;
    __m256i First[TStopBytes::MaxPairs], Second[TStopBytes::MaxPairs];
    __m256i Firsts, Seconds;  // with PairsInTable
};

// Pairs: the pairs looked for, as many as a map looks for, so that the
// compiler lays the comparisons out in a row; or PairsInTable.
template <bool OtherMark, int Pairs>
MPREMARK_AVX2 inline void MapAvx2(const char* at, const TAvx2Stops& s, unsigned& stopBits, unsigned& lineEndBits)
{
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    const __m256i bIsLf = _mm256_cmpeq_epi8(b, s.Lf);
    const __m256i nIsKey = _mm256_cmpgt_epi8(n, s.Blank);
    __m256i stop = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(s.Marks, b), b);
    if (OtherMark)
        stop = _mm256_or_si256(stop, _mm256_cmpeq_epi8(b, s.OtherMark));
    if (Pairs == PairsInTable) {
        const __m256i isFirst = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(s.Firsts, b), b);
        const __m256i second = _mm256_shuffle_epi8(s.Seconds, b);
        stop = _mm256_or_si256(stop, _mm256_and_si256(isFirst, _mm256_cmpeq_epi8(n, second)));
    }
    for (int p = 0; p < Pairs; ++p)
        stop = _mm256_or_si256(stop,
                               _mm256_and_si256(_mm256_cmpeq_epi8(b, s.First[p]), _mm256_cmpeq_epi8(n, s.Second[p])));
    stop = _mm256_or_si256(stop, _mm256_xor_si256(_mm256_cmpeq_epi8(b, s.Cr), _mm256_cmpeq_epi8(n, s.Lf)));
    stop = _mm256_or_si256(stop, _mm256_andnot_si256(nIsKey, bIsLf));
    stopBits = static_cast<unsigned>(_mm256_movemask_epi8(stop));
    lineEndBits = static_cast<unsigned>(_mm256_movemask_epi8(bIsLf));
}

// The words of the halves * 32 bytes from at. Each half word's bits are
// stored as they come, in the order of the bytes (x86 is little-endian): no
// shifting them together.
template <bool OtherMark, int Pairs, int Halves>
MPREMARK_AVX2 inline void MapHalvesAvx2(const char* at, const TAvx2Stops& s, std::uint64_t* stopBits,
                                        std::uint64_t* lineEndBits)
{
    unsigned stop[Halves], lineEnd[Halves];
    for (int i = 0; i < Halves; ++i)
        MapAvx2<OtherMark, Pairs>(at + 32 * i, s, stop[i], lineEnd[i]);
    for (int i = 0; i < Halves; ++i) {
        std::memcpy(reinterpret_cast<char*>(stopBits) + 4 * i, &stop[i], 4);
        std::memcpy(reinterpret_cast<char*>(lineEndBits) + 4 * i, &lineEnd[i], 4);
    }
}

// table: the mark table of stops (OtherMark: it does not hold the other
// mark); Pairs: stops.PairCount, or PairsInTable for pairs, the pair table
// of stops.
template <bool OtherMark, int Pairs>
MPREMARK_AVX2 void MapBlockAvx2(const char* block, std::size_t size, const TStopBytes& stops,
                                const TMarkTable& table, const TPairTable& pairs, std::uint64_t* stopBits,
                                std::uint64_t* lineEndBits)
{
    const __m128i marks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.Entries));
    TAvx2Stops s;
    s.Firsts = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs.Firsts)));
    s.Seconds = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs.Seconds)));
    s.Cr = _mm256_set1_epi8(static_cast<char>(Cr));
    s.Lf = _mm256_set1_epi8(static_cast<char>(Lf));
    s.Marks = _mm256_broadcastsi128_si256(marks);
    s.Blank = _mm256_set1_epi8(32);
    s.OtherMark = _mm256_set1_epi8(stops.OtherMark);
    for (int p = 0; p < Pairs; ++p) {
        s.First[p] = _mm256_set1_epi8(stops.Pairs[p][0]);
        s.Second[p] = _mm256_set1_epi8(stops.Pairs[p][1]);
    }
    std::size_t word = 0;
    const char* at = block;
    const char* const end = block + size;
    // Two words a round, while there are: half the rounds' own work. The
    // rounds' end is worked out once: fewer instructions a round than
    // comparing with the bytes left.
    const char* const roundsEnd = end - at > 128 ? at + (end - at - 1) / 128 * 128 : at;
    for (; at < roundsEnd; at += 128, word += 2)
        MapHalvesAvx2<OtherMark, Pairs, 4>(at, s, stopBits + word, lineEndBits + word);
    if (end - at > 64) {
        MapHalvesAvx2<OtherMark, Pairs, 2>(at, s, stopBits + word, lineEndBits + word);
        at += 64;
        ++word;
    }
    MapBlock(MapGroupSse2, at, block + size - at, stops, stopBits + word, lineEndBits + word);
}

// MapBlockAvx2 for each count of pairs, with the other mark looked at or
// not; number 0 with PairsInTable.
using TMapBlockAvx2 = void (*)(const char* block, std::size_t size, const TStopBytes& stops,
                               const TMarkTable& table, const TPairTable& pairs, std::uint64_t* stopBits,
                               std::uint64_t* lineEndBits);

template <int... Counts>
struct TAvx2ByPairs {
    static constexpr TMapBlockAvx2 WithOtherMark[] = {MapBlockAvx2<true, Counts>...};
    static constexpr TMapBlockAvx2 WithoutOtherMark[] = {MapBlockAvx2<false, Counts>...};
};
using TAvx2Blocks = TAvx2ByPairs<PairsInTable, 1, 2, 3, 4, 5, 6, 7, 8>;
static_assert(sizeof TAvx2Blocks::WithOtherMark / sizeof(TMapBlockAvx2) == TStopBytes::MaxPairs + 1,
              "a block function for every count of pairs");

// The bits set in each byte of v, by a table of the 16 values of a half
// byte.
MPREMARK_AVX2 inline __m256i BitsPerByte(__m256i v)
{
    const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                           0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i low = _mm256_set1_epi8(0x0f);
    return _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(v, low)),
                           _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(v, 4), low)));
}

// The same in each 64-bit word.
MPREMARK_AVX2 inline __m256i BitsPerWord(__m256i v)
{
    return _mm256_sad_epu8(BitsPerByte(v), _mm256_setzero_si256());
}

// high and low: the carry and the sum of a, b and c, bit by bit.
MPREMARK_AVX2 inline void AddBits(__m256i& high, __m256i& low, __m256i a, __m256i b, __m256i c)
{
    const __m256i u = _mm256_xor_si256(a, b);
    high = _mm256_or_si256(_mm256_and_si256(a, b), _mm256_and_si256(u, c));
    low = _mm256_xor_si256(u, c);
}

MPREMARK_AVX2 inline __m256i WordsAt(const std::uint64_t* bits)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits));
}

// The bits set in the words [bits, bits + words), by the carry-save adders
// of Harley and Seal over 16 vectors at a time: about five instructions a
// vector of 256 bits, where a popcnt of each word takes eight.
MPREMARK_AVX2 std::size_t CountBitsAvx2(const std::uint64_t* bits, std::size_t words)
{
    __m256i total = _mm256_setzero_si256();
    __m256i ones = _mm256_setzero_si256(), twos = ones, fours = ones, eights = ones;
    std::size_t word = 0;
    for (; words - word >= 64; word += 64) {
        __m256i twosA, twosB, foursA, foursB, eightsA, eightsB, sixteens;
        AddBits(twosA, ones, ones, WordsAt(bits + word), WordsAt(bits + word + 4));
        AddBits(twosB, ones, ones, WordsAt(bits + word + 8), WordsAt(bits + word + 12));
        AddBits(foursA, twos, twos, twosA, twosB);
        AddBits(twosA, ones, ones, WordsAt(bits + word + 16), WordsAt(bits + word + 20));
        AddBits(twosB, ones, ones, WordsAt(bits + word + 24), WordsAt(bits + word + 28));
        AddBits(foursB, twos, twos, twosA, twosB);
        AddBits(eightsA, fours, fours, foursA, foursB);
        AddBits(twosA, ones, ones, WordsAt(bits + word + 32), WordsAt(bits + word + 36));
        AddBits(twosB, ones, ones, WordsAt(bits + word + 40), WordsAt(bits + word + 44));
        AddBits(foursA, twos, twos, twosA, twosB);
        AddBits(twosA, ones, ones, WordsAt(bits + word + 48), WordsAt(bits + word + 52));
        AddBits(twosB, ones, ones, WordsAt(bits + word + 56), WordsAt(bits + word + 60));
        AddBits(foursB, twos, twos, twosA, twosB);
        AddBits(eightsB, fours, fours, foursA, foursB);
        AddBits(sixteens, eights, eights, eightsA, eightsB);
        total = _mm256_add_epi64(total, BitsPerWord(sixteens));
    }
    total = _mm256_slli_epi64(total, 4);
    total = _mm256_add_epi64(total, _mm256_slli_epi64(BitsPerWord(eights), 3));
    total = _mm256_add_epi64(total, _mm256_slli_epi64(BitsPerWord(fours), 2));
    total = _mm256_add_epi64(total, _mm256_slli_epi64(BitsPerWord(twos), 1));
    total = _mm256_add_epi64(total, BitsPerWord(ones));
    for (; words - word >= 4; word += 4)
        total = _mm256_add_epi64(total, BitsPerWord(WordsAt(bits + word)));
    std::size_t count = static_cast<std::size_t>(_mm256_extract_epi64(total, 0) + _mm256_extract_epi64(total, 1) +
                                                 _mm256_extract_epi64(total, 2) + _mm256_extract_epi64(total, 3));
    for (; word < words; ++word)
        count += BitsInWord(bits[word]);
    return count;
}

bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool ProcessorHasAvx2 = HasAvx2();

#endif

void MapBlockWith(TStopSearch search, const char* block, std::size_t size, const TStopBytes& stops,
                  std::uint64_t* stopBits, std::uint64_t* lineEndBits)
{
#ifdef MPREMARK_HAS_AVX2
    if (search == TStopSearch::Avx2 && ProcessorHasAvx2) {
        const TMarkTable table(stops);
        // One pair costs less on its own than through the table.
        const TPairTable pairs(stops);
        const int function = stops.PairCount >= 2 && pairs.HoldsThePairs ? PairsInTable : stops.PairCount;
        (table.HoldsOtherMark ? TAvx2Blocks::WithoutOtherMark : TAvx2Blocks::WithOtherMark)[function](
            block, size, stops, table, pairs, stopBits, lineEndBits);
        return;
    }
#endif
#ifdef MPREMARK_HAS_SSE2
    if (search != TStopSearch::ByteByByte) {
        MapBlockSse2(block, size, stops, stopBits, lineEndBits);
        return;
    }
#endif
    (void)search;
    MapBlock(MapGroupByteByByte, block, size, stops, stopBits, lineEndBits);
}

}  // namespace

bool Available(TStopSearch search)
{
    switch (search) {
    case TStopSearch::ByteByByte:
        return true;
    case TStopSearch::Sse2:
#ifdef MPREMARK_HAS_SSE2
        return true;
#else
        return false;
#endif
    case TStopSearch::Avx2:
#ifdef MPREMARK_HAS_AVX2
        return ProcessorHasAvx2;
#else
        return false;
#endif
    }
    return false;
}

void TStopMap::Build(const char* block, std::size_t size, const TStopBytes& stops)
{
    Build(block, size, stops, TStopSearch::Avx2);
}

void TStopMap::Build(const char* block, std::size_t size, const TStopBytes& stops, TStopSearch search)
{
    // The words of the bytes, and the word in which the size is marked (one
    // more when the bytes fill their last word).
    const std::size_t words = size / 64 + 1;
    if (words > Capacity_) {
        Stops_.reset(new std::uint64_t[words]);
        LineEnds_.reset(new std::uint64_t[words]);
        Capacity_ = words;
    }
    Size_ = size;
    Words_ = words;
    Search_ = search;
    Stops_[words - 1] = LineEnds_[words - 1] = 0;
    MapBlockWith(search, block, size, stops, Stops_.get(), LineEnds_.get());
    Stops_[words - 1] |= std::uint64_t(1) << (size % 64);
}

namespace {

std::size_t CountBits(const std::uint64_t* bits, std::size_t words, TStopSearch search)
{
#ifdef MPREMARK_HAS_AVX2
    if (search == TStopSearch::Avx2 && ProcessorHasAvx2)
        return CountBitsAvx2(bits, words);
#endif
    (void)search;
    std::size_t count = 0;
    for (std::size_t word = 0; word < words; ++word)
        count += BitsInWord(bits[word]);
    return count;
}

}  // namespace

std::size_t TStopMap::LineEndsBefore(std::size_t at) const
{
    at = at < Size_ ? at : Size_;
    std::size_t count = CountBits(LineEnds_.get(), at / 64, Search_);
    if (at % 64)
        count += BitsInWord(LineEnds_[at / 64] & ((std::uint64_t(1) << (at % 64)) - 1));
    return count;
}

std::size_t TStopMap::LineStartFarBack(std::size_t at) const
{
    if (at == 0)
        return 0;
    std::size_t word = (at - 1) / 64;
    std::uint64_t before = LineEnds_[word] & (~std::uint64_t(0) >> (63 - (at - 1) % 64));
    while (!before) {
        if (word == 0)
            return 0;
        before = LineEnds_[--word];
    }
    return word * 64 + HighestBit(before) + 1;
}

std::size_t TStopMap::LineEndFarOn(std::size_t stop) const
{
    // No stop and no LF after the stop in its word: the first of them in
    // the words after it (the size, marked as a stop, at the latest; there
    // is none after the size itself).
    for (std::size_t word = stop / 64 + 1; word < Words_; ++word) {
        if (const std::uint64_t next = Stops_[word] | LineEnds_[word]) {
            const int bit = LowestBit(next);
            return (LineEnds_[word] >> bit) & 1 ? word * 64 + bit : std::size_t(-1);
        }
    }
    return std::size_t(-1);
}

}  // namespace mpremark
