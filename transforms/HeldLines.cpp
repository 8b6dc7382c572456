#include "HeldLines.h"

#include "LineReader.h"

#include <cstring>
#include <vector>

namespace mpremark {

THeldLines::THeldLines(TFileSystem& files, std::size_t memoryLimit)
    : Files_(files), MemoryLimit_(memoryLimit)
{
}

THeldLines::~THeldLines() = default;

void THeldLines::Add(std::string_view line, std::string_view prefix)
{
    const std::size_t size = prefix.size() + line.size() + 2;
    if (size > MemoryLimit_) {
        // A line past the bound goes straight to the scratch file, uncopied.
        Spill();
        Scratch_->Write(prefix.data(), prefix.size());
        Scratch_->Write(line.data(), line.size());
        Scratch_->Write("\r\n", 2);
        return;
    }
    if (size > MemoryLimit_ - Used_)
        Spill();
    if (!Memory_)
        Memory_.reset(new char[MemoryLimit_]);
    char* at = Memory_.get() + Used_;
    if (!prefix.empty())
        std::memcpy(at, prefix.data(), prefix.size());
    std::memcpy(at + prefix.size(), line.data(), line.size());
    at[size - 2] = '\r';
    at[size - 1] = '\n';
    Used_ += size;
}

void THeldLines::Spill()
{
    if (!Scratch_)
        Scratch_ = Files_.CreateScratch();
    Scratch_->Write(Memory_.get(), Used_);
    Used_ = 0;
    Spilled_ = true;
}

void THeldLines::WriteTo(TLineWriter& out)
{
    if (Spilled_) {
        Scratch_->Rewind();
        std::vector<char> block(TLineReader::DefaultBlockSize);
        while (std::size_t got = Scratch_->Read(block.data(), block.size()))
            out.WriteLines(std::string_view(block.data(), got));
    }
    out.WriteLines(std::string_view(Memory_.get(), Used_));
    Clear();
}

void THeldLines::TakeEach(const std::function<void(std::string_view)>& take)
{
    if (Spilled_) {
        Scratch_->Rewind();
        TLineReader reader(*Scratch_);
        while (!reader.AtEnd())
            take(reader.ReadNextLine());
    }
    std::string_view rest(Memory_.get(), Used_);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        take(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    Clear();
}

void THeldLines::Clear()
{
    if (Spilled_) {
        Scratch_->Clear();
        Spilled_ = false;
    }
    Used_ = 0;
}

}  // namespace mpremark
