#pragma once
// Writes a map file line by line: each line's bytes followed by CR LF,
// nothing else added or changed. Writes are gathered into large blocks.
//
// The output takes the place of its name only at Close. A writer destroyed
// without Close (a pass that stopped on an error) leaves the name as it was.

#include "CopyBytes.h"
#include "FileSystem.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace mpremark {

class TLineWriter {
public:
    static constexpr std::size_t DefaultBufferSize = 256 * 1024;

    // Creates the file at path, made from source (replacing any file of
    // that name at Close), written in blocks of bufferSize bytes (0: the
    // default).
    TLineWriter(TFileSystem& files, const std::string& path, const TInputFile& source,
                std::size_t bufferSize = DefaultBufferSize);
    explicit TLineWriter(std::unique_ptr<TOutputFile> file,
                         std::size_t bufferSize = DefaultBufferSize);
    ~TLineWriter();

    TLineWriter(const TLineWriter&) = delete;
    TLineWriter& operator=(const TLineWriter&) = delete;

    void WriteLine(std::string_view line)
    {
        const std::size_t used = Used_;
        if (line.size() + 2 > Capacity_ - used)
            return WriteLinePastRoom(line);
        Used_ = used + line.size() + 2;
        char* at = Buffer_.get() + used;
        CopyBytes(at, line.data(), line.size());
        at[line.size()] = '\r';
        at[line.size() + 1] = '\n';
    }
    // Bytes that already are whole lines, each ending in CR LF.
    void WriteLines(std::string_view lines)
    {
        const std::size_t used = Used_;
        if (lines.size() > Capacity_ - used)
            return Put(lines.data(), lines.size());
        Used_ = used + lines.size();
        CopyBytes(Buffer_.get() + used, lines.data(), lines.size());
    }
    // Writes out what is buffered and puts the file in place.
    void Close();

private:
    void WriteLinePastRoom(std::string_view line);
    void Put(const char* data, std::size_t size);
    void Flush();

    std::unique_ptr<TOutputFile> File_;
    std::unique_ptr<char[]> Buffer_;
    std::size_t Capacity_;
    std::size_t Used_ = 0;
};

}  // namespace mpremark
