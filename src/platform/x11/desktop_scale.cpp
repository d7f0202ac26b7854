// X11: the desktop's scale (desktop_scale.h), read from the environment and the X server's
// resource database. Depends on Xlib (its resource manager).

#include "platform/x11/desktop_scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/display_scale.h"
#include "platform/unix/report.h"

namespace {

// What a source that is set holds, as a ratio; 1 when that is no number.
double RatioOf(const char* source, const std::string& text, double perUnit) {
    std::optional<double> number = display_scale::ParseNumber(text);
    if (!number) {
        unixos::Report(std::string(source) + " is \"" + text + "\", which is no number: the screens show unscaled");
        return 1.0;
    }
    return *number / perUnit;
}

// Xft.dpi as the server's resource database holds it; nothing when it is not set or
// there is no display.
std::optional<std::string> XftDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    std::optional<std::string> value;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue found{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &found) && found.addr) {
                value = std::string(found.addr, strnlen(found.addr, found.size));
            }
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return value;
}

}  // namespace

namespace x11 {

std::optional<double> DesktopRatio() {
    if (const char* given = std::getenv(ScaleOverride)) return RatioOf(ScaleOverride, given, 1.0);
    if (std::optional<std::string> dpi = XftDpi()) return RatioOf("Xft.dpi", *dpi, display_scale::BaseDpi);
    if (const char* gdk = std::getenv("GDK_SCALE")) return RatioOf("GDK_SCALE", gdk, 1.0);
    return std::nullopt;
}

}  // namespace x11
