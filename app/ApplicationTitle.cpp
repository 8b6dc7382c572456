#include "ApplicationTitle.h"

namespace mpremark {

std::u16string ApplicationTitle(std::u16string_view executablePath, char16_t (*toLower)(char16_t))
{
#ifdef _WIN32
    const std::u16string_view separators = u"/\\";
#else
    const std::u16string_view separators = u"/";
#endif
    const std::size_t folderEnd = executablePath.find_last_of(separators);
    std::u16string_view fileName =
        folderEnd == std::u16string_view::npos ? executablePath : executablePath.substr(folderEnd + 1);
    fileName = fileName.substr(0, fileName.find(u'.'));

    std::u16string title(fileName);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = toLower(title[i]);
    return title;
}

}  // namespace mpremark
