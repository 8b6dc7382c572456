#include "LineWriter.h"

#include <algorithm>
#include <cstring>

namespace mpremark {

namespace {
// 0 asks for the default; a line end needs two bytes.
std::size_t BufferSizeFor(std::size_t bufferSize)
{
    return bufferSize ? std::max<std::size_t>(bufferSize, 2) : TLineWriter::DefaultBufferSize;
}
}  // namespace

TLineWriter::TLineWriter(TFileSystem& files, const std::string& path, const TInputFile& source,
                         std::size_t bufferSize)
    : TLineWriter(files.CreateOutput(path, source), bufferSize)
{
}

TLineWriter::TLineWriter(std::unique_ptr<TOutputFile> file, std::size_t bufferSize)
    : File_(std::move(file)),
      Buffer_(new char[BufferSizeFor(bufferSize)]),
      Capacity_(BufferSizeFor(bufferSize))
{
}

TLineWriter::~TLineWriter() = default;

void TLineWriter::Put(const char* data, std::size_t size)
{
    if (size == 0)
        return;  // data may be null then
    if (size <= Capacity_ - Used_) {
        std::memcpy(Buffer_.get() + Used_, data, size);
        Used_ += size;
        return;
    }
    Flush();
    if (size >= Capacity_) {
        File_->Write(data, size);  // a long line goes out as it is
        return;
    }
    std::memcpy(Buffer_.get(), data, size);
    Used_ = size;
}

void TLineWriter::Flush()
{
    if (Used_ > 0) {
        // Emptied first: after a failed write nothing is written twice.
        const std::size_t used = Used_;
        Used_ = 0;
        File_->Write(Buffer_.get(), used);
    }
}

void TLineWriter::WriteLinePastRoom(std::string_view line)
{
    Put(line.data(), line.size());
    Put("\r\n", 2);
}

void TLineWriter::Close()
{
    if (!File_)
        return;
    Flush();
    File_->Commit();
    File_.reset();
}

}  // namespace mpremark
