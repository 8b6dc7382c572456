#pragma once
// The options of mpremark-gui, the same in every build of the window:
// --help and --version print their text and end the program before any
// window is made (so they work without a desktop session); every other
// argument is left to the toolkit (Qt's own -platform...) or ignored.

#include <optional>
#include <string>
#include <vector>

namespace mpremark {

// What the arguments after the program's name ask to print before any
// window: the text of the first of "--help" (or "-h", and on Windows "/?")
// and "--version" among them, up to a "--"; nothing, for the window, when
// there is neither.
std::optional<std::string> ProgramOptionText(const std::vector<std::string>& arguments);

// The texts those options print, each ending in "\n".
std::string ProgramHelpText();
std::string ProgramVersionText();

}  // namespace mpremark
