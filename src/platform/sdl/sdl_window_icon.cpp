// SDL backend: the launcher's icon on its windows (the window manager's task list and
// switcher show it): the largest image of the icon file the Windows exe carries, built in
// as APP_ICON, decoded once and kept in sdl_state.h. Not implemented: the other sizes of
// the icon file. Depends on SDL2 and icon_image.h.

#include <string>
#include <vector>

#include "platform/unix/report.h"
#include "platform/icon/icon_image.h"
#include "platform/sdl/sdl_state.h"

namespace sdl {
namespace {

std::vector<std::uint8_t> IconFile() {
    const backend::ResourceBytes file = backend::LoadResourceData("APP_ICON");
    return std::vector<std::uint8_t>(file.data, file.data + file.size);
}

// Null when the icon could not be made; that is reported once.
SDL_Surface* IconSurface() {
    State::WindowIcon& icon = GetState().icon;
    if (icon.tried) return icon.surface.get();
    icon.tried = true;
    try {
        icon.image = icon::LargestIconImage(IconFile());
        icon.surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(icon.image.rgba.data(), icon.image.width,
                                                              icon.image.height, 32, icon.image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32));
        if (!icon.surface) unixos::Report(std::string("the window icon cannot be made: ") + SDL_GetError());
    } catch (const Exception& error) {
        unixos::Report(std::string("the window icon cannot be made: ") + error.what());
    }
    return icon.surface.get();
}

}  // namespace

void SetLauncherIcon(SDL_Window* window) {
    if (SDL_Surface* surface = IconSurface()) SDL_SetWindowIcon(window, surface);
}

}  // namespace sdl
