#include "HeldLines.h"

#include "LineReader.h"

#include <cstring>
#include <vector>

namespace mpremark {

namespace {

// The held form read back: blocks of bytes, each line ending in CR LF, cut
// anywhere; hands out every line without its CR LF.
class TCrLfLines {
public:
    explicit TCrLfLines(const std::function<void(std::string_view)>& take) : Take_(take) {}

    void Feed(std::string_view block)
    {
        for (std::size_t lf; (lf = block.find('\n')) != std::string_view::npos; block.remove_prefix(lf + 1)) {
            if (Partial_.empty()) {
                Take_(block.substr(0, lf - 1));
            } else {
                Partial_.append(block.data(), lf);
                Partial_.pop_back();
                Take_(Partial_);
                Partial_.clear();
            }
        }
        if (!block.empty())
            Partial_.append(block.data(), block.size());
    }

private:
    const std::function<void(std::string_view)>& Take_;
    std::string Partial_;  // a line begun in an earlier block
};

}  // namespace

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
    if (!Memory_)
        Memory_.reset(new char[MemoryLimit_]);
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
    TCrLfLines lines(take);
    if (Spilled_) {
        Scratch_->Rewind();
        std::vector<char> block(TLineReader::DefaultBlockSize);
        while (std::size_t got = Scratch_->Read(block.data(), block.size()))
            lines.Feed(std::string_view(block.data(), got));
    }
    lines.Feed(std::string_view(Memory_.get(), Used_));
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
