#pragma once
// X11: what the key watch behind os::GetKeyState and os::WatchKeyState keeps (see
// key_state.cpp). One instance, inside the backend's state (sdl/sdl_state.h), which
// defines GetKeyWatch. Depends on Xlib only by name: the display is an opaque pointer here.

#include <array>
#include <mutex>

#include "platform/os.h"

struct _XDisplay;

namespace x11 {

struct KeyWatch {
    std::mutex mutex;
    bool opened = false;
    _XDisplay* display = nullptr;  // our own connection, apart from SDL's
    int inputOpcode = -1;          // XInput2, for presses in any window
    bool scrollLockIsModifier = false;
    std::array<unsigned, 256> presses{};       // by key code
    os::FocusTest launcherHasFocus = nullptr;  // keys held count only while it holds
};

KeyWatch& GetKeyWatch();

// Closes the watch's connection; the next key-state question opens a new one.
void CloseKeyWatch();

}  // namespace x11
