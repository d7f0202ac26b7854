#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "backend.h"
#include "toolkit.h"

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

}  // namespace

std::shared_ptr<TPicture> TPicture::FromJpeg(const std::uint8_t* data, std::size_t size) {
    auto picture = std::make_shared<TPicture>();
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;  // the library's default would exit the process
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        throw Exception(std::string("JPEG error: ") + error.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture->width_ = static_cast<int>(info.output_width);
    picture->height_ = static_cast<int>(info.output_height);
    picture->rgb_.resize(static_cast<std::size_t>(picture->width_) * picture->height_ * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &picture->rgb_[static_cast<std::size_t>(info.output_scanline) * picture->width_ * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return picture;
}

std::shared_ptr<TPicture> TPicture::FromResource(const std::string& name) {
    std::vector<std::uint8_t> data = backend::LoadResourceData(name);
    return FromJpeg(data.data(), data.size());
}
