#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/backend.h"
#include "platform/toolkit.h"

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

// Reads the JPEG's header and readies its decoding, then hands the decoder to body (which
// may read scan lines), then frees it. Throws Exception on any error of the library.
template <class Body>
void WithDecoder(const std::vector<std::uint8_t>& jpeg, Body body) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;  // the library's default would exit the process
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        throw Exception(std::string("JPEG error: ") + error.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    body(info);
    jpeg_destroy_decompress(&info);
}

}  // namespace

std::shared_ptr<TPicture> TPicture::FromJpeg(const std::uint8_t* data, std::size_t size) {
    auto picture = std::make_shared<TPicture>();
    picture->jpeg_.assign(data, data + size);
    // The header and the decoder's set-up find what is wrong with all but damaged scans.
    WithDecoder(picture->jpeg_, [&](jpeg_decompress_struct& info) {
        picture->width_ = static_cast<int>(info.output_width);
        picture->height_ = static_cast<int>(info.output_height);
    });
    return picture;
}

std::shared_ptr<TPicture> TPicture::FromResource(const std::string& name) {
    std::vector<std::uint8_t> data = backend::LoadResourceData(name);
    return FromJpeg(data.data(), data.size());
}

const std::vector<std::uint8_t>& TPicture::Rgb() const {
    if (jpeg_.empty()) return rgb_;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
    try {
        WithDecoder(jpeg_, [&](jpeg_decompress_struct& info) {
            while (info.output_scanline < info.output_height) {
                JSAMPROW row = &rgb[static_cast<std::size_t>(info.output_scanline) * width_ * 3];
                jpeg_read_scanlines(&info, &row, 1);
            }
            jpeg_finish_decompress(&info);
        });
    } catch (...) {
        // Reported once: from then on the picture has no pixels and draws nothing, rather
        // than failing again at every paint.
        jpeg_ = {};
        throw;
    }
    rgb_ = std::move(rgb);
    jpeg_ = {};
    return rgb_;
}
