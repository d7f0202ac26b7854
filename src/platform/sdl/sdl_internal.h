#pragma once
// Shared between the files of the SDL backend; nothing outside it includes this.

#include <SDL.h>

#include <functional>

#include "../backend.h"
#include "../window_list.h"

namespace backend {

struct NativeWindow : WindowRecord {
    SDL_Window* window = nullptr;  // made when first shown
    bool dirty = false;
};

}  // namespace backend

namespace sdl {

// Draws the whole form into the window's surface and puts it on screen in one step.
void PaintWindow(backend::NativeWindow& window);

// Runs work on the UI thread from the event loop (used by the media player's completion,
// which SDL2_mixer reports on its audio thread). Returns at once.
void Post(std::function<void()> work);

// Gives a new window the launcher's icon (sdl_window_icon.cpp).
void SetLauncherIcon(SDL_Window* window);

}  // namespace sdl
