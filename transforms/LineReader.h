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

#include "FileSystem.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace mpremark {

class TLineReader {
public:
    static constexpr std::size_t DefaultBlockSize = 256 * 1024;

    // Opens an existing file for reading.
    TLineReader(TFileSystem& files, const std::string& path,
                std::size_t blockSize = DefaultBlockSize);
    // Reads a file the caller keeps open (a scratch file, standard input).
    explicit TLineReader(TInputFile& file, std::size_t blockSize = DefaultBlockSize);
    ~TLineReader();

    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    bool AtEnd();
    // The next line; valid until the next call of AtEnd or ReadNextLine.
    // Call only after AtEnd returned false.
    std::string_view ReadNextLine();
    void Close();

    // The file being read; only while open.
    const TInputFile& File() const { return *File_; }

    // The bytes not yet read, at least size of them unless the file ends
    // first: reads more into the buffer only while there are fewer. Nothing
    // is consumed; the next line still starts where it did. Valid until the
    // next call.
    std::string_view Peek(std::size_t size);

private:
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
    bool HoldsCtrlZ_ = false; // the buffer has a Ctrl-Z somewhere
};

}  // namespace mpremark
