/*
 * Gathers the arguments and the environment into a plain record, then judges from that record
 * alone whether a display can be reached. The gathering belongs before the QApplication is made,
 * since that takes the options it knows out of argv.
 */
#include "DesktopSession.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// An unset variable reads as an empty one; a std::string must not be built from the null that
// getenv gives for it.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

TDesktopSession DesktopSessionOf(int argc, char** argv)
{
    TDesktopSession session;
    // As Qt reads its options: "-platform NAME" or "--platform NAME".
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        // The loop ends one short of argc, so a trailing "-platform" without a name is ignored.
        // When the option is repeated, the last name wins.
        if (argument == "-platform" || argument == "--platform")
            session.PlatformArgument = argv[++i];
    }
    session.QpaPlatform = Environment("QT_QPA_PLATFORM");
    session.Display = Environment("DISPLAY");
    session.WaylandDisplay = Environment("WAYLAND_DISPLAY");
    return session;
}

std::optional<std::string> NoDisplayReason(const TDesktopSession& session)
{
    const std::string& platforms =
        !session.PlatformArgument.empty() ? session.PlatformArgument : session.QpaPlatform;
    if (platforms.empty()) {
        if (session.Display.empty() && session.WaylandDisplay.empty())
            return std::string("DISPLAY and WAYLAND_DISPLAY are unset");
        return std::nullopt;
    }
    // "name:options;name:options...", each tried in turn.
    std::string missing;
    std::size_t start = 0;
    while (start <= platforms.size()) {
        // The last entry has no ";", and find gives npos; cut to the size, it makes start pass the
        // end, where npos + 1 would wrap to 0 and loop forever. "wayland;xcb" has ends 7 and 11,
        // and start 12 stops the loop.
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string entry = platforms.substr(start, end - start);
        start = end + 1;
        const std::string name = entry.substr(0, entry.find(':'));
        if (name.empty())
            continue;
        const bool x11 = name == "xcb";
        // Matches by prefix, so "wayland-egl" counts too.
        const bool wayland = name.compare(0, 7, "wayland") == 0;
        if (!x11 && !wayland)
            return std::nullopt;
        const char* const variable = x11 ? "DISPLAY" : "WAYLAND_DISPLAY";
        if (!(x11 ? session.Display : session.WaylandDisplay).empty())
            return std::nullopt;
        missing += (missing.empty() ? "" : "; ") + std::string("the platform ") + name + " needs " + variable +
                   ", which is unset";
    }
    if (missing.empty())
        return std::nullopt;  // a list of no names: Qt's own error
    return missing;
}
