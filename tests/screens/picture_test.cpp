// Pictures: their size, and whether the data is a JPEG at all, are known once they are
// made; their pixels are decoded when a canvas first draws them, straight into its copy.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/headless/headless.h"
#include "platform/toolkit/toolkit.h"

namespace {

struct Colour {
    int r, g, b;
};

// Four quadrants, told apart in every channel: red | green over blue | white.
Colour QuadrantColour(int x, int y, int width, int height) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom) return right ? Colour{0, 255, 0} : Colour{255, 0, 0};
    return right ? Colour{255, 255, 255} : Colour{0, 0, 255};
}

std::vector<std::uint8_t> EncodeQuadrants(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            Colour c = QuadrantColour(x, static_cast<int>(info.next_scanline), width, height);
            row[x * 3] = static_cast<std::uint8_t>(c.r);
            row[x * 3 + 1] = static_cast<std::uint8_t>(c.g);
            row[x * 3 + 2] = static_cast<std::uint8_t>(c.b);
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

// decodes a picture whole into RGB rows, three bytes a pixel
std::vector<std::uint8_t> DecodedRgb(const TPicture& picture) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(picture.Width()) * picture.Height() * 3);
    picture.DecodeInto(rgb.data(), static_cast<std::size_t>(picture.Width()) * 3, TPicture::ByteOrder::Rgb);
    return rgb;
}

TEST(Picture, SizeComesAtOnceAndPixelsAreRowsFromTheTop) {
    const int width = 48, height = 32;  // not square: a swapped width and height shows
    const std::vector<std::uint8_t> jpeg = EncodeQuadrants(width, height);
    std::shared_ptr<TPicture> picture = TPicture::FromJpeg(jpeg.data(), jpeg.size());
    EXPECT_EQ(picture->Width(), width);
    EXPECT_EQ(picture->Height(), height);
    EXPECT_TRUE(picture->Decodable()) << "decoded before anything drew it";

    const std::vector<std::uint8_t> rgb = DecodedRgb(*picture);
    // The middle of each quadrant, away from the blur of the colour edges.
    for (int y : {height / 4, height * 3 / 4}) {
        for (int x : {width / 4, width * 3 / 4}) {
            const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            Colour want = QuadrantColour(x, y, width, height);
            EXPECT_NEAR(pixel[0], want.r, 8) << "red at " << x << "," << y;
            EXPECT_NEAR(pixel[1], want.g, 8) << "green at " << x << "," << y;
            EXPECT_NEAR(pixel[2], want.b, 8) << "blue at " << x << "," << y;
        }
    }
}

// A platform decodes straight into its own bitmap: rows at its stride, in its byte order,
// the padding between rows left alone; the picture keeps nothing to decode again.
TEST(Picture, DecodesStraightIntoAPlatformsRowsInItsByteOrder) {
    const int width = 10, height = 8;  // 30 bytes a row: a 4-byte stride pads 2
    const std::vector<std::uint8_t> jpeg = EncodeQuadrants(width, height);
    const std::size_t stride = 32;
    const std::uint8_t untouched = 0xA5;
    for (TPicture::ByteOrder order : {TPicture::ByteOrder::Rgb, TPicture::ByteOrder::Bgr}) {
        const bool bgr = order == TPicture::ByteOrder::Bgr;
        std::shared_ptr<TPicture> picture = TPicture::FromJpeg(jpeg.data(), jpeg.size());
        ASSERT_TRUE(picture->Decodable());
        std::vector<std::uint8_t> rows(stride * height, untouched);
        picture->DecodeInto(rows.data(), stride, order);
        for (int y : {1, height - 2}) {
            for (int x : {1, width - 2}) {
                const std::uint8_t* pixel =
                    &rows[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3];
                Colour want = QuadrantColour(x, y, width, height);
                EXPECT_NEAR(pixel[bgr ? 2 : 0], want.r, 8) << "red at " << x << "," << y << (bgr ? " (BGR)" : "");
                EXPECT_NEAR(pixel[1], want.g, 8) << "green at " << x << "," << y << (bgr ? " (BGR)" : "");
                EXPECT_NEAR(pixel[bgr ? 0 : 2], want.b, 8) << "blue at " << x << "," << y << (bgr ? " (BGR)" : "");
            }
            EXPECT_EQ(rows[static_cast<std::size_t>(y) * stride + 30], untouched) << "padding of row " << y;
            EXPECT_EQ(rows[static_cast<std::size_t>(y) * stride + 31], untouched) << "padding of row " << y;
        }
        EXPECT_FALSE(picture->Decodable()) << "the data is kept beside the pixels";
    }
}

// Enlarged for a window's scale: the size asked for exactly (also one that is no whole
// multiple: 115 x 1.75 is 201.25), each quadrant's colour in its place, and a soft edge
// between them, not the hard steps of a stretch by whole pixels.
TEST(Picture, DecodesEnlargedToTheSizeAskedForWithSoftEdges) {
    const struct {
        int width, height, toWidth, toHeight;
    } cases[] = {{48, 32, 96, 64}, {48, 32, 72, 48}, {48, 32, 144, 96}, {115, 32, 201, 56}};
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> jpeg = EncodeQuadrants(c.width, c.height);
        std::shared_ptr<TPicture> picture = TPicture::FromJpeg(jpeg.data(), jpeg.size());
        const std::size_t stride = static_cast<std::size_t>(c.toWidth) * 3 + 1;  // padded
        const std::uint8_t untouched = 0xA5;
        std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(c.toHeight), untouched);
        picture->DecodeScaledInto(rows.data(), stride, TPicture::ByteOrder::Rgb, c.toWidth, c.toHeight);
        const std::string what = std::to_string(c.toWidth) + " x " + std::to_string(c.toHeight);
        auto red = [&](int x, int y) {
            return rows[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3];
        };
        for (int y : {c.toHeight / 4, c.toHeight * 3 / 4}) {
            for (int x : {c.toWidth / 4, c.toWidth * 3 / 4}) {
                EXPECT_NEAR(red(x, y), QuadrantColour(x, y, c.toWidth, c.toHeight).r, 8)
                    << what << " at " << x << "," << y;
            }
            EXPECT_EQ(rows[static_cast<std::size_t>(y) * stride + stride - 1], untouched) << what << ": padding";
        }
        // Along the upper half, red turns to green over more than one pixel, each a step
        // further: a stretch by whole pixels would repeat each one.
        std::vector<int> edge;
        for (int x = 0; x < c.toWidth; ++x) {
            const int value = red(x, c.toHeight / 4);
            if (value > 40 && value < 215) edge.push_back(value);
        }
        EXPECT_GE(edge.size(), 2u) << what << ": a hard edge";
        EXPECT_LE(edge.size(), static_cast<std::size_t>(c.toWidth / 4)) << what << ": blurred far from the edge";
        for (std::size_t i = 1; i < edge.size(); ++i) EXPECT_LT(edge[i], edge[i - 1]) << what << ": a repeated pixel";
        EXPECT_FALSE(picture->Decodable()) << what;
    }
}

TEST(Picture, DataThatIsNoJpegIsRefusedWhenThePictureIsMade) {
    const std::vector<std::uint8_t> jpeg = EncodeQuadrants(16, 16);
    const std::string text = "not a picture";
    const struct {
        const char* what;
        std::vector<std::uint8_t> data;
    } cases[] = {
        {"nothing", {}},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"a JPEG cut off inside its header", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 40)},
    };
    for (const auto& c : cases) {
        try {
            TPicture::FromJpeg(c.data.data(), c.data.size());
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message().rfind("JPEG error: ", 0), 0u) << c.what << ": " << error.Message();
        }
    }
}

// The scan repeated after itself: a one-scan picture may not have a second, and the
// decoder finds that only after the first scan's pixels, past what making it reads.
std::vector<std::uint8_t> WithASecondScan(const std::vector<std::uint8_t>& jpeg) {
    std::size_t scan = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
    }
    std::vector<std::uint8_t> damaged(jpeg.begin(), jpeg.end() - 2);  // without the end marker
    damaged.insert(damaged.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(scan), jpeg.end());
    return damaged;
}

class PictureForm : public TForm {
public:
    PictureForm() : TForm("frmPicture", "Picture", 64, 64) { image = Add<TImage>("image", 0, 0, 64, 64); }
    TImage* image;
};

// A picture damaged past its header fails when it is first painted: one error box with
// the decoder's message, and from then on the picture draws nothing and the form paints.
TEST(Picture, DamageFoundWhilePaintingIsShownOnceAndThePictureIsLeftOut) {
    const std::vector<std::uint8_t> damaged = WithASecondScan(EncodeQuadrants(16, 16));
    std::shared_ptr<TPicture> picture = TPicture::FromJpeg(damaged.data(), damaged.size());
    ASSERT_EQ(picture->Width(), 16);

    headless::Reset();
    TApplication application;
    Application = &application;
    application.Title = "Picture";
    PictureForm* form = application.CreateForm<PictureForm>();
    form->image->SetPicture(picture);
    application.StartRunning();
    headless::Paint(form);
    headless::Paint(form);
    ASSERT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_EQ(headless::ErrorBoxes()[0].text.rfind("JPEG error: ", 0), 0u) << headless::ErrorBoxes()[0].text;
    EXPECT_FALSE(picture->Decodable());
    EXPECT_EQ(picture->NativeCache, nullptr) << "pixels kept from a damaged picture";
    ASSERT_EQ(headless::DrawnPictures().size(), 1u) << "the second paint drew the picture once";
    const headless::DrawnPicture& drawn = headless::DrawnPictures()[0];
    EXPECT_EQ(drawn.picture, picture.get());
    const int side = headless::WindowScale(form).ToDevice(64);
    EXPECT_EQ((std::vector<int>{drawn.x, drawn.y, drawn.width, drawn.height}), (std::vector<int>{0, 0, side, side}));
    application.Shutdown();
    Application = nullptr;
    headless::Reset();
}

// The screens' controls are laid out for these sizes.
TEST(Picture, EveryPictureBuiltIntoTheProgramDecodesAtItsSize) {
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {
        {"MAIN_BACKGROUND", 640, 480}, {"PROGRESS", 462, 27}, {"OPTIONS_BACKGROUND", 640, 480}, {"CHECK_ON", 25, 25},
        {"CHECK_OFF", 25, 25},         {"BTN_OK", 115, 37},   {"BTN_CANCEL", 115, 37},          {"BTN_CLOSE", 115, 37},
    };
    for (const auto& p : pictures) {
        std::shared_ptr<TPicture> picture = TPicture::FromResource(p.name);
        EXPECT_EQ(picture->Width(), p.width) << p.name;
        EXPECT_EQ(picture->Height(), p.height) << p.name;
        EXPECT_NO_THROW(DecodedRgb(*picture)) << p.name;
    }
}

}  // namespace
