// SDL backend: drawing a form into its window's surface, in software.
//
// Implemented here: TCanvas over an SDL surface at the window's scale (rectangles,
// pictures kept as surfaces of their pixels at that scale, text from sdl_fonts at the
// scaled size), the system colours of a default Windows desktop,
// and one update of the window per paint, of the part painted. Not implemented: any
// hardware acceleration.
// Depends on SDL2 and SDL2_ttf.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/toolkit/scaled_canvas.h"
#include "platform/unix/report.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_internal.h"

namespace {

struct Rgb {
    Uint8 r, g, b;
};

// The system colours the screens use, with the values of a default Windows desktop.
Rgb ResolveColor(TColor color) {
    if ((color & 0xFF000000u) == 0x80000000u) {
        switch (color & 0xFF) {
        case 5: return {255, 255, 255};   // window
        case 8: return {0, 0, 0};         // window text
        case 15: return {240, 240, 240};  // button face
        case 18: return {0, 0, 0};        // button text
        default: return {240, 240, 240};
        }
    }
    return {static_cast<Uint8>(color & 0xFF), static_cast<Uint8>((color >> 8) & 0xFF),
            static_cast<Uint8>((color >> 16) & 0xFF)};
}

// A drawing failure usually repeats on every paint: once in the log is enough.
void ReportOnce(const char* what) { unixos::ReportOnce(what, SDL_GetError()); }

void FreeSurface(void* surface) { SDL_FreeSurface(static_cast<SDL_Surface*>(surface)); }

// The picture's pixels, decoded straight into a surface of three bytes a pixel on its first
// draw and kept there only. Blits convert them to the window's format as they go, which
// costs less than the update of the window, while a copy in the window's four bytes a
// pixel would take a third more memory (0.3 MiB for the splash picture).
// At a scale above 1 the surface holds the pixels enlarged to it, once; the forms of a
// process share one scale, so the one copy serves them all.
// Null for a picture that has no pixels: damaged (said once, when that was found) or one
// whose surface could not be made (reported).
SDL_Surface* PictureSurface(const TPicture& picture, const PixelScale& scale) {
    if (auto* cached = static_cast<SDL_Surface*>(picture.NativeCache.get())) return cached;
    if (!picture.Decodable()) return nullptr;
    const int width = scale.ToDevice(picture.Width()), height = scale.ToDevice(picture.Height());
    std::unique_ptr<SDL_Surface, void (*)(void*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24), FreeSurface);
    if (!surface) {
        ReportOnce("cannot draw a picture");
        return nullptr;
    }
    // Damage found here throws to the paint's error box, once.
    picture.DecodeScaledInto(static_cast<std::uint8_t*>(surface->pixels), static_cast<std::size_t>(surface->pitch),
                             TPicture::ByteOrder::Rgb, width, height);
    picture.NativeCache = std::shared_ptr<void>(surface.release(), FreeSurface);
    return static_cast<SDL_Surface*>(picture.NativeCache.get());
}

// In device pixels, under the window's ScaledCanvas; pictures at the window's scale.
class SurfaceCanvas : public TCanvas {
public:
    // Every draw stays inside area, a part of the client area.
    SurfaceCanvas(SDL_Surface* surface, const TRect& area, const PixelScale& scale) : surface_(surface), scale_(scale) {
        area_ = {area.Left, area.Top, area.Width, area.Height};
        SDL_SetClipRect(surface_, &area_);
    }
    ~SurfaceCanvas() override { SDL_SetClipRect(surface_, nullptr); }

    void FillRect(int x, int y, int width, int height, TColor color) override {
        Rgb rgb = ResolveColor(color);
        SDL_Rect rect{x, y, width, height};
        SDL_FillRect(surface_, &rect, SDL_MapRGB(surface_->format, rgb.r, rgb.g, rgb.b));
    }

    void DrawPicture(const TPicture& picture, int x, int y, int width, int height) override {
        // A picture that cannot be decoded throws here, the first time, to the paint's
        // error box; it has no pixels after that and is left out.
        SDL_Surface* source = PictureSurface(picture, scale_);
        if (!source) return;
        SDL_Rect part{0, 0, std::min(width, source->w), std::min(height, source->h)};
        SDL_Rect place{x, y, part.w, part.h};
        if (SDL_BlitSurface(source, &part, surface_, &place) != 0) ReportOnce("cannot draw a picture");
    }

    int TextWidth(const TFont& font, const std::string& text) override {
        TTF_Font* face = sdl::OpenFont(font);
        int width = 0, height = 0;
        if (!face || text.empty() || TTF_SizeUTF8(face, text.c_str(), &width, &height) != 0) return 0;
        return width;
    }

    void PaintText(const TFont& font, const std::string& text, int x, int y, int width, int height,
                   TAlignment alignment, bool verticallyCentred, int drawnWidth) override {
        TTF_Font* face = sdl::OpenFont(font);
        if (!face || text.empty()) return;
        Rgb rgb = ResolveColor(font.Color);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{rgb.r, rgb.g, rgb.b, 255});
        if (!rendered) return ReportOnce("cannot draw text");
        // Condensed by scaling the rendered line.
        drawnWidth = std::min(rendered->w, std::max(drawnWidth, 1));
        SDL_Rect place{x, y, drawnWidth, rendered->h};
        if (alignment == TAlignment::taCenter) place.x = x + (width - drawnWidth) / 2;
        if (verticallyCentred) place.y = y + (height - rendered->h) / 2;
        // Text stays inside its label, and the label inside the area painted.
        SDL_Rect label{x, y, width, height}, clip;
        if (SDL_IntersectRect(&label, &area_, &clip)) {
            SDL_SetClipRect(surface_, &clip);
            if (drawnWidth < rendered->w) {
                SDL_BlitScaled(rendered, nullptr, surface_, &place);
            } else {
                SDL_BlitSurface(rendered, nullptr, surface_, &place);
            }
            SDL_SetClipRect(surface_, &area_);
        }
        SDL_FreeSurface(rendered);
    }

private:
    SDL_Surface* surface_;
    SDL_Rect area_;
    PixelScale scale_;
};

}  // namespace

namespace sdl {

void InvalidateWhole(backend::NativeWindow& window) {
    // In the form's pixels, as the form asks.
    window.invalid = {0, 0, window.form->ClientWidth(), window.form->ClientHeight()};
}

void PaintWindow(backend::NativeWindow& window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window.window);
    if (!surface) {
        window.invalid = {0, 0, 0, 0};
        return ReportOnce("cannot draw the window");
    }
    if (surface != window.paintedSurface) InvalidateWhole(window);
    const TRect area = window.invalid;
    const TRect deviceArea = window.scale.ToDevice(area);
    window.invalid = {0, 0, 0, 0};
    {
        SurfaceCanvas device(surface, deviceArea, window.scale);
        ScaledCanvas canvas(device, window.scale);
        window.form->Paint(canvas, area);
    }
    window.paintedSurface = surface;
    // Only the part painted goes to the X server: a countdown tick sends a few columns of
    // the strip, not the whole screen.
    const SDL_Rect changed{deviceArea.Left, deviceArea.Top, deviceArea.Width, deviceArea.Height};
    if (SDL_UpdateWindowSurfaceRects(window.window, &changed, 1) != 0) ReportOnce("cannot show the window");
}

}  // namespace sdl
