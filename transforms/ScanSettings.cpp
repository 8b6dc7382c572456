/*
 * Classifies a bare line by finding its object tags and asking the inline overloads; each call
 * searches the line again, so callers needing several answers save work by taking the tags once.
 */
#include "ScanSettings.h"


namespace mpremark {

bool IsScannedHeader(std::string_view line, const TScanSettings& settings)
{
    return IsScannedHeader(ObjectTagsIn(line), settings);
}

bool IsEndLine(std::string_view line)
{
    return IsEndLine(ObjectTagsIn(line));
}

bool IsMatchingLine(std::string_view line, const TScanSettings& settings)
{
    return IsMatchingLine(line, ObjectTagsIn(line), settings);
}

}  // namespace mpremark
