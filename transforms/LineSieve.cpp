#include "LineSieve.h"

namespace mpremark {

TLineSieve::TLineSieve(const TScanSettings& settings)
{
    Stops_.Mark = TagStart;
    Stops_.OtherMark = TagStart;
    // A pair that catches nothing the mark does not: the mark and any byte.
    Stops_.Pairs[0][0] = TagStart;
    Stops_.Pairs[0][1] = 0;
    Stops_.PairCount = 0;
    bool haveOtherMark = false;
    for (const std::string& fragment : settings.Fragments) {
        if (fragment.size() == 1) {
            if (haveOtherMark && Stops_.OtherMark != fragment[0])
                CatchesEveryLine_ = true;
            Stops_.OtherMark = fragment[0];
            haveOtherMark = true;
        } else if (fragment.size() >= 2) {
            bool known = false;
            for (int p = 0; p < Stops_.PairCount; ++p)
                known = known || (Stops_.Pairs[p][0] == fragment[0] && Stops_.Pairs[p][1] == fragment[1]);
            if (known)
                continue;
            if (Stops_.PairCount == TStopBytes::MaxPairs) {
                CatchesEveryLine_ = true;
                continue;
            }
            Stops_.Pairs[Stops_.PairCount][0] = fragment[0];
            Stops_.Pairs[Stops_.PairCount][1] = fragment[1];
            ++Stops_.PairCount;
        }
    }
    if (Stops_.PairCount == 0)
        Stops_.PairCount = 1;
}

}  // namespace mpremark
