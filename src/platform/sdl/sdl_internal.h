#pragma once
// Shared between the files of the SDL backend; nothing outside it includes this.

#include <SDL.h>

#include <functional>
#include <optional>

#include "platform/toolkit/backend.h"
#include "platform/toolkit/pixel_scale.h"
#include "platform/toolkit/window_list.h"

namespace backend {

struct NativeWindow : WindowRecord {
    SDL_Window* window = nullptr;  // made when first shown
    PixelScale scale;              // the desktop's, chosen when the form is made
    TRect invalid{0, 0, 0, 0};     // to be painted again, in the form's pixels; empty when nothing is
    // The surface the last paint went to. SDL makes a new one, with nothing drawn on it,
    // when it must; only the old one still holds what was painted outside `invalid`.
    const SDL_Surface* paintedSurface = nullptr;
};

}  // namespace backend

namespace sdl {

// Draws the form's invalid area into the window's surface and puts that part on screen,
// in one step; the rest of the surface keeps what was painted before.
void PaintWindow(backend::NativeWindow& window);
// Marks the whole client area invalid.
void InvalidateWhole(backend::NativeWindow& window);

// Runs work on the UI thread from the event loop (used by the media player's completion,
// which SDL2_mixer reports on its audio thread). Returns at once.
void Post(std::function<void()> work);

// The video driver Initialize makes SDL take, whatever the environment asks: "x11" (on a
// Wayland desktop through XWayland). The toolkit's contract test sets SDL's "dummy", which
// needs no display, before Initialize.
extern const char* VideoDriver;

// The desktop's ratio to 96 DPI (x11/desktop_scale.h), read once; nothing when unknown.
std::optional<double> DesktopRatio();

// Gives a new window the launcher's icon (sdl_window_icon.cpp).
void SetLauncherIcon(SDL_Window* window);

// For backend::Shutdown: the sound output closed, no completion to come (sdl_media.cpp).
// Every media device is gone by then.
void CloseSound();

// --- Shared by the event loop and the error box's loop (sdl_app.cpp) ---
// An event while an error box is open: work from other threads runs, the screens are
// repainted when uncovered, the session's end is handled; input to the screens is dropped.
void HandleWhileModal(const SDL_Event& event);
void RepaintDirtyWindows();
// Waits for the next event until the next timer is due; false when none came.
bool WaitForEvent(SDL_Event& event);
// The shown form's window, or null.
SDL_Window* ActiveFormWindow();

// --- The session's end (sdl_session_end.cpp) ---
// Before any thread starts: SIGTERM, SIGHUP and SIGINT are left to WatchSessionEnd.
void BlockEndingSignals();
// Once the loop can take events: postEnd runs on a thread of its own for each of those
// signals, and must bring EndSession to the UI thread; a lost display ends it there.
void WatchSessionEnd(std::function<void()> postEnd);
// For backend::Shutdown: the thread ends, and a lost display is Xlib's business again.
// The signals stay blocked.
void StopWatchingSessionEnd();
// On the UI thread: the settings saved once (Application->EndSession) and the loops told
// to end; later calls do nothing.
void EndSession();
bool SessionEnding();
// Window calls are made only while this holds: not once the session ends or the display
// is gone.
bool WindowsLive();

}  // namespace sdl
