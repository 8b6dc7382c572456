#pragma once
// Reads a map file line by line by the byte rules of the line files:
// - AtEnd skips every byte of value 0 to 32 but 26 (blank lines, leading
//   blanks, stray control bytes); a byte 26 (Ctrl-Z) met there ends the input.
// - ReadNextLine takes the bytes up to the next LF or the end of the input,
//   leaves out every CR, and ends the line's text before a byte 26; the rest
//   of that physical line is then skipped through its LF (a further 26 in it
//   ends the input).
// Bytes are never decoded. The file is read in large blocks; a line is
// returned as a view into the block, copied only when it crosses one.
//
// Most lines of a map are plain (CR LF at the end and nothing to drop) and
// are let through by a pass unchanged: ReadPlainLines hands out a run of them
// at once, as they stand in the block.

#include "FileSystem.h"
#include "LineSieve.h"
#include "StopMap.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace mpremark {

class TLineReader {
public:
    static constexpr std::size_t DefaultBlockSize = 256 * 1024;

    // Opens an existing file for reading, to be read in blocks of blockSize
    // bytes (0: the default).
    TLineReader(TFileSystem& files, const std::string& path,
                std::size_t blockSize = DefaultBlockSize);
    // Reads a file the caller keeps open (a scratch file, standard input).
    explicit TLineReader(TInputFile& file, std::size_t blockSize = DefaultBlockSize);
    ~TLineReader();

    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    bool AtEnd()
    {
        // The blanks before a line are skipped here; the end of the buffer
        // and a byte 26 are left to SkipToLine.
        const char* const buffer = Buffer_.get();
        const std::size_t filled = Filled_;
        std::size_t pos = Pos_;
        for (; pos < filled; ++pos) {
            const unsigned char c = static_cast<unsigned char>(buffer[pos]);
            if (c > 32) {
                Pos_ = pos;
                return false;
            }
            if (c == 26)
                break;
        }
        Pos_ = pos;
        return SkipToLine();
    }
    // The next line; valid until the next call of AtEnd, ReadNextLine or
    // ReadPlainLines. Call only after AtEnd returned false.
    std::string_view ReadNextLine()
    {
        const std::size_t pos = Pos_;
        const std::size_t lineEnd = CaughtLineEnd_;
        if (pos == CaughtLine_ && lineEnd != std::size_t(-1)) {
            // Known plain: the line is its bytes before the CR LF.
            Pos_ = lineEnd + 1;
            CaughtLine_ = std::size_t(-1);
            return std::string_view(Buffer_.get() + pos, lineEnd - 1 - pos);
        }
        return ReadLineAsTheRulesSay();
    }
    // The lines from the read position on that the sieve lets through and
    // that ReadNextLine would give back as they stand, with nothing skipped
    // before them: whole lines, each with its CR LF, as in the file. None
    // (an empty view) when the next line is not such a line; ReadNextLine
    // reads it. Valid as ReadNextLine's line. Call only after AtEnd returned
    // false.
    std::string_view ReadPlainLines(const TLineSieve& sieve)
    {
        // None before the line that stopped the last run.
        const std::size_t start = Pos_;
        if (start == CaughtLine_ || (MapSieve_ != &sieve && !MapStops(sieve)))
            return {};
        const char* const buffer = Buffer_.get();
        const std::size_t stop = Map_.NextStop(start);
        if (stop == Filled_)
            return RestOfBlock();
        std::size_t end = stop + 1;
        if (buffer[stop] != '\n') {
            // A line the sieve catches, or no plain line: the run ends
            // before it, and ReadNextLine reads it.
            end = stop == start || buffer[stop - 1] == '\n' ? stop : std::max(start, Map_.LineStart(stop));
            CaughtLine_ = end;
            CaughtLineEnd_ = PlainLineEnd(stop);
        }
        // Else the line that ends at the stop is plain, and the next one
        // begins with a blank or is no plain line.
        Pos_ = end;
        return std::string_view(buffer + start, end - start);
    }
    void Close();

    // The file being read; only while open.
    const TInputFile& File() const { return *File_; }

    // The bytes not yet read, at least size of them unless the file ends
    // first: reads more into the buffer only while there are fewer. Nothing
    // is consumed; the next line still starts where it did. Valid until the
    // next call.
    std::string_view Peek(std::size_t size);

private:
    // AtEnd past its first look.
    bool SkipToLine();
    // ReadNextLine for any line, byte by byte.
    std::string_view ReadLineAsTheRulesSay();
    // Maps the stops of the sieve in the buffer; false when the buffer was
    // grown for a long line, which is left to ReadNextLine.
    bool MapStops(const TLineSieve& sieve);
    // ReadPlainLines with no stop before the end of the block: every whole
    // line of the rest of it.
    std::string_view RestOfBlock();
    // The LF of the line in which the stop at stop stands, when it is a plain
    // line and the stop a mark or pair that ReadNextLine gives back as it
    // stands; else npos.
    std::size_t PlainLineEnd(std::size_t stop) const
    {
        const std::size_t lf = Map_.LineEndAfterLoneStop(stop);
        const char c = Buffer_[stop];
        return lf < Filled_ && Buffer_[lf - 1] == '\r' && c != 26 && (c != '\r' || stop + 1 == lf)
                   ? lf
                   : std::size_t(-1);
    }
    // Reads more of the file behind the bytes from keepFrom on, moving them
    // to the front of the buffer (and growing it when they fill it).
    // Returns false at the end of the file.
    bool Fill(std::size_t keepFrom);

    std::unique_ptr<TInputFile> Owned_;
    TInputFile* File_;
    std::size_t BlockSize_;
    std::unique_ptr<char[]> Buffer_;
    std::size_t Capacity_ = 0;
    std::size_t Pos_ = 0;     // read position in the buffer
    std::size_t Filled_ = 0;  // end of the bytes in the buffer
    bool FileDone_ = false;   // the file has no more bytes
    bool Stopped_ = false;    // a Ctrl-Z ended the input
    // The line that stopped the last run of plain lines: where it begins
    // (no line when not Pos_), and its LF when it is a plain line (else npos).
    std::size_t CaughtLine_ = std::size_t(-1);
    std::size_t CaughtLineEnd_ = 0;
    // The stops of the sieve MapSieve_ in the buffer, once they are needed.
    TStopMap Map_;
    const TLineSieve* MapSieve_ = nullptr;
};

}  // namespace mpremark
