#include "LineSieve.h"

namespace mpremark {

TLineSieve::TLineSieve(const TScanSettings& settings)
{
    const std::string& fragment = settings.Fragment;
    Stops_.Mark = TagStart;
    Stops_.OtherMark = fragment.size() == 1 ? fragment[0] : TagStart;
    // A pair that catches nothing the mark does not: the mark and any byte.
    Stops_.Pair[0] = fragment.size() >= 2 ? fragment[0] : TagStart;
    Stops_.Pair[1] = fragment.size() >= 2 ? fragment[1] : 0;
}

}  // namespace mpremark
