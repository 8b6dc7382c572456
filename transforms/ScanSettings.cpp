#include "ScanSettings.h"

namespace mpremark {

namespace {
bool Contains(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}
}  // namespace

bool IsScannedHeader(std::string_view line, const TScanSettings& settings)
{
    // Every tag begins with "[": a line without one is no header.
    if (line.find('[') == std::string_view::npos)
        return false;
    return (!settings.SkipPolygon && Contains(line, "[POLYGON]")) ||
           (!settings.SkipPoi && Contains(line, "[POI]")) ||
           (!settings.SkipPolyline && Contains(line, "[POLYLINE]"));
}

bool IsEndLine(std::string_view line)
{
    return Contains(line, "[END]");
}

bool HasFragment(std::string_view line, const TScanSettings& settings)
{
    return !settings.Fragment.empty() && Contains(line, settings.Fragment);
}

bool HasObjectTag(std::string_view line)
{
    if (line.find('[') == std::string_view::npos)
        return false;
    return Contains(line, "[POI]") || Contains(line, "[POLYLINE]") ||
           Contains(line, "[POLYGON]") || Contains(line, "[END]");
}

bool IsMatchingLine(std::string_view line, const TScanSettings& settings)
{
    return HasFragment(line, settings) && !HasObjectTag(line);
}

}  // namespace mpremark
