#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/toolkit/backend.h"
#include "platform/toolkit/smooth_scale.h"
#include "platform/toolkit/toolkit.h"

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Reads the JPEG's header and readies its decoding into pixels of that colour space, then
// hands the decoder to body (which may read scan lines), then frees it. Throws Exception on
// any error of the library.
template <class Body>
void WithDecoder(ByteView jpeg, J_COLOR_SPACE space, Body body) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;  // the library's default would exit the process
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        throw Exception(std::string("JPEG error: ") + error.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data, static_cast<unsigned long>(jpeg.size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = space;
    jpeg_start_decompress(&info);
    body(info);
    jpeg_destroy_decompress(&info);
}

}  // namespace

std::shared_ptr<TPicture> TPicture::FromJpeg(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    const ByteView view{copy.data(), copy.size()};
    return FromJpegBytes(std::move(copy), view);
}

std::shared_ptr<TPicture> TPicture::FromJpegBytes(std::vector<std::uint8_t> copy, ByteView data) {
    auto picture = std::make_shared<TPicture>();
    picture->copy_ = std::move(copy);  // a vector's move keeps its bytes where they are
    picture->data_ = data;
    // The header and the decoder's set-up find what is wrong with all but damaged scans.
    WithDecoder(picture->data_, JCS_RGB, [&](jpeg_decompress_struct& info) {
        picture->width_ = static_cast<int>(info.output_width);
        picture->height_ = static_cast<int>(info.output_height);
    });
    return picture;
}

// No copy: the resource stays where it is, to decode from again at another scale.
std::shared_ptr<TPicture> TPicture::FromResource(const std::string& name) {
    return FromJpegBytes({}, backend::LoadResourceData(name));
}

void TPicture::LetGoOfData() const {
    std::vector<std::uint8_t>().swap(copy_);  // its memory too, not just its size
    data_ = {};
}

// Decodes the rows in order, handing each to arrived, where it stays until two rows
// later: arrived may write it straight into a platform's rows or keep it in a ring.
template <class RowPlace, class Arrived>
void TPicture::Decode(ByteOrder order, RowPlace rowPlace, Arrived arrived) const {
    try {
        // libjpeg-turbo writes either byte order itself: no pass over the pixels after.
        WithDecoder(data_, order == ByteOrder::Bgr ? JCS_EXT_BGR : JCS_RGB, [&](jpeg_decompress_struct& info) {
            while (info.output_scanline < info.output_height) {
                const int number = static_cast<int>(info.output_scanline);
                JSAMPROW row = rowPlace(number);
                jpeg_read_scanlines(&info, &row, 1);
                arrived(number, row);
            }
            jpeg_finish_decompress(&info);
        });
    } catch (...) {
        // Reported once: from then on the picture has no pixels and draws nothing, rather
        // than failing again at every paint.
        LetGoOfData();
        throw;
    }
    // A resource stays, mapped with the program: nothing to let go of.
    if (!copy_.empty()) LetGoOfData();
}

void TPicture::DecodeInto(std::uint8_t* rows, std::size_t stride, ByteOrder order) const {
    Decode(
        order, [&](int row) { return rows + static_cast<std::size_t>(row) * stride; }, [](int, std::uint8_t*) {});
}

void TPicture::DecodeScaledInto(std::uint8_t* rows, std::size_t stride, ByteOrder order, int width, int height) const {
    if (width == width_ && height == height_) return DecodeInto(rows, stride, order);
    // Made before decoding starts: a decoding error jumps back past nothing that owns memory.
    BilinearRows scaler(width_, height_, {rows, stride, width, height});
    const std::size_t ownStride = static_cast<std::size_t>(width_) * 3;
    std::vector<std::uint8_t> lastTwo(2 * ownStride);
    Decode(
        order, [&](int row) { return lastTwo.data() + static_cast<std::size_t>(row % 2) * ownStride; },
        [&](int row, std::uint8_t* pixels) { scaler.Arrived(row, pixels); });
}
