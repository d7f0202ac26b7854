// The launcher's icon on its Linux windows (the window manager's task list and switcher
// show it): the largest image of the icon file the Windows exe carries, built in as
// APP_ICON, decoded once.

#include <cstdio>
#include <memory>

#include "icon_image.h"
#include "sdl_internal.h"

namespace sdl {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

struct LauncherIcon {
    IconImage image;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
};

// Null when the icon could not be made; that is reported once.
SDL_Surface* IconSurface() {
    static LauncherIcon* icon = [] () -> LauncherIcon* {
        try {
            auto made = std::make_unique<LauncherIcon>();
            made->image = LargestIconImage(backend::LoadResourceData("APP_ICON"));
            made->surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(
                made->image.rgba.data(), made->image.width, made->image.height, 32, made->image.width * 4,
                SDL_PIXELFORMAT_RGBA32));
            if (!made->surface) {
                std::fprintf(stderr, "zembra: the window icon cannot be made: %s\n", SDL_GetError());
                return nullptr;
            }
            return made.release();
        } catch (const Exception& error) {
            std::fprintf(stderr, "zembra: the window icon cannot be made: %s\n", error.what());
            return nullptr;
        }
    }();
    return icon ? icon->surface.get() : nullptr;
}

}  // namespace

void SetLauncherIcon(SDL_Window* window) {
    if (SDL_Surface* surface = IconSurface()) SDL_SetWindowIcon(window, surface);
}

}  // namespace sdl
