#include "OutputFolder.h"

namespace mpremark {

namespace {

bool IsSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

}  // namespace

bool EndsInSeparator(const std::string& path)
{
    return !path.empty() && IsSeparator(path.back());
}

std::string OwnName(const std::string& path)
{
    std::size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1]))
        --start;
#ifdef _WIN32
    // A drive's own folder, without a separator: "C:n37-004.mp".
    if (start == 0 && path.size() > 2 && path[1] == ':')
        start = 2;
#endif
    return path.substr(start);
}

std::string OutputInFolder(const std::string& folder, const std::string& name)
{
#ifdef _WIN32
    const char separator = '\\';
    const bool drive = folder.size() == 2 && folder[1] == ':';  // "C:" is a folder as it is
#else
    const char separator = '/';
    const bool drive = false;
#endif
    return EndsInSeparator(folder) || drive ? folder + name : folder + separator + name;
}

}  // namespace mpremark
