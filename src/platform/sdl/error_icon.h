#pragma once
// The error box's icon, drawn by the program itself: a red disc with a white cross.

#include <SDL.h>

namespace sdl {

// A size x size picture with an alpha channel; nullptr when SDL cannot make a surface.
// The caller frees it.
SDL_Surface* DrawErrorIcon(int size);

}  // namespace sdl
