#pragma once
// The line the command prints with --verbose after each FILE it has done:
// what the pass did, in words a map maker reads at a glance. It carries the
// input and the output, the kinds scanned and how many objects of them there
// were, the lines moved and the objects they came out of or went into, and
// the lines with the fragment left with objects of skipped kinds, so that a
// fragment in the wrong letter case (nothing moved) or the wrong kinds (the
// last count) shows at once. For example:
//
//   city.mp -> city.mp_out.mp: 2 lines commented out of 2 objects;
//   scanned 2 objects (poi); skipped polyline, polygon: 1 line with the
//   fragment left alone
//
// (one line; "mpremark: " goes before it). With several fragments the lines
// moved are also counted by fragment, each line under the first fragment
// given that it holds, so that a wrong one among them shows:
//
//   city.mp -> city.mp_out.mp: 3 lines commented out of 2 objects (2 with
//   "Nas=", 0 with "koatuu=", 1 with "KOATUU="); scanned 2 objects (poi);
//   skipped polyline, polygon: 2 lines with a fragment left alone

#include "PassReport.h"
#include "Passes.h"
#include "ScanSettings.h"

#include <string>
#include <vector>

namespace mpremark {

// input and output as the user sees them ("-" for the standard streams);
// fragments as given, in the order of the settings' fragments.
std::string PassSummary(TPass pass, const std::string& input, const std::string& output,
                        const TScanSettings& settings, const std::vector<std::string>& fragments,
                        const TPassReport& report);

}  // namespace mpremark
