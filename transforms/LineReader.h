#pragma once
// Reads a map file line by line by the byte rules of the line files:
// - AtEnd skips every byte of value 0 to 32 but 26 (blank lines, leading
//   blanks, stray control bytes); a byte 26 (Ctrl-Z) met there ends the input.
// - ReadNextLine takes the bytes up to the next LF or the end of the input,
//   leaves out every CR, and ends the line's text before a byte 26; the rest
//   of that physical line is then skipped through its LF (a further 26 in it
//   ends the input).
// Where that would lose or join text, the file fails instead, with the line
// (EInOutError, CtrlZBeforeTheEnd or LoneCr): a byte above 32 after a 26
// that ends the input, or on the rest of a line after a 26 in it; or a CR
// alone inside a line with a byte above 32 after it, which a map compiler
// takes for a line end. A trailing Ctrl-Z (the DOS end mark) and a CR with
// only blanks after it read as the rules say.
// Bytes are never decoded. The file is read in large blocks; a line is
// returned as a view into the block, copied only when it crosses one.
//
// Most lines of a map are plain (CR LF at the end and nothing to drop) and
// are let through by a pass unchanged: ReadRun hands out a run of them at
// once, as they stand in the block, with the line that ended the run.

#include "EInOutError.h"
#include "FileSystem.h"
#include "LineSieve.h"
#include "StopMap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    // ReadRun. Call only after AtEnd returned false.
    std::string_view ReadNextLine();

    // What ReadRun read.
    struct TRun {
        // The lines from the read position on that the sieve lets through
        // and that ReadNextLine would give back as they stand, with nothing
        // skipped before them: whole lines, each with its CR LF, as in the
        // file. May be none.
        std::string_view PlainLines;
        // The line after them, as ReadNextLine gives it, when it was read too
        // (most often a line the sieve catches).
        std::string_view Line;
        bool HasLine = false;
        // Where in Line the sieve caught it, when that is the only place in
        // it where a byte the sieve stops at (a "[" or the fragment's first
        // bytes) may stand; at most Line's size. npos when not known.
        std::size_t CaughtAt = std::string_view::npos;
    };
    // Reads a run of plain lines and the line after it; or the run alone
    // when that line is not read at once (it begins with blanks, or after the
    // block); or that line alone. Never nothing. Both are valid as
    // ReadNextLine's line. False at the end of the input (as AtEnd).
    bool ReadRun(const TLineSieve& sieve, TRun& run)
    {
        if (AtEnd())
            return false;
        run = ReadRunAtLine(sieve);
        return true;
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
    // ReadRun from the start of a line (AtEnd returned false).
    TRun ReadRunAtLine(const TLineSieve& sieve)
    {
        const std::size_t start = Pos_;
        if (MapSieve_ != &sieve && !MapStops(sieve))
            return {{}, ReadNextLine(), true};
        const char* const buffer = Buffer_.get();
        std::size_t lineEnd;
        const std::size_t stop = Map_.NextStop(start, lineEnd);
        std::size_t end;  // of the run
        if (stop < Filled_ && buffer[stop] != '\n') {
            // A line the sieve catches, or no plain line: the run ends
            // before it, and it is read with the run when it is plain.
            end = stop == start || buffer[stop - 1] == '\n' ? stop : std::max(start, Map_.LineStart(stop));
            const std::size_t lf = PlainLineEnd(stop, lineEnd);
            if (lf != std::size_t(-1)) {
                Pos_ = lf + 1;
                return {std::string_view(buffer + start, end - start),
                        std::string_view(buffer + end, lf - 1 - end), true, stop - end};
            }
        } else {
            // The line that ends at the stop is plain, and the next one
            // begins with a blank or is no plain line; or the block ends
            // first, and its whole lines are the run.
            end = stop < Filled_ ? stop + 1 : std::max(start, Map_.LineStart(Filled_));
        }
        if (end == start)
            return {{}, ReadNextLine(), true};
        Pos_ = end;
        return {std::string_view(buffer + start, end - start), {}, false};
    }
    // AtEnd past its first look.
    bool SkipToLine();
    // After a 26 that ends the input: throws unless every byte from
    // EndCheckFrom_ to the end of the file is 32 or less.
    void CheckNothingAfterTheEnd();
    // The line of the byte at pos of the buffer, counted from 1.
    std::uint64_t LineAt(std::size_t pos) const;
    [[noreturn]] void Fail(EInOutError::TCause cause, std::uint64_t line) const;
    // Maps the stops of the sieve in the buffer; false when the buffer was
    // grown for a long line, which is left to ReadNextLine, or when the
    // sieve catches every line.
    bool MapStops(const TLineSieve& sieve);
    // lf, the stop's line end in the map, when the line in which the stop
    // stands is a plain line that ends there and the stop a mark or pair that
    // ReadNextLine gives back as it stands; else npos.
    std::size_t PlainLineEnd(std::size_t stop, std::size_t lf) const
    {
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
    // Whether the bytes after that Ctrl-Z, from EndCheckFrom_ of the buffer
    // on, are still to be looked at; the line of the Ctrl-Z.
    bool EndCheckPending_ = false;
    std::size_t EndCheckFrom_ = 0;
    std::uint64_t EndLine_ = 0;
    // The LFs of the file before the buffer's first byte.
    std::uint64_t LinesBefore_ = 0;
    // The stops of the sieve MapSieve_ in the buffer, once they are needed.
    TStopMap Map_;
    const TLineSieve* MapSieve_ = nullptr;
};

}  // namespace mpremark
