#pragma once
// Lines a pass holds back until the end of an object: kept in memory up to a
// bound, and past it in a private scratch file (created on first need, gone
// when the holder is destroyed). Memory stays bounded however long the
// object is.
//
// The lines are held as they will be written, each followed by CR LF, in
// memory and in the scratch file alike, and given back line by line by one
// reading of that form. So a held line may be any bytes but an LF (and no
// line as read holds one).

#include "CopyBytes.h"
#include "CrLfLines.h"
#include "FileSystem.h"
#include "LineWriter.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace mpremark {

class THeldLines {
public:
    static constexpr std::size_t DefaultMemoryLimit = 2 * 1024 * 1024;

    THeldLines(TFileSystem& files, std::size_t memoryLimit = DefaultMemoryLimit);
    ~THeldLines();

    THeldLines(const THeldLines&) = delete;
    THeldLines& operator=(const THeldLines&) = delete;

    // Holds the line prefix + line.
    void Add(std::string_view line, std::string_view prefix = {})
    {
        const std::size_t size = prefix.size() + line.size() + 2;
        const std::size_t used = Used_;
        char* const memory = Memory_.get();
        if (size > Room_ - used)
            return AddPastRoom(line, prefix);
        Used_ = used + size;
        char* at = memory + used;
        for (char c : prefix)
            *at++ = c;
        CopyBytes(at, line.data(), line.size());
        at[line.size()] = '\r';
        at[line.size() + 1] = '\n';
    }
    // Holds whole lines at once: bytes that already are lines, each ending in
    // CR LF.
    void AddLines(std::string_view lines)
    {
        const std::size_t used = Used_;
        char* const memory = Memory_.get();
        if (lines.size() > Room_ - used)
            return AddLinesPastRoom(lines);
        Used_ = used + lines.size();
        CopyBytes(memory + used, lines.data(), lines.size());
    }
    bool Empty() const { return Used_ == 0 && !Spilled_; }

    // Writes every held line in the order held, then holds none.
    void WriteTo(TLineWriter& out)
    {
        if (Spilled_)
            return WriteSpilledTo(out);
        if (Used_ == 0)
            return;  // as after most objects, for one of the holders
        out.WriteLines(std::string_view(Memory_.get(), Used_));
        Used_ = 0;
    }
    // Hands every held line to take, as it was held, in the order held; then
    // holds none. The lines in memory and those spilled are read back alike.
    template <class TTake>
    void TakeEach(TTake&& take)
    {
        TCrLfLines lines;
        if (Spilled_)
            for (std::string_view block = ReadSpilled(true); !block.empty(); block = ReadSpilled(false))
                lines.Feed(block, take);
        lines.Feed(std::string_view(Memory_.get(), Used_), take);
        Clear();
    }
    void Clear()
    {
        if (Spilled_)
            ClearSpilled();
        Used_ = 0;
    }

private:
    void ClearSpilled();
    void AddPastRoom(std::string_view line, std::string_view prefix);
    void AddLinesPastRoom(std::string_view lines);
    void WriteSpilledTo(TLineWriter& out);
    // The next block of the scratch file, from its start when first; empty
    // at its end.
    std::string_view ReadSpilled(bool first);
    // Makes room in memory for size more bytes, spilling what is there.
    // False when they are more than memory may ever hold.
    bool MakeRoom(std::size_t size);
    void Spill();

    TFileSystem& Files_;
    std::size_t MemoryLimit_;
    std::unique_ptr<char[]> Memory_;  // held lines, each ending in CR LF
    // The bytes Memory_ has room for: none until it is first needed, then
    // MemoryLimit_.
    std::size_t Room_ = 0;
    std::size_t Used_ = 0;
    std::unique_ptr<TScratchFile> Scratch_;
    bool Spilled_ = false;  // the scratch file holds the first lines
    std::unique_ptr<char[]> Block_;  // for reading the scratch file back
};

}  // namespace mpremark
