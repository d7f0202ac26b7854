#include "platform/toolkit/smooth_scale.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int FractionBits = 8;
constexpr int One = 1 << FractionBits;

// Where each target pixel's centre falls among the source pixels: the left (or upper) one
// and the weight of the next, in 1/256.
struct Tap {
    int first;
    int weight;
};

std::vector<Tap> Taps(int sourceSize, int targetSize) {
    std::vector<Tap> taps(static_cast<std::size_t>(targetSize));
    const double ratio = static_cast<double>(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(sourceSize - 1));
        const int first = std::min(static_cast<int>(centre), sourceSize - 1);
        taps[static_cast<std::size_t>(i)] = {first, static_cast<int>((centre - first) * One + 0.5)};
    }
    return taps;
}

}  // namespace

void ScaleBilinear(const PixelRows& from, const PixelRows& to) {
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) return;
    const std::vector<Tap> columns = Taps(from.width, to.width);
    const std::vector<Tap> rows = Taps(from.height, to.height);
    // In two passes a row: the two source rows mixed into one (in 1/256), then that row's
    // columns; a third of the multiplications of mixing four pixels for each.
    const std::size_t rowBytes = static_cast<std::size_t>(from.width) * 3;
    std::vector<int> mixedRow(rowBytes);
    for (int y = 0; y < to.height; ++y) {
        const Tap row = rows[static_cast<std::size_t>(y)];
        const std::uint8_t* upper = from.rows + static_cast<std::size_t>(row.first) * from.stride;
        const std::uint8_t* lower =
            from.rows + static_cast<std::size_t>(std::min(row.first + 1, from.height - 1)) * from.stride;
        for (std::size_t i = 0; i < rowBytes; ++i) mixedRow[i] = upper[i] * (One - row.weight) + lower[i] * row.weight;
        std::uint8_t* out = to.rows + static_cast<std::size_t>(y) * to.stride;
        for (int x = 0; x < to.width; ++x) {
            const Tap column = columns[static_cast<std::size_t>(x)];
            const int* left = &mixedRow[static_cast<std::size_t>(column.first) * 3];
            const int* right = &mixedRow[static_cast<std::size_t>(std::min(column.first + 1, from.width - 1)) * 3];
            for (std::size_t c = 0; c < 3; ++c) {
                const int mixed = left[c] * (One - column.weight) + right[c] * column.weight;
                out[static_cast<std::size_t>(x) * 3 + c] =
                    static_cast<std::uint8_t>((mixed + One * One / 2) >> (2 * FractionBits));
            }
        }
    }
}
