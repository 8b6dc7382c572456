/*
 * Classifies a lone line afresh with SectionLineOf on each call, then asks the inline overload.
 */
#include "ScanSettings.h"

namespace mpremark {

bool IsScannedHeader(std::string_view line, const TScanSettings& settings)
{
    return IsScannedHeader(SectionLineOf(line), settings);
}

bool IsEndLine(std::string_view line)
{
    return IsEndLine(SectionLineOf(line));
}

bool IsSectionLine(std::string_view line)
{
    return IsSectionLine(SectionLineOf(line));
}

bool IsMatchingLine(std::string_view line, const TScanSettings& settings)
{
    // onlyAt keeps its default npos, so fragments are searched for throughout the line.
    return IsMatchingLine(line, SectionLineOf(line), settings);
}

}  // namespace mpremark
