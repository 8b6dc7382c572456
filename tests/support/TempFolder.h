#pragma once
// A fresh folder for one test, removed with everything in it afterwards,
// and the files of a test read and written whole. Paths are UTF-8 text on
// every system; on Windows they go through the wide file calls, so that
// names in any script work.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include "WindowsFileSystem.h"

#include <random>
#else
#include <stdlib.h>
#endif

namespace mpremark::test {

// The system's path of a UTF-8 path, and back.
inline std::filesystem::path PathOf(const std::string& utf8)
{
#ifdef _WIN32
    return std::filesystem::path(WideFromUtf8(utf8));
#else
    return std::filesystem::path(utf8);
#endif
}

inline std::string Utf8Of(const std::filesystem::path& path)
{
#ifdef _WIN32
    return Utf8FromWide(path.wstring());
#else
    return path.string();
#endif
}

class TTempFolder {
public:
    TTempFolder() : Path_(MadeFolder()) {}
    // Whatever a test made read-only in it goes too.
    ~TTempFolder()
    {
        std::error_code ignored;
        const auto writable = [&](const std::filesystem::path& path) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                         ignored);
        };
        writable(Path_);
        for (auto entry = std::filesystem::recursive_directory_iterator(Path_, ignored);
             entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored))
            if (!entry->is_symlink(ignored))
                writable(entry->path());
        std::filesystem::remove_all(Path_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The UTF-8 path of name in the folder, with the system's separator.
    std::string operator/(const std::string& name) const { return Utf8Of(Path_ / PathOf(name)); }
    const std::filesystem::path& Path() const { return Path_; }

    // The names in the folder, in UTF-8.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path_))
            names.insert(Utf8Of(entry.path().filename()));
        return names;
    }

private:
    static std::filesystem::path MadeFolder()
    {
#ifdef _WIN32
        std::mt19937_64 random(std::random_device{}());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path path =
                std::filesystem::temp_directory_path() / ("mpremark-test-" + std::to_string(random() % 1000000000));
            if (std::filesystem::create_directory(path))
                return path;
        }
#else
        // Private to its owner, under a name no other program can take.
        std::string pattern = (std::filesystem::temp_directory_path() / "mpremark-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            return pattern;
#endif
        throw std::runtime_error("cannot make a temporary folder");
    }

    std::filesystem::path Path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream stream(path, std::ios::binary);
    stream << bytes;
}
inline void WriteFile(const std::string& utf8Path, const std::string& bytes)
{
    WriteFile(PathOf(utf8Path), bytes);
}

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}
inline std::string ReadFile(const std::string& utf8Path)
{
    return ReadFile(PathOf(utf8Path));
}
inline std::string ReadFile(const char* utf8Path)
{
    return ReadFile(std::string(utf8Path));
}

}  // namespace mpremark::test
