#pragma once
// Copies bytes between buffers that do not overlap. Most lines are short,
// and a library call for each costs more than the copy: up to 32 bytes go as
// a few word moves (the last ones overlapping the first), more by memcpy.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mpremark {

inline void CopyBytes(char* to, const char* from, std::size_t size)
{
    const auto move = [&](std::size_t at, auto word) {
        std::memcpy(&word, from + at, sizeof word);
        std::memcpy(to + at, &word, sizeof word);
    };
    if (size > 32) {
        std::memcpy(to, from, size);
    } else if (size >= 16) {
        move(0, std::uint64_t());
        move(8, std::uint64_t());
        move(size - 16, std::uint64_t());
        move(size - 8, std::uint64_t());
    } else if (size >= 8) {
        move(0, std::uint64_t());
        move(size - 8, std::uint64_t());
    } else if (size >= 4) {
        move(0, std::uint32_t());
        move(size - 4, std::uint32_t());
    } else {
        for (std::size_t i = 0; i < size; ++i)
            to[i] = from[i];
    }
}

}  // namespace mpremark
