// SDL backend: the error box's icon (see error_icon.h), anti-aliased by sampling each
// pixel 4 x 4 times. Depends on SDL2 surfaces only.

#include "platform/sdl/error_icon.h"

#include <cmath>

namespace sdl {

// Tests sample points across each pixel: those outside the disc are dropped, the rest add white or
// red to running sums. The share kept becomes the pixel's alpha, their average its colour.
SDL_Surface* DrawErrorIcon(int size) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return nullptr;
    const double centre = size / 2.0;
    const double radius = size / 2.0 - 0.5;
    const double arm = size * 0.2;          // the cross's half length along each axis
    const double halfStroke = size * 0.05;  // and half its stroke
    constexpr int samples = 4;
    auto* pixels = static_cast<Uint32*>(icon->pixels);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double alpha = 0, red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit mid-cell, at 0.125, 0.375, 0.625 and 0.875 of the pixel, so they
                    // lie evenly about its centre.
                    const double dx = x + (sx + 0.5) / samples - centre;
                    const double dy = y + (sy + 0.5) / samples - centre;
                    if (dx * dx + dy * dy > radius * radius) continue;
                    // A point's distance from a diagonal is |dx - dy| / sqrt(2), hence the factor
                    // on halfStroke; the first two tests end the arms.
                    const bool cross = std::fabs(dx) <= arm + halfStroke && std::fabs(dy) <= arm + halfStroke &&
                                       (std::fabs(dx - dy) <= halfStroke * std::sqrt(2.0) ||
                                        std::fabs(dx + dy) <= halfStroke * std::sqrt(2.0));
                    alpha += 1;
                    red += cross ? 255 : 220;
                    green += cross ? 255 : 30;
                    blue += cross ? 255 : 40;
                }
            }
            const Uint32 a = static_cast<Uint32>(std::lround(255 * alpha / (samples * samples)));
            // Averaged over the kept samples only, so a half-covered red edge pixel has alpha 128
            // but still red 220, not darkened. With none kept, the test avoids dividing by zero.
            const auto channel = [alpha](double sum) {
                return alpha > 0 ? static_cast<Uint32>(std::lround(sum / alpha)) : 0u;
            };
            // The pitch is in bytes and may include padding, so the row step comes from it, not
            // from size.
            pixels[y * icon->pitch / 4 + x] = (a << 24) | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
        }
    }
    return icon;
}

}  // namespace sdl
