#pragma once
// A fresh folder for one Windows test, removed with everything in it
// afterwards, and the files of a test by UTF-8 paths (through the wide file
// calls, so that names in any script work).

#include "WindowsFileSystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace mpremark::test {

inline std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(WideFromUtf8(utf8));
}

class TTempFolder {
public:
    TTempFolder()
    {
        std::mt19937_64 random(std::random_device{}());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path path =
                std::filesystem::temp_directory_path() / ("mpremark-test-" + std::to_string(random() % 1000000000));
            if (std::filesystem::create_directory(path)) {
                Path_ = path;
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    ~TTempFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(Path_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     ignored);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path_, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(Path_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The UTF-8 path of name in the folder, with "\" between them.
    std::string operator/(const std::string& name) const { return Utf8FromWide(Path_.wstring()) + "\\" + name; }
    const std::filesystem::path& Path() const { return Path_; }

    // The names in the folder, in UTF-8.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path_))
            names.insert(Utf8FromWide(entry.path().filename().wstring()));
        return names;
    }

private:
    std::filesystem::path Path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream stream(PathOf(path), std::ios::binary);
    stream << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream stream(PathOf(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

}  // namespace mpremark::test
