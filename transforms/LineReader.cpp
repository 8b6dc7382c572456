#include "LineReader.h"

#include "LineBytes.h"
#include "StopMap.h"

#include <algorithm>
#include <cstring>

namespace mpremark {

TLineReader::TLineReader(TFileSystem& files, const std::string& path, std::size_t blockSize)
    : Owned_(files.OpenInput(path)), File_(Owned_.get()), BlockSize_(blockSize ? blockSize : DefaultBlockSize)
{
}

TLineReader::TLineReader(TInputFile& file, std::size_t blockSize)
    : File_(&file), BlockSize_(blockSize ? blockSize : DefaultBlockSize)
{
}

TLineReader::~TLineReader() = default;

void TLineReader::Close()
{
    Owned_.reset();
    File_ = nullptr;
    Buffer_.reset();
    Capacity_ = Pos_ = Filled_ = 0;
    FileDone_ = true;
    MapSieve_ = nullptr;
}

bool TLineReader::Fill(std::size_t keepFrom)
{
    if (FileDone_)
        return false;
    const std::size_t kept = Filled_ - keepFrom;
    // The LFs of the bytes let go, for the line numbers of messages: from
    // the block's map where there is one.
    const char* const buffer = Buffer_.get();
    LinesBefore_ += MapSieve_ ? Map_.LineEndsBefore(keepFrom)
                              : static_cast<std::size_t>(std::count(buffer, buffer + keepFrom, Lf));
    if (kept == 0 && Capacity_ != BlockSize_) {
        // Back to one block after a line that needed more.
        Buffer_.reset(new char[BlockSize_]);
        Capacity_ = BlockSize_;
    } else if (kept == Capacity_) {
        // A line longer than the buffer: it is held whole.
        const std::size_t capacity = Capacity_ * 2;
        std::unique_ptr<char[]> bigger(new char[capacity]);
        std::memcpy(bigger.get(), Buffer_.get() + keepFrom, kept);
        Buffer_ = std::move(bigger);
        Capacity_ = capacity;
    } else if (kept > 0 && keepFrom > 0) {
        std::memmove(Buffer_.get(), Buffer_.get() + keepFrom, kept);
    }
    Pos_ = 0;
    Filled_ = kept;
    MapSieve_ = nullptr;
    const std::size_t got = File_->Read(Buffer_.get() + Filled_, Capacity_ - Filled_);
    if (got == 0) {
        FileDone_ = true;
        return false;
    }
    Filled_ += got;
    return true;
}

bool TLineReader::SkipToLine()
{
    for (;;) {
        if (Stopped_) {
            if (EndCheckPending_)
                CheckNothingAfterTheEnd();
            return true;
        }
        const char* buffer = Buffer_.get();
        while (Pos_ < Filled_) {
            const unsigned char c = static_cast<unsigned char>(buffer[Pos_]);
            if (c == CtrlZ) {
                // Left unread: every later call says the same. What follows
                // it must be blank.
                Stopped_ = true;
                EndCheckPending_ = true;
                EndCheckFrom_ = Pos_ + 1;
                EndLine_ = LineAt(Pos_);
                CheckNothingAfterTheEnd();
                return true;
            }
            if (c > 32)
                return false;
            ++Pos_;
        }
        if (!Fill(Filled_))
            return true;
    }
}

void TLineReader::CheckNothingAfterTheEnd()
{
    EndCheckPending_ = false;
    for (std::size_t pos = EndCheckFrom_;;) {
        const char* const buffer = Buffer_.get();
        for (; pos < Filled_; ++pos)
            if (static_cast<unsigned char>(buffer[pos]) > 32)
                Fail(EInOutError::TCause::CtrlZBeforeTheEnd, EndLine_);
        if (!Fill(Filled_))
            return;
        pos = 0;
    }
}

std::uint64_t TLineReader::LineAt(std::size_t pos) const
{
    const char* const buffer = Buffer_.get();
    return LinesBefore_ + static_cast<std::uint64_t>(std::count(buffer, buffer + pos, Lf)) + 1;
}

void TLineReader::Fail(EInOutError::TCause cause, std::uint64_t line) const
{
    throw EInOutError::AtLine(cause, line, File_ ? File_->Path() : std::string());
}

std::string_view TLineReader::Peek(std::size_t size)
{
    while (Filled_ - Pos_ < size && Fill(Pos_)) {
    }
    return std::string_view(Buffer_.get() + Pos_, Filled_ - Pos_);
}

std::string_view TLineReader::ReadNextLine()
{
    if (AtEnd())
        return {};

    // Find the end of the physical line, reading on while it crosses blocks.
    std::size_t searched = Pos_;
    std::size_t lineEnd;  // the LF, or the end of the input
    for (;;) {
        const char* buffer = Buffer_.get();
        const void* lf = std::memchr(buffer + searched, Lf, Filled_ - searched);
        if (lf) {
            lineEnd = static_cast<const char*>(lf) - buffer;
            break;
        }
        // Fill moves the line to the front of the buffer, even at the end.
        const std::size_t searchedLength = Filled_ - Pos_;
        if (!Fill(Pos_)) {
            lineEnd = Filled_;
            break;
        }
        searched = Pos_ + searchedLength;
    }

    char* line = Buffer_.get() + Pos_;
    std::size_t length = lineEnd - Pos_;
    Pos_ = lineEnd < Filled_ ? lineEnd + 1 : lineEnd;

    // A CR alone with text after it would join two lines that a map
    // compiler reads apart: a fault, and the line's first when it stands
    // before a Ctrl-Z that would lose text too.
    const void* const z = std::memchr(line, CtrlZ, length);
    const std::size_t textEnd =
        z ? static_cast<std::size_t>(static_cast<const char*>(z) - line)
          : (length > 0 && line[length - 1] == Cr ? length - 1 : length);
    if (const char* cr = static_cast<const char*>(std::memchr(line, Cr, textEnd)))
        for (const char* after = cr + 1; after != line + textEnd; ++after)
            if (static_cast<unsigned char>(*after) > 32)
                Fail(EInOutError::TCause::LoneCr, LineAt(line - Buffer_.get()));

    // A Ctrl-Z ends the line's text; the rest of the physical line is
    // skipped, and a second Ctrl-Z in that rest ends the input. Nothing above
    // 32 may be lost so.
    if (z) {
        const std::size_t cut = static_cast<const char*>(z) - line;
        const char* const rest = line + cut + 1;
        const char* const second = static_cast<const char*>(std::memchr(rest, CtrlZ, length - cut - 1));
        for (const char* lost = rest; lost != (second ? second : line + length); ++lost)
            if (static_cast<unsigned char>(*lost) > 32)
                Fail(EInOutError::TCause::CtrlZBeforeTheEnd, LineAt(line - Buffer_.get()));
        if (second) {
            Stopped_ = true;
            // What follows it is looked at by the next AtEnd, when this line
            // is no longer in use.
            EndCheckPending_ = true;
            EndCheckFrom_ = second + 1 - Buffer_.get();
            EndLine_ = LineAt(line - Buffer_.get());
            Pos_ = Filled_;  // so that AtEnd looks no further
        }
        length = cut;
    }

    // Every CR is left out: the usual one before the LF by shortening the
    // line, any other (only blanks after it, as looked at above) by closing
    // up the line in the buffer.
    if (length > 0 && line[length - 1] == Cr)
        --length;
    if (char* cr = static_cast<char*>(std::memchr(line, Cr, length))) {
        char* out = cr;
        for (const char* in = cr; in != line + length; ++in)
            if (*in != Cr)
                *out++ = *in;
        length = out - line;
    }
    return std::string_view(line, length);
}

}  // namespace mpremark

namespace mpremark {

bool TLineReader::MapStops(const TLineSieve& sieve)
{
    if (Capacity_ != BlockSize_ || sieve.CatchesEveryLine())
        return false;
    Map_.Build(Buffer_.get(), Filled_, sieve.Stops());
    MapSieve_ = &sieve;
    return true;
}

}  // namespace mpremark
