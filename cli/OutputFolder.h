#pragma once
// An --output that names a folder: each FILE's output goes into it under the
// FILE's own name, as cp and mv take a folder.

#include <string>

namespace mpremark {

// Whether path ends in a separator of folders ("/", and on Windows "\" too),
// so that it can only name a folder.
bool EndsInSeparator(const std::string& path);

// The last part of a FILE's path: its own name ("tiles/n37-004.mp" gives
// "n37-004.mp"; on Windows "C:n37-004.mp" and "tiles\n37-004.mp" too).
std::string OwnName(const std::string& path);

// The output of a FILE whose own name is name, in folder.
std::string OutputInFolder(const std::string& folder, const std::string& name);

}  // namespace mpremark
