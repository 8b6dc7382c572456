#pragma once
// Lines a pass holds back until the end of an object: kept in memory up to a
// bound, and past it in a private scratch file (created on first need, gone
// when the holder is destroyed). Memory stays bounded however long the
// object is.

#include "FileSystem.h"
#include "LineWriter.h"

#include <cstddef>
#include <functional>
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
    void Add(std::string_view line, std::string_view prefix = {});
    bool Empty() const { return Used_ == 0 && !Spilled_; }

    // Writes every held line in the order held, then holds none.
    void WriteTo(TLineWriter& out);
    // Hands every held line to take in the order held, then holds none. Only
    // for lines as a TLineReader returns them (no leading blank, never empty),
    // which is what the scratch file gives back when re-read.
    void TakeEach(const std::function<void(std::string_view)>& take);
    void Clear();

private:
    void Spill();

    TFileSystem& Files_;
    std::size_t MemoryLimit_;
    std::unique_ptr<char[]> Memory_;  // held lines, each ending in CR LF
    std::size_t Used_ = 0;
    std::unique_ptr<TScratchFile> Scratch_;
    bool Spilled_ = false;  // the scratch file holds the first lines
};

}  // namespace mpremark
