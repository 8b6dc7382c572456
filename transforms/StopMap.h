#pragma once
// Where, in a block of a file, a run of plain lines must stop, and where its
// lines end: one look at every byte of the block, many bytes at a time, then
// a few bit operations for each question (and for the reader's line numbers,
// how many LFs stand before a place).
//
// A plain line is one a reader gives back exactly as it stands in the file:
// it ends in CR LF, holds no other CR and no byte 26, and begins with a byte
// above 32. A pass lets most lines of a map through unchanged, so a run of
// plain lines in which none holds a byte the pass looks for can go at once,
// as it stands.
//
// A byte b, with n the byte after it (a NUL after the last byte of the
// block), is a stop when
//   - b is a byte 26, or TStopBytes::Mark, or TStopBytes::OtherMark;
//   - b and n are one of TStopBytes::Pairs;
//   - b is a CR and n no LF, or b no CR and n an LF (a lone CR, or an LF
//     without its CR);
//   - b is an LF and n a byte 0 to 32 (the next line is blank or begins
//     with blanks), or 128 to 255 (one signed comparison tells both; lines
//     of a map begin with a key or a tag, so this costs next to nothing).
// So from a line start whose first byte is above 32, every line that ends
// before the first stop is plain and holds neither mark nor pair, and the
// line after each of them begins with a byte above 32 (or holds the stop).

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mpremark {

struct TStopBytes {
    // The most pairs one map looks for.
    static constexpr int MaxPairs = 8;
    char Mark = 0;
    char OtherMark = 0;
    // The first PairCount pairs are looked for; at least one.
    char Pairs[MaxPairs][2] = {};
    int PairCount = 1;
};

// The ways of looking at the bytes, for the tests: the best one the
// processor has is used, and each gives the same map.
enum class TStopSearch { ByteByByte, Sse2, Avx2 };
bool Available(TStopSearch search);

class TStopMap {
public:
    // Maps the bytes [block, block + size): room for capacity bytes is made
    // once.
    void Build(const char* block, std::size_t size, const TStopBytes& stops);
    void Build(const char* block, std::size_t size, const TStopBytes& stops, TStopSearch search);

    // The first stop at or after from (at most the size), or the size when
    // there is none.
    std::size_t NextStop(std::size_t from) const
    {
        std::size_t lineEnd;
        return NextStop(from, lineEnd);
    }
    // The same, and in lineEnd the first LF after that stop when no other
    // stop lies between them; else npos (also when the block has no LF after
    // it).
    std::size_t NextStop(std::size_t from, std::size_t& lineEnd) const
    {
        // The size is marked as a stop: the search needs no other end.
        std::size_t word = from / 64;
        std::uint64_t ahead = Stops_[word] & (~std::uint64_t(0) << (from % 64));
        while (!ahead)
            ahead = Stops_[++word];
        const int bit = LowestBit(ahead);
        // The first stop or LF after it, most often in the same word.
        const std::uint64_t lineEnds = LineEnds_[word];
        const std::uint64_t after = (ahead & (ahead - 1)) | (lineEnds & (~std::uint64_t(1) << bit));
        const std::size_t stop = word * 64 + bit;
        if (!after)
            lineEnd = LineEndFarOn(stop);
        else
            lineEnd = (lineEnds >> LowestBit(after)) & 1 ? word * 64 + LowestBit(after) : std::size_t(-1);
        return stop;
    }
    // The LFs before at (at most the size): one look at each word.
    std::size_t LineEndsBefore(std::size_t at) const;
    // The first LF at or after from, or the size when there is none.
    std::size_t NextLineEnd(std::size_t from) const { return NextBit(LineEnds_.get(), from); }
    // Just past the last LF before at, or 0 when there is none.
    std::size_t LineStart(std::size_t at) const
    {
        // Most often the LF is in the same word.
        if (at > 0) {
            const std::size_t last = at - 1;  // the last byte that may be the LF
            const std::uint64_t before = LineEnds_[last / 64] & (~std::uint64_t(0) >> (63 - last % 64));
            if (before)
                return last / 64 * 64 + HighestBit(before) + 1;
        }
        return LineStartFarBack(at);
    }

private:
    std::size_t NextBit(const std::uint64_t* bits, std::size_t from) const
    {
        if (from >= Size_)
            return Size_;
        std::size_t word = from / 64;
        std::uint64_t ahead = bits[word] & (~std::uint64_t(0) << (from % 64));
        while (!ahead) {
            if (++word == Words_)
                return Size_;
            ahead = bits[word];
        }
        return word * 64 + LowestBit(ahead);  // no bit lies past the size
    }
    std::size_t LineStartFarBack(std::size_t at) const;
    // NextStop's line end when no stop and no LF follow the stop in its word.
    std::size_t LineEndFarOn(std::size_t stop) const;

    static int LowestBit(std::uint64_t word)
    {
#if defined(__GNUC__) || defined(__clang__)
        return __builtin_ctzll(word);
#else
        int bit = 0;
        for (; !(word & 1); word >>= 1)
            ++bit;
        return bit;
#endif
    }
    static int HighestBit(std::uint64_t word)
    {
#if defined(__GNUC__) || defined(__clang__)
        return 63 - __builtin_clzll(word);
#else
        int bit = 63;
        for (; !(word >> 63); word <<= 1)
            --bit;
        return bit;
#endif
    }

    std::size_t Size_ = 0;
    TStopSearch Search_ = TStopSearch::Avx2;  // also for counting the LFs
    std::size_t Words_ = 0;     // words of 64 bytes mapped, and one more for the size
    std::size_t Capacity_ = 0;  // room in each map, in words
    std::unique_ptr<std::uint64_t[]> Stops_;  // with the size marked too
    std::unique_ptr<std::uint64_t[]> LineEnds_;
};

}  // namespace mpremark
