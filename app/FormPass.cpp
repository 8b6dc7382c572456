#include "FormPass.h"

#include <exception>

namespace mpremark {

TScanSettings ScanSettingsFrom(const TFormControls& controls)
{
    TScanSettings settings;
    settings.Fragments = {controls.FragmentText};
    settings.FragmentEncoding = TTextEncoding::Utf8;
    settings.Skip = controls.Skip;
    return settings;
}

std::optional<std::string> RunFormPass(TPass pass, const std::string& path, const TFormControls& controls,
                                       const TPassOptions& options)
{
    try {
        RunPass(pass, path, ScanSettingsFrom(controls), options);
    } catch (const std::exception& error) {
        // The passes' own errors are EInOutError and, for a fragment the
        // map's code page cannot hold, EFragmentError; anything else (no
        // memory) is shown the same way rather than ending the program.
        return WithFullStop(error.what());
    }
    return std::nullopt;
}

}  // namespace mpremark
