#include "MapFragment.h"

#include "FileSystem.h"
#include "MapCodePage.h"

namespace mpremark {

namespace {
bool IsAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}
}  // namespace

TScanSettings SettingsForMap(const TScanSettings& settings, TLineReader& input)
{
    TScanSettings forMap = settings;
    forMap.FragmentEncoding = TTextEncoding::Bytes;
    if (settings.FragmentEncoding != TTextEncoding::Bytes && !IsAscii(settings.Fragment))
        forMap.Fragment = TextInCodePage(settings.Fragment, settings.FragmentEncoding, ReadDeclaredCodePage(input));
    return forMap;
}

}  // namespace mpremark
