#include "HeldLines.h"

#include "LineReader.h"


namespace mpremark {

THeldLines::THeldLines(TFileSystem& files, std::size_t memoryLimit)
    : Files_(files), MemoryLimit_(memoryLimit)
{
}

THeldLines::~THeldLines() = default;

bool THeldLines::MakeRoom(std::size_t size)
{
    if (size > MemoryLimit_) {
        Spill();
        return false;
    }
    if (size > MemoryLimit_ - Used_)
        Spill();
    if (!Memory_) {
        Memory_.reset(new char[MemoryLimit_]);
        Room_ = MemoryLimit_;
    }
    return true;
}

void THeldLines::AddPastRoom(std::string_view line, std::string_view prefix)
{
    const std::size_t size = prefix.size() + line.size() + 2;
    if (!MakeRoom(size)) {
        // A line past the bound goes straight to the scratch file, uncopied.
        Scratch_->Write(prefix.data(), prefix.size());
        Scratch_->Write(line.data(), line.size());
        Scratch_->Write("\r\n", 2);
        return;
    }
    char* at = Memory_.get() + Used_;
    if (!prefix.empty())
        std::memcpy(at, prefix.data(), prefix.size());
    std::memcpy(at + prefix.size(), line.data(), line.size());
    at[size - 2] = '\r';
    at[size - 1] = '\n';
    Used_ += size;
}

void THeldLines::AddLinesPastRoom(std::string_view lines)
{
    if (lines.empty())
        return;
    if (!MakeRoom(lines.size())) {
        Scratch_->Write(lines.data(), lines.size());
        return;
    }
    std::memcpy(Memory_.get() + Used_, lines.data(), lines.size());
    Used_ += lines.size();
}

void THeldLines::Spill()
{
    if (!Scratch_)
        Scratch_ = Files_.CreateScratch();
    Scratch_->Write(Memory_.get(), Used_);
    Used_ = 0;
    Spilled_ = true;
}

void THeldLines::WriteSpilledTo(TLineWriter& out)
{
    for (std::string_view block = ReadSpilled(true); !block.empty(); block = ReadSpilled(false))
        out.WriteLines(block);
    out.WriteLines(std::string_view(Memory_.get(), Used_));
    Clear();
}

std::string_view THeldLines::ReadSpilled(bool first)
{
    if (first) {
        Scratch_->Rewind();
        if (!Block_)
            Block_.reset(new char[TLineReader::DefaultBlockSize]);
    }
    return std::string_view(Block_.get(), Scratch_->Read(Block_.get(), TLineReader::DefaultBlockSize));
}

void THeldLines::ClearSpilled()
{
    Scratch_->Clear();
    Spilled_ = false;
}

}  // namespace mpremark
