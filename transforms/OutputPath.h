#pragma once

#include <string>

namespace mpremark {

// Where a pass writes by default: the input path with "_out.mp" appended to
// the whole path, extension included ("city.mp" gives "city.mp_out.mp").
std::string OutputPathFor(const std::string& inputPath);

}  // namespace mpremark
