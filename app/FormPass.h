#pragma once
// What a button of the window does, whatever draws the window: the settings
// read from the controls, the pass run on the chosen file, and what came of
// it turned into the text of a message box.

#include "Passes.h"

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

// What a pass run from a button came to, and what the window does then.
struct TFormPassResult {
    enum class TOutcome {
        LinesMoved,   // the output is written: the window closes without a word
        NoLineMoved,  // the output is written, but no line moved: a warning box, the window stays
        Failed,       // no output: an error box, the window stays
    };
    TOutcome Outcome = TOutcome::LinesMoved;
    // The box's text, its lines joined by "\n"; empty for LinesMoved. Text
    // in UTF-8, paths as the system gave them.
    std::string Text;
};

// Runs the pass on path (UTF-8 on Windows, the file system's bytes
// elsewhere) with the controls' settings. Every error a pass may give is
// caught, so none leaves a window's event handler.
TFormPassResult RunFormPass(TPass pass, const std::string& path, const TFormControls& controls,
                            const TPassOptions& options = TPassOptions());

// The error box's text for a file error, as the command says it: the
// error's message with its full stop, "I/O error N" and "Invalid filename"
// with the system's words for N ("I/O error 21 (Is a directory)."); below
// it, the file the error is about (with what it is, when the user did not
// name it), or mapPath when the error names none.
std::string FileErrorText(const EInOutError& error, const std::string& mapPath);

// The warning's text for a pass that moved no line: that nothing was
// commented out (or put back), the fragment as typed and the kinds scanned
// (their captions), what most likely went wrong (the letter case, an empty
// fragment, every kind skipped, the lines with the fragment in kinds left
// alone, a map with no object of the kinds scanned), and that the output
// was still written, with its path on a line of its own.
std::string NoLineMovedText(TPass pass, const TFormControls& controls, const TPassReport& report,
                            const std::string& outputPath);

}  // namespace mpremark
