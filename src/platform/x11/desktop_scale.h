#pragma once
// How much a Linux desktop enlarges its programs, as a ratio to 96 DPI, from the first of
// these that is set:
//  - ZEMBRA_SCALE, the launcher's own (a number such as 1.5 or 2);
//  - Xft.dpi in the X server's resource database, which GNOME's and KDE's X11 sessions set
//    (192 at 200 %);
//  - GDK_SCALE, GTK's whole-number factor.
// Nothing when none is set. One that is set but holds no number counts as 1, and is
// reported.

#include <optional>

namespace x11 {

inline constexpr const char* ScaleOverride = "ZEMBRA_SCALE";

std::optional<double> DesktopRatio();

}  // namespace x11
