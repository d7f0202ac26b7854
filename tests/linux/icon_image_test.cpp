// The icon reader of the Linux windows: which image of an icon file it takes, and the
// pixels it makes of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/icon/icon_image.h"
#include "platform/toolkit/toolkit.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, whatever the host's byte order; bits above the sixteenth are dropped.
void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(value & 0xff);
    out.push_back(value >> 8 & 0xff);
}
void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// One bitmap of an icon file: header, palette (blue, green, red, 0), the colour rows and
// the mask rows, each bottom-up and padded to four bytes, as Windows stores them.
struct Bitmap {
    int width;
    int height;
    int bits;
    std::vector<std::uint32_t> palette;            // 0xRRGGBB
    std::vector<std::vector<std::uint32_t>> rows;  // top row first: indexes, or 0xAARRGGBB at 32 bits
    std::vector<std::string> mask;                 // top row first: 'x' transparent

    // Indexes rows and mask without a check, so both must hold at least height rows of width
    // entries each.
    Bytes Encode() const {
        Bytes out;
        Put32(out, 40);
        Put32(out, width);
        // The height field counts the colour rows and the mask rows together, so it is twice the
        // image's height.
        Put32(out, height * 2);
        Put16(out, 1);
        Put16(out, bits);
        // Six fields complete the 40-byte header. The first is the compression, 0 for plain
        // pixels; the fifth is the number of palette entries that follow.
        for (int i = 0; i < 6; ++i) Put32(out, i == 4 ? palette.size() : 0);
        for (std::uint32_t colour : palette) Put32(out, colour);
        // Rounds the row's bits up to whole 32-bit words: 3 pixels of 4 bits are 12 bits, (12 +
        // 31) / 32 * 4 = 4 bytes.
        const std::size_t stride = (width * bits + 31) / 32 * 4;
        for (int y = height - 1; y >= 0; --y) {
            // Starts zeroed, which the OR below and the padding bytes rely on.
            Bytes row(stride);
            for (int x = 0; x < width; ++x) {
                if (bits == 32) {
                    // Lowest byte first: 0x80112233 is stored as 33 22 11 80, that is blue, green,
                    // red, alpha.
                    for (int b = 0; b < 4; ++b) row[x * 4 + b] = rows[y][x] >> (8 * b) & 0xff;
                } else {
                    const int bit = x * bits;
                    // The leftmost pixel takes the high bits of its byte: at 4 bits, pixel 0
                    // shifts by 4 and pixel 1 by 0.
                    row[bit / 8] |= rows[y][x] << (8 - bits - bit % 8);
                }
            }
            out.insert(out.end(), row.begin(), row.end());
        }
        const std::size_t maskStride = (width + 31) / 32 * 4;
        for (int y = height - 1; y >= 0; --y) {
            Bytes row(maskStride);
            for (int x = 0; x < width; ++x) {
                if (mask[y][x] == 'x') row[x / 8] |= 0x80 >> (x % 8);
            }
            out.insert(out.end(), row.begin(), row.end());
        }
        return out;
    }
};

// Lays out a 6-byte header, a 16-byte directory entry per bitmap, then the images in the same
// order. Images are encoded first because each entry states its image's size and offset.
Bytes IconFile(const std::vector<Bitmap>& bitmaps) {
    Bytes out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, bitmaps.size());
    std::vector<Bytes> images;
    for (const Bitmap& bitmap : bitmaps) images.push_back(bitmap.Encode());
    // The first image starts right after the directory: with three bitmaps, at 6 + 16 * 3 = 54.
    std::size_t offset = 6 + 16 * bitmaps.size();
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        // Width and height are one byte each here, so a test bitmap must stay below 256 pixels a
        // side.
        out.push_back(bitmaps[i].width);
        out.push_back(bitmaps[i].height);
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, bitmaps[i].bits);
        Put32(out, images[i].size());
        Put32(out, offset);
        offset += images[i].size();
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

const Bitmap Small4Bit{2, 2, 4, {0x000000, 0xff0000}, {{1, 0}, {0, 1}}, {"..", ".."}};
// Three columns: the row stride is padded, and the mask's bit order is tested across a row.
const Bitmap Wide8Bit{3, 2, 8, {0x102030, 0x405060, 0x708090}, {{0, 1, 2}, {2, 1, 0}}, {"x..", "..x"}};
// As large as Wide8Bit but shallower and in other colours, so the pixels show which of the two was
// taken.
const Bitmap Wide4Bit{3, 2, 4, {0x111111, 0x222222}, {{0, 1, 0}, {1, 0, 1}}, {"...", "..."}};

// Packs each four bytes into one number, so that a failed comparison prints readable pixels.
std::vector<std::uint32_t> Pixels(const icon::IconImage& image) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        out.push_back(std::uint32_t{image.rgba[i]} << 24 | image.rgba[i + 1] << 16 | image.rgba[i + 2] << 8 |
                      image.rgba[i + 3]);
    }
    return out;
}

TEST(IconImage, TakesTheLargestImageThenTheDeepestAndReadsItTopRowFirst) {
    // The wanted image comes last, so a reader that simply takes the first one fails.
    const icon::IconImage image = icon::LargestIconImage(IconFile({Small4Bit, Wide4Bit, Wide8Bit}));
    ASSERT_EQ(3, image.width);
    ASSERT_EQ(2, image.height);
    // 0xRRGGBBAA; the masked pixels are fully transparent.
    EXPECT_EQ((std::vector<std::uint32_t>{0x10203000, 0x405060ff, 0x708090ff, 0x708090ff, 0x405060ff, 0x10203000}),
              Pixels(image));
}

TEST(IconImage, ReadsOneAndFourBitPixelsAndThirtyTwoBitAlpha) {
    // Nine columns carry the row into a second byte: pixel 8 is the top bit of byte 1.
    const Bitmap mono{9, 1, 1, {0x000000, 0xffffff}, {{1, 0, 0, 0, 0, 0, 0, 0, 1}}, {"........."}};
    std::vector<std::uint32_t> expected(9, 0x000000ff);
    expected[0] = expected[8] = 0xffffffff;
    EXPECT_EQ(expected, Pixels(icon::LargestIconImage(IconFile({mono}))));

    EXPECT_EQ((std::vector<std::uint32_t>{0xff0000ff, 0x000000ff, 0x000000ff, 0xff0000ff}),
              Pixels(icon::LargestIconImage(IconFile({Small4Bit}))));

    // The mask contradicts the alpha on both pixels: the masked one keeps 0x80 and the unmasked
    // one stays at 0, so at 32 bits alpha decides.
    const Bitmap deep{2, 1, 32, {}, {{0x80112233, 0x00445566}}, {"x."}};
    EXPECT_EQ((std::vector<std::uint32_t>{0x11223380, 0x44556600}), Pixels(icon::LargestIconImage(IconFile({deep}))));
}

TEST(IconImage, RefusesWhatIsNotAReadableIcon) {
    const Bytes good = IconFile({Wide8Bit});
    // The lost byte is only padding of the last mask row, yet the file must still be refused.
    Bytes cut(good.begin(), good.end() - 1);
    Bytes cursor = good;
    cursor[2] = 2;  // a cursor file, not an icon
    Bytes none = good;
    none[4] = 0;
    Bytes compressed = good;
    // Skips the file header (6), the one directory entry (16) and 16 bytes of the bitmap header,
    // to reach the compression field.
    compressed[6 + 16 + 16] = 1;
    Bitmap twentyFour = Small4Bit;
    twentyFour.bits = 24;
    twentyFour.palette.clear();
    twentyFour.rows = {{0, 0}, {0, 0}};
    Bitmap paletteTooShort = Wide8Bit;
    // Leaves colours 0 and 1 while the rows still use index 2.
    paletteTooShort.palette.resize(2);

    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"cut short by one byte", cut},
        {"a cursor", cursor},
        {"no image", none},
        {"compressed", compressed},
        {"24 bits per pixel", IconFile({twentyFour})},
        {"pixel beyond the palette", IconFile({paletteTooShort})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(icon::LargestIconImage(c.file), Exception);
    }
}

}  // namespace
