#pragma once
// Enlarging a picture's pixels smoothly (bilinear: each device pixel mixes the four source
// pixels around its centre), once, when a window shows at a scale above 1.

#include <cstddef>
#include <cstdint>

struct PixelRows {
    std::uint8_t* rows;  // three bytes a pixel, top row first
    std::size_t stride;  // bytes from one row to the next
    int width, height;
};

void ScaleBilinear(const PixelRows& from, const PixelRows& to);
