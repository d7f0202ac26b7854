// SDL backend: the launcher's icon on its windows (the window manager's task list and
// switcher show it): the largest image of the icon file the Windows exe carries, built in
// as APP_ICON, decoded once. Not implemented: the other sizes of the icon file.
// Depends on SDL2 and icon_image.h.

#include <memory>
#include <string>

#include "platform/unix/report.h"
#include "platform/icon/icon_image.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

struct LauncherIcon {
    icon::IconImage image;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
};

// Null when the icon could not be made; that is reported once.
SDL_Surface* IconSurface() {
    static LauncherIcon* icon = [] () -> LauncherIcon* {
        try {
            auto made = std::make_unique<LauncherIcon>();
            made->image = icon::LargestIconImage(backend::LoadResourceData("APP_ICON"));
            made->surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(
                made->image.rgba.data(), made->image.width, made->image.height, 32, made->image.width * 4,
                SDL_PIXELFORMAT_RGBA32));
            if (!made->surface) {
                unixos::Report(std::string("the window icon cannot be made: ") + SDL_GetError());
                return nullptr;
            }
            return made.release();
        } catch (const Exception& error) {
            unixos::Report(std::string("the window icon cannot be made: ") + error.what());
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
