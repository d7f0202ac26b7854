// Icon files: the launcher's icon read into RGBA pixels (see icon_image.h). Not
// implemented: anything but the icon's largest image. Depends on the C++ standard library
// only.

#include "platform/icon/icon_image.h"

#include <cstddef>
#include <string>

#include "platform/toolkit/toolkit.h"

namespace icon {
namespace {

[[noreturn]] void Malformed(const std::string& what) { throw Exception("The icon cannot be read: " + what); }

// Little-endian reads, checked against the end of the file.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& data) : data_(data) {}

    std::uint32_t U8(std::size_t at) const { return Byte(at); }
    // Byte returns 32 unsigned bits, so these shifts cannot run into a sign bit.
    std::uint32_t U16(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    void Need(std::size_t at, std::size_t length) const {
        // Compares against the bytes left instead of adding at and length, which could wrap. The
        // first test keeps the subtraction from going below zero: in a file of 100 bytes, 20 bytes
        // at 90 exceed the 10 left.
        if (at > data_.size() || length > data_.size() - at) Malformed("the file is cut short");
    }

private:
    std::uint32_t Byte(std::size_t at) const {
        Need(at, 1);
        return data_[at];
    }
    // A reference, so the file's bytes must outlive the reader.
    const std::vector<std::uint8_t>& data_;
};

struct Entry {
    std::size_t offset = 0;  // of its bitmap header
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// Bitmap rows are padded to whole 32-bit units: 48 pixels at 1 bit give (48 + 31) / 32 = 2 units,
// 8 bytes.
std::size_t RowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Takes size and depth from the bitmap's own header, not from the directory entry, which supplies
// just the offset.
Entry ReadEntry(const Reader& in, std::size_t directoryEntry) {
    Entry entry;
    entry.offset = in.U32(directoryEntry + 12);
    // 40 is the length of the plain bitmap header; an image stored as PNG fails here.
    if (in.U32(entry.offset) != 40) Malformed("an image is not a Windows bitmap");
    entry.width = in.I32(entry.offset + 4);
    // A stored height of 64 means 32 rows of picture. A negative height, used for top-down
    // bitmaps, is refused below.
    entry.height = in.I32(entry.offset + 8) / 2;  // the colour bits and the mask, one above the other
    entry.bitsPerPixel = static_cast<int>(in.U16(entry.offset + 14));
    if (entry.width <= 0 || entry.width > 256 || entry.height <= 0 || entry.height > 256) {
        Malformed("an image has no usable size");
    }
    if (in.U32(entry.offset + 16) != 0) Malformed("an image is compressed");
    switch (entry.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 32: break;
    default: Malformed(std::to_string(entry.bitsPerPixel) + " bits per pixel are not read");
    }
    return entry;
}

IconImage Decode(const Reader& in, const Entry& entry) {
    const int bits = entry.bitsPerPixel;
    std::size_t palette = entry.offset + 40;
    std::size_t colours = bits <= 8 ? in.U32(entry.offset + 32) : 0;
    // A count of zero stands for the full palette, and one too large is treated alike: 16 colours
    // at 4 bits.
    if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = std::size_t{1} << bits;
    const std::size_t pixels = palette + colours * 4;
    const std::size_t pixelRow = RowBytes(entry.width, bits);
    const std::size_t mask = pixels + pixelRow * entry.height;
    const std::size_t maskRow = RowBytes(entry.width, 1);
    // One check covers the palette too, as it lies before the pixels, and comes before the image
    // is allocated. The mask must be present even at 32 bits, where it is not used.
    in.Need(pixels, pixelRow * entry.height + maskRow * entry.height);

    IconImage image;
    image.width = entry.width;
    image.height = entry.height;
    image.rgba.resize(static_cast<std::size_t>(entry.width) * entry.height * 4);
    for (int y = 0; y < entry.height; ++y) {
        const std::size_t sourceRow = entry.height - 1 - y;  // rows are stored bottom-up
        for (int x = 0; x < entry.width; ++x) {
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * entry.width + x) * 4];
            std::size_t colour;  // offset of a blue, green, red, alpha quad
            std::uint32_t alpha;
            if (bits == 32) {
                colour = pixels + sourceRow * pixelRow + x * 4;
                alpha = in.U8(colour + 3);
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const std::uint32_t byte = in.U8(pixels + sourceRow * pixelRow + bit / 8);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shift 8 - 4 - 4 = 0, the low half.
                const std::uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // Without this, an index past a short palette would read pixel data as a colour.
                if (index >= colours) Malformed("a pixel names a colour the palette lacks");
                colour = palette + index * 4;
                const std::uint32_t maskByte = in.U8(mask + sourceRow * maskRow + x / 8);
                // A set mask bit means transparent.
                alpha = (maskByte >> (7 - x % 8)) & 1 ? 0 : 255;
            }
            out[0] = static_cast<std::uint8_t>(in.U8(colour + 2));
            out[1] = static_cast<std::uint8_t>(in.U8(colour + 1));
            out[2] = static_cast<std::uint8_t>(in.U8(colour));
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return image;
}

}  // namespace

// Every entry is read and checked, so one malformed image refuses the whole file. Size is compared
// by width alone, and full ties keep the earlier entry. Accepted widths are at least 1, so the
// first entry replaces the empty best.
IconImage LargestIconImage(const std::vector<std::uint8_t>& file) {
    const Reader in(file);
    if (in.U16(0) != 0 || in.U16(2) != 1) Malformed("it is not an icon file");
    const std::size_t count = in.U16(4);
    if (count == 0) Malformed("it holds no image");
    Entry best;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = ReadEntry(in, 6 + 16 * i);
        if (entry.width > best.width || (entry.width == best.width && entry.bitsPerPixel > best.bitsPerPixel)) {
            best = entry;
        }
    }
    return Decode(in, best);
}

}  // namespace icon
