#pragma once
// Enlarging a picture's pixels smoothly (bilinear: each device pixel mixes the four source
// pixels around its centre), once, when a window shows at a scale above 1.

#include <cstddef>
#include <cstdint>
#include <vector>

struct PixelRows {
    std::uint8_t* rows;  // three bytes a pixel, top row first
    std::size_t stride;  // bytes from one row to the next
    int width, height;
};

// Enlarges row by row as the source rows come from the decoder, so that only the last two
// of them need be kept: no whole copy of the picture at its own size.
class BilinearRows {
public:
    // A source of fromWidth x fromHeight pixels, no larger than `to` either way.
    BilinearRows(int fromWidth, int fromHeight, const PixelRows& to);
    // Source row `row` is at `pixels`, the row before it still where it was given; rows
    // come in order, each once. Writes every target row that needs no later one.
    void Arrived(int row, const std::uint8_t* pixels);

private:
    struct Tap {
        int first;   // the left (or upper) source pixel
        int weight;  // of the next one, in 1/256
    };
    static std::vector<Tap> Taps(int sourceSize, int targetSize);
    void Write(int y, const std::uint8_t* upper, const std::uint8_t* lower);

    int fromWidth_, fromHeight_;
    PixelRows to_;
    std::vector<Tap> columns_, rows_;
    std::vector<int> mixedRow_;
    int nextRow_ = 0;
    const std::uint8_t* previous_ = nullptr;
};
