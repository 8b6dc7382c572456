#include "MapFragment.h"

#include "TextConversion.h"
#include "FragmentError.h"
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

TScanSettings SettingsForMap(const TScanSettings& settings, TLineReader& input, int* declaredCodePage)
{
    TScanSettings forMap = settings;
    forMap.FragmentEncoding = TTextEncoding::Bytes;
    if (declaredCodePage)
        *declaredCodePage = -1;
    if (settings.FragmentEncoding == TTextEncoding::Bytes)
        return forMap;
    // The map is looked at once, for the first fragment that needs it (or
    // at once, when the caller asks what it declares).
    bool haveCodePage = declaredCodePage != nullptr;
    int codePage = haveCodePage ? ReadDeclaredCodePage(input) : 0;
    if (declaredCodePage)
        *declaredCodePage = codePage;
    for (std::string& fragment : forMap.Fragments) {
        if (IsAscii(fragment))
            continue;
        if (!haveCodePage) {
            codePage = ReadDeclaredCodePage(input);
            haveCodePage = true;
        }
        try {
            fragment = TextInCodePage(fragment, settings.FragmentEncoding, codePage);
        } catch (const EFragmentError& error) {
            // Text that cannot be written is named as it was received, so
            // that text that came in another encoding than the one it was
            // read in shows itself. Text that is not valid is named only
            // among several, as the one at fault.
            if (error.Reason() == EFragmentError::TReason::NotText && settings.Fragments.size() == 1)
                throw;
            throw EFragmentError(error.Reason(), error.Encoding(), fragment);
        }
    }
    return forMap;
}

}  // namespace mpremark
