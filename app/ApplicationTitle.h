#pragma once
// The title the window program goes by, for the caption of its message
// boxes: the executable's file name up to its first ".", every character
// after the first in lower case ("C:\Tools\MPREMARK-GUI.EXE" gives
// "Mpremark-gui"). Folders end at "/" (and on Windows at "\" too).

#include <string>
#include <string_view>

namespace mpremark {

// The title from the executable's path, in UTF-16; toLower is the toolkit's
// own lower case of one UTF-16 unit.
std::u16string ApplicationTitle(std::u16string_view executablePath, char16_t (*toLower)(char16_t));

}  // namespace mpremark
