#pragma once
// What a button of the window does, whatever draws the window: the settings
// read from the controls, and the pass run on the chosen file with its error
// turned into the text of the message box.

#include "Passes.h"

#include <optional>
#include <string>

namespace mpremark {

// What the controls hold when a button is pressed.
struct TFormControls {
    std::string FragmentText;  // the combo box's text, in UTF-8
    // Each kind's box (ObjectKinds' BoxName) is ticked.
    TKindFlags Skip = KindsSkippedAtStart();
};

// The pass's settings: the fragment as text, which each pass writes in the
// code page its map declares (or, when the map declares none, the system's).
TScanSettings ScanSettingsFrom(const TFormControls& controls);

// Runs the pass on path (UTF-8) with the controls' settings. Nothing when it
// succeeded; otherwise the text of the error box: the error's message with
// its full stop ("File not found."). Every error a pass may give is caught,
// so none leaves a window's event handler.
std::optional<std::string> RunFormPass(TPass pass, const std::string& path, const TFormControls& controls,
                                       const TPassOptions& options = TPassOptions());

}  // namespace mpremark
