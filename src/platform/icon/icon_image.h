#pragma once
// Reads the launcher's icon file (.ico, the one the Windows exe carries) so the Linux windows
// can show the same icon. Plain C++, for any backend that sets its windows' icon itself; the
// SDL side is sdl/sdl_window_icon.cpp.

#include <cstdint>
#include <vector>

namespace icon {

// One image of an icon file as RGBA bytes (r, g, b, a per pixel), top row first.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The largest image of the file and, among those, the one with the most colours. Reads
// palette images of 1, 4 or 8 bits per pixel, whose AND mask marks the transparent pixels,
// and 32-bit images, which carry their own alpha. Throws Exception when the file is not
// such an icon or is cut short.
IconImage LargestIconImage(const std::vector<std::uint8_t>& file);

}  // namespace icon
