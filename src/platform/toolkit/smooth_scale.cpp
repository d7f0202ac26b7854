#include "platform/toolkit/smooth_scale.h"

#include <algorithm>

namespace {

constexpr int FractionBits = 8;
constexpr int One = 1 << FractionBits;

}  // namespace

std::vector<BilinearRows::Tap> BilinearRows::Taps(int sourceSize, int targetSize) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(targetSize, 0)));
    const double ratio = static_cast<double>(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(sourceSize - 1));
        const int first = std::min(static_cast<int>(centre), sourceSize - 1);
        taps[static_cast<std::size_t>(i)] = {first, static_cast<int>((centre - first) * One + 0.5)};
    }
    return taps;
}

BilinearRows::BilinearRows(int fromWidth, int fromHeight, const PixelRows& to)
    : fromWidth_(fromWidth),
      fromHeight_(fromHeight),
      to_(to),
      columns_(Taps(fromWidth, to.width)),
      rows_(Taps(fromHeight, to.height)),
      mixedRow_(static_cast<std::size_t>(std::max(fromWidth, 0)) * 3) {}

void BilinearRows::Arrived(int row, const std::uint8_t* pixels) {
    // Enlarging, a target row's two source rows are this one and the one before, or this
    // one twice at the bottom edge.
    while (nextRow_ < to_.height) {
        const Tap tap = rows_[static_cast<std::size_t>(nextRow_)];
        const int lower = std::min(tap.first + 1, fromHeight_ - 1);
        if (lower > row) break;
        Write(nextRow_++, tap.first == row ? pixels : previous_, pixels);
    }
    previous_ = pixels;
}

// In two passes: the two source rows mixed into one (in 1/256), then that row's columns; a
// third of the multiplications of mixing four pixels for each.
void BilinearRows::Write(int y, const std::uint8_t* upper, const std::uint8_t* lower) {
    const int weight = rows_[static_cast<std::size_t>(y)].weight;
    for (std::size_t i = 0; i < mixedRow_.size(); ++i) mixedRow_[i] = upper[i] * (One - weight) + lower[i] * weight;
    std::uint8_t* out = to_.rows + static_cast<std::size_t>(y) * to_.stride;
    for (int x = 0; x < to_.width; ++x) {
        const Tap column = columns_[static_cast<std::size_t>(x)];
        const int* left = &mixedRow_[static_cast<std::size_t>(column.first) * 3];
        const int* right = &mixedRow_[static_cast<std::size_t>(std::min(column.first + 1, fromWidth_ - 1)) * 3];
        for (std::size_t c = 0; c < 3; ++c) {
            const int mixed = left[c] * (One - column.weight) + right[c] * column.weight;
            out[static_cast<std::size_t>(x) * 3 + c] =
                static_cast<std::uint8_t>((mixed + One * One / 2) >> (2 * FractionBits));
        }
    }
}
