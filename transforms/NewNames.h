#pragma once
// The names of a new file made beside a path before it takes the path's
// place: ".NAME.<48 random bits>.tmp", NAME the path's own cut to its first
// 32 characters (bytes of a POSIX path, UTF-16 units of a Windows one), so
// that the new name stays far within a system's limit of a name (255). One
// name a try: the caller makes the file only if no file has the name, and
// tries the next one, Attempts times at the most.

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

namespace mpremark {

template <class TChar>
class TNewNames {
public:
    using TString = std::basic_string<TChar>;

    // folder: the path's folder part with its separator, or nothing; name:
    // its last part; process: this process's id, so that two programs
    // started at once draw other names.
    TNewNames(const TString& folder, const TString& name, std::uint64_t process)
        : Prefix_(folder + TChar('.') + name.substr(0, 32)),
          Random_((static_cast<std::uint64_t>(std::random_device()()) << 32) ^ std::random_device()() ^ process ^
                  static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
    {
    }

    TString Next()
    {
        const std::uint64_t bits = Random_() & 0xffffffffffffULL;
        TString name = Prefix_ + TChar('.');
        for (int shift = 44; shift >= 0; shift -= 4)
            name += static_cast<TChar>("0123456789abcdef"[(bits >> shift) & 15]);
        for (const char* c = ".tmp"; *c; ++c)
            name += static_cast<TChar>(*c);
        return name;
    }

    static constexpr int Attempts = 100;

private:
    TString Prefix_;
    std::mt19937_64 Random_;
};

}  // namespace mpremark
