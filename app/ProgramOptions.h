#pragma once
// The options of mpremark-gui, the same in every build of the window:
// --help and --version print their text and end the program before any
// window is made (so they work without a desktop session); every other
// argument is left to the toolkit (Qt's own -platform...) or ignored.

#include <string>
#include <vector>

namespace mpremark {

enum class TProgramAction { Window, Help, Version };

// What the arguments after the program's name ask for: the first of
// "--help" (or "-h") and "--version" among them, up to a "--"; the window
// when there is neither.
TProgramAction ProgramActionOf(const std::vector<std::string>& arguments);

// The texts those options print, each ending in "\n".
std::string ProgramHelpText();
std::string ProgramVersionText();

}  // namespace mpremark
