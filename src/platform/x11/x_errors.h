#pragma once
// X11: what the program does when the X server refuses it. Depends on Xlib.

#include <optional>
#include <string>

namespace x11 {

// Why no X display can be opened, in a line for the player ("needs a graphical desktop
// with X11 or XWayland, and cannot open the X display ":0""), or nothing when the display
// DISPLAY names opens.
std::optional<std::string> DisplayUnreachable();

// From here on a protocol error on any of the process's X connections (SDL's, the key
// watch's) is reported once and the program goes on. Xlib's own handler ends the program
// there, before the settings are saved. A lost connection stays the session's end
// (sdl_session_end.cpp).
void ReportProtocolErrors();

}  // namespace x11
