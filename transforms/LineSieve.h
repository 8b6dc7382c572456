#pragma once
// Which lines a pass must take one at a time, and which it may take in runs,
// as they stand in the file: a line that is no scanned header, no end line
// and has not the fragment stays where it is in either pass (written out, or
// held with the lines around it), so that many of them in a row can go as
// one block.
//
// The sieve catches, at block speed, every line that may be one of those by
// its bytes: every object tag begins with "[", and the fragment with its
// first two bytes. A line so caught goes through the pass's own tests.

#include "ScanSettings.h"
#include "StopMap.h"

namespace mpremark {

class TLineSieve {
public:
    explicit TLineSieve(const TScanSettings& settings);

    // The bytes that catch a line: a line without any of them is let through.
    const TStopBytes& Stops() const { return Stops_; }

private:
    TStopBytes Stops_;
};

}  // namespace mpremark
