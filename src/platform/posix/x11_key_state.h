#pragma once
// os::GetKeyState on X11 (x11_key_state.cpp) counts Scroll Lock presses from when its watch
// opens.

namespace x11 {

// Opens the watch before the first key-state question; that question opens it itself when
// it comes first.
void StartKeyStateWatch();

// Whether one of the launcher's windows has the keyboard focus; supplied by the window
// backend. Keys count as held only then, as on Windows, where a program sees the keys
// that reached it; toggles are followed whatever has the focus.
bool LauncherHasKeyboardFocus();

}  // namespace x11
