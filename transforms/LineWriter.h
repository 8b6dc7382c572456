#pragma once
// Writes a map file line by line: each line's bytes followed by CR LF,
// nothing else added or changed. Writes are gathered into large blocks.
//
// The output takes the place of its name only at Close. A writer destroyed
// without Close (a pass that stopped on an error) leaves the name as it was.

#include "FileSystem.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace mpremark {

class TLineWriter {
public:
    static constexpr std::size_t DefaultBufferSize = 256 * 1024;

    // Creates the file at path, made from source (replacing any file of
    // that name at Close).
    TLineWriter(TFileSystem& files, const std::string& path, const TInputFile& source,
                std::size_t bufferSize = DefaultBufferSize);
    explicit TLineWriter(std::unique_ptr<TOutputFile> file,
                         std::size_t bufferSize = DefaultBufferSize);
    ~TLineWriter();

    TLineWriter(const TLineWriter&) = delete;
    TLineWriter& operator=(const TLineWriter&) = delete;

    void WriteLine(std::string_view line);
    // Bytes that already are whole lines, each ending in CR LF.
    void WriteLines(std::string_view lines);
    // Writes out what is buffered and puts the file in place.
    void Close();

private:
    void Put(const char* data, std::size_t size);
    void Flush();

    std::unique_ptr<TOutputFile> File_;
    std::unique_ptr<char[]> Buffer_;
    std::size_t Capacity_;
    std::size_t Used_ = 0;
};

}  // namespace mpremark
