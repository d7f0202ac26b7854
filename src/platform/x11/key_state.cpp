// X11: os::GetKeyState and os::WatchKeyState, whatever window has the focus (the game has
// it while the music plays): SDL's own keyboard state follows only our windows.
//
// backend.h: none
// os.h: GetKeyState, WatchKeyState
//
// Implemented here: held keys from the X server's key map, while one of our windows has
// the keyboard focus (a key held in another program is not ours); toggles from XInput2 raw
// presses counted since the watch opened, or, for a Scroll Lock that is a modifier lock,
// from its indicator. Not implemented: keys without a key sym below, toggles of keys
// pressed before the watch opened (except that indicator). The watch's state is kept in
// key_state.h. Depends on Xlib, XKB, XInput2.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <string>

#include "platform/os.h"
#include "platform/toolkit/toolkit.h"
#include "platform/unix/report.h"
#include "platform/x11/key_state.h"

using x11::KeyWatch;

namespace {

void Open(KeyWatch& watch) {
    watch.opened = true;
    watch.display = XOpenDisplay(nullptr);
    if (!watch.display) {
        unixos::Report("keys cannot be read: cannot open the X display");
        return;
    }
    watch.scrollLockIsModifier = XkbKeysymToModifiers(watch.display, XK_Scroll_Lock) != 0;
    int event = 0, error = 0;
    if (!XQueryExtension(watch.display, "XInputExtension", &watch.inputOpcode, &event, &error)) {
        watch.inputOpcode = -1;
    } else {
        // Under the rules of XInput 2.0 the server withholds raw events from us while
        // another program holds the keyboard grab, as fullscreen games do; from 2.1 on
        // it sends them whatever the grab.
        int major = 2, minor = 2;
        if (XIQueryVersion(watch.display, &major, &minor) != Success) {
            watch.inputOpcode = -1;
        } else if (major == 2 && minor < 1 && !watch.scrollLockIsModifier) {
            unixos::Report(
                "Scroll Lock presses made while another program holds the keyboard (a fullscreen game) "
                "are not seen: the X server has XInput " +
                std::to_string(major) + "." + std::to_string(minor) + ", 2.1 is needed");
        }
    }
    if (watch.inputOpcode < 0) {
        if (!watch.scrollLockIsModifier) {
            unixos::Report("Scroll Lock cannot be followed: no XInput2 on this display");
        }
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(watch.display, DefaultRootWindow(watch.display), &mask, 1);
    XFlush(watch.display);
}

// Counts the key presses that arrived since the last look.
void TakeRawPresses(KeyWatch& watch) {
    while (XPending(watch.display) > 0) {
        XEvent event;
        XNextEvent(watch.display, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != watch.inputOpcode) continue;
        if (!XGetEventData(watch.display, cookie)) continue;
        if (cookie->evtype == XI_RawKeyPress) {
            auto* raw = static_cast<XIRawEvent*>(cookie->data);
            if (!(raw->flags & XIKeyRepeat) && raw->detail >= 0 && raw->detail < 256) ++watch.presses[raw->detail];
        }
        XFreeEventData(watch.display, cookie);
    }
}

KeySym KeySymFor(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return XK_0 + (virtualKey - '0');
    switch (virtualKey) {
    case vkReturn: return XK_Return;
    case vkEscape: return XK_Escape;
    case vkSpace: return XK_space;
    case 0x10: return XK_Shift_L;
    case 0x11: return XK_Control_L;
    case 0x12: return XK_Alt_L;
    case 0x14: return XK_Caps_Lock;
    case 0x90: return XK_Num_Lock;
    case vkScroll: return XK_Scroll_Lock;
    default: return NoSymbol;
    }
}

}  // namespace

namespace x11 {

void CloseKeyWatch() {
    KeyWatch& watch = GetKeyWatch();
    std::lock_guard<std::mutex> lock(watch.mutex);
    if (watch.display) XCloseDisplay(watch.display);
    watch.display = nullptr;
    watch.opened = false;
    watch.presses = {};
}

}  // namespace x11

namespace os {

// A key-state question that comes first opens the watch itself.
void WatchKeyState(FocusTest launcherHasFocus) {
    KeyWatch& watch = x11::GetKeyWatch();
    std::lock_guard<std::mutex> lock(watch.mutex);
    watch.launcherHasFocus = launcherHasFocus;
    if (!watch.opened) Open(watch);
}

std::int16_t GetKeyState(int virtualKey) {
    KeyWatch& watch = x11::GetKeyWatch();
    std::lock_guard<std::mutex> lock(watch.mutex);
    if (!watch.opened) Open(watch);
    if (!watch.display) return 0;
    KeySym symbol = KeySymFor(virtualKey);
    if (symbol == NoSymbol) return 0;
    KeyCode code = XKeysymToKeycode(watch.display, symbol);
    if (code == 0) return 0;

    if (watch.inputOpcode >= 0) TakeRawPresses(watch);
    bool held = false;
    if (!watch.launcherHasFocus || watch.launcherHasFocus()) {
        char keys[32] = {};
        XQueryKeymap(watch.display, keys);
        held = (keys[code / 8] >> (code % 8)) & 1;
    }

    bool toggled = watch.presses[code] % 2 == 1;
    if (virtualKey == vkScroll && watch.scrollLockIsModifier) {
        // A modifier lock has an indicator that knows the state from before we started.
        Bool on = False;
        Atom name = XInternAtom(watch.display, "Scroll Lock", False);
        if (XkbGetNamedIndicator(watch.display, name, nullptr, &on, nullptr, nullptr)) toggled = on;
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((held ? 0x8000 : 0) | (toggled ? 1 : 0)));
}

}  // namespace os
