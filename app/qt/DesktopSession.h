#pragma once
// Whether Qt can open the window at all. Without a display Qt's platform
// plugin cannot start and Qt aborts the program, with words that blame the
// installation; the program tells the user instead, and exits 1.

#include <optional>
#include <string>

// What decides the platform Qt starts and whether it can.
struct TDesktopSession {
    std::string PlatformArgument;  // of the program's -platform NAME; empty: none
    std::string QpaPlatform;       // QT_QPA_PLATFORM
    std::string Display;           // DISPLAY, for the platform xcb (X11)
    std::string WaylandDisplay;    // WAYLAND_DISPLAY, for the platforms wayland*
};

// The session this program is started in: its arguments and environment.
TDesktopSession DesktopSessionOf(int argc, char** argv);

// Nothing when the platform Qt would start has what it needs; otherwise why
// not, in words for the user ("DISPLAY and WAYLAND_DISPLAY are unset"). The
// platform is the -platform argument, else QT_QPA_PLATFORM, else Qt's
// choice between X11 and Wayland; of a list ("wayland;xcb") any one will
// do. Platforms that need no display (offscreen, vnc...) always can.
std::optional<std::string> NoDisplayReason(const TDesktopSession& session);
