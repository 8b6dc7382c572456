#pragma once
// Which lines a pass must take one at a time, and which it may take in runs,
// as they stand in the file: a line that is no scanned header, no end line
// and has not the fragment stays where it is in either pass (written out, or
// held with the lines around it), so that many of them in a row can go as
// one block.
//
// The sieve catches, at block speed, every line that may be one of those by
// its bytes: every section line begins with "[", and each fragment with its
// first two bytes (a fragment of one byte with that byte). A line so caught
// goes through the pass's own tests. Fragments whose first bytes are more
// than one map of stops looks for at once (more than TStopBytes::MaxPairs
// different pairs, or two different single bytes) catch every line: the
// pass then takes each line on its own, slower but alike.

#include "ScanSettings.h"
#include "StopMap.h"

namespace mpremark {

class TLineSieve {
public:
    explicit TLineSieve(const TScanSettings& settings);

    // The bytes that catch a line: a line without any of them is let through.
    const TStopBytes& Stops() const { return Stops_; }
    // Every line is caught: Stops cannot say which.
    bool CatchesEveryLine() const { return CatchesEveryLine_; }

private:
    TStopBytes Stops_;
    bool CatchesEveryLine_ = false;
};

}  // namespace mpremark
