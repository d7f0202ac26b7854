// X11: a display that cannot be opened, and protocol errors (x_errors.h). Xlib's error
// handler is one for the whole process, so it covers every connection the program opens.
// A request about a window that is gone by the time the server reads it (BadWindow,
// BadDrawable) is the usual one: another program or the window manager destroyed it.

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "platform/unix/report.h"
#include "platform/x11/x_errors.h"

namespace {

int ReportProtocolError(Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    unixos::ReportOnce("the X server refused a request",
                       std::string(text) + " (request " + std::to_string(error->request_code) + "." +
                           std::to_string(error->minor_code) + ", resource " + std::to_string(error->resourceid) + ")");
    return 0;
}

}  // namespace

namespace x11 {

std::optional<std::string> DisplayUnreachable() {
    if (Display* display = XOpenDisplay(nullptr)) {
        XCloseDisplay(display);
        return std::nullopt;
    }
    // A Wayland desktop without XWayland has no X display either.
    const std::string needs = "needs a graphical desktop with X11 or XWayland, and cannot open the X display";
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return needs + ": DISPLAY is not set";
    return needs + " \"" + name + "\"";
}

void ReportProtocolErrors() { XSetErrorHandler(ReportProtocolError); }

}  // namespace x11
