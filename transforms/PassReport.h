#pragma once
// What one pass did, counted as it went, for a user who asks to see it (the
// command's --verbose): a fragment typed in the wrong letter case moves
// nothing, and one that stands only in objects of the kinds left alone shows
// up in the last count.

#include <vector>

namespace mpremark {

struct TPassReport {
    // Objects of the scanned kinds, each counted at the header that opens it.
    long long ObjectsScanned = 0;
    // Lines moved: commented out of their objects, or put back into them.
    long long LinesMoved = 0;
    // The objects those lines came out of (comment-out) or went into
    // (uncomment).
    long long ObjectsChanged = 0;
    // Lines with the fragment left alone because they stand with an object of
    // a skipped kind: in it (comment-out), or commented in its span
    // (uncomment).
    long long SkippedKindLines = 0;
    // LinesMoved by fragment, in the order the fragments were given
    // (TScanSettings::Fragments): each line is counted under the first fragment it
    // holds, so that one which moved nothing shows among several.
    std::vector<long long> LinesMovedByFragment;
    // The code page the fragments were matched in: the one the map declares
    // (MapCodePage.h), CodePageNotDeclared (0) when it declares none and
    // they were taken as typed, FragmentAsBytes when they were bytes to
    // begin with.
    static constexpr int FragmentAsBytes = -1;
    int CodePage = FragmentAsBytes;
};

}  // namespace mpremark
