#pragma once
// os::GetKeyState on X11 (x11_key_state.cpp) counts Scroll Lock presses from when its watch
// opens.

namespace x11 {

// Opens the watch before the first key-state question; that question opens it itself when
// it comes first.
void StartKeyStateWatch();

}  // namespace x11
