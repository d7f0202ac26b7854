#pragma once
// SDL key codes to the Windows virtual-key codes that the screens compare against.

#include <SDL.h>

#include <cstdint>

namespace sdl {

// 0 for a key that has no virtual-key code here.
std::uint16_t VirtualKey(SDL_Keycode key);

}  // namespace sdl
