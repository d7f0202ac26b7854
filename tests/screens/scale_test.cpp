// The screens at a desktop's scale: the window's size and place, the mouse at the edges of
// click areas in device pixels, pictures enlarged once and smoothly, text measured and
// condensed through the scale. The rest of the screen tests run at 1, 1.5 and 2 as well
// (tests/CMakeLists.txt); these cases hold at any of them.

#include <optional>
#include <string>
#include <vector>

#include "app/ScreenLayout.h"
#include "fixture.h"
#include "platform/toolkit/scaled_canvas.h"
#include "platform/toolkit/smooth_scale.h"

namespace {

using namespace screens;

struct WindowCase {
    std::optional<double> ratio;
    int screenWidth, screenHeight;
    double scale;
    int left, top;  // device pixels
};
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.ratio.value_or(-1) << " on " << c.screenWidth << "x" << c.screenHeight;
}

class ScaledWindow : public LauncherTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    void Arrange() override {
        headless::SetDesktopRatio(GetParam().ratio);
        headless::SetScreenSize(GetParam().screenWidth, GetParam().screenHeight);
    }
};

TEST_P(ScaledWindow, ShowsEnlargedAndCentredOnTheWholeScreen) {
    const PixelScale scale = headless::WindowScale(frmMain);
    EXPECT_EQ(scale.Factor(), GetParam().scale);
    EXPECT_EQ(scale.ToDevice(TRect{0, 0, 640, 480}),
              (TRect{0, 0, static_cast<int>(640 * GetParam().scale), static_cast<int>(480 * GetParam().scale)}));
    EXPECT_EQ(headless::WindowLeft(frmMain), GetParam().left);
    EXPECT_EQ(headless::WindowTop(frmMain), GetParam().top);
    // The options screen, the same size, shows at the same scale and place.
    OpenOptions();
    EXPECT_EQ(headless::WindowScale(frmAdditional).Factor(), GetParam().scale);
    EXPECT_EQ(headless::WindowLeft(frmAdditional), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Scale, ScaledWindow,
                         ::testing::Values(WindowCase{2.0, 2560, 1600, 2.0, 640, 320},
                                           WindowCase{1.5, 1920, 1080, 1.5, 480, 180},
                                           // 2 would not fit 768 rows: 1.5; centred to within a pixel, as the
                                           // screen's logical size is rounded down
                                           WindowCase{2.0, 1366, 768, 1.5, 203, 24},
                                           WindowCase{std::nullopt, 1920, 1080, 1.0, 640, 300},
                                           WindowCase{1.25, 1280, 1024, 1.25, 240, 211}));

// Run at the scale of the whole run: the device pixels on either side of an area's edge.
TEST_F(LauncherTest, TheLastDevicePixelOfAnAreaIsInsideAndTheNextIsNot) {
    OpenOptions();
    const PixelScale scale = headless::WindowScale(frmAdditional);
    const int x = scale.ToDevice(layout::OkLeft + 10);
    const int lastRow = scale.ToDevice(layout::ButtonTop + layout::ButtonAreaHeight) - 1;
    // Below the OK area, on the button's face: nothing.
    headless::Click(TMouseButton::mbLeft, x, lastRow + 1);
    EXPECT_TRUE(headless::IsShown(frmAdditional)) << "a press below the OK area at scale " << scale.Factor();
    headless::Click(TMouseButton::mbLeft, x, lastRow);
    EXPECT_TRUE(headless::IsShown(frmMain)) << "OK's last device row at scale " << scale.Factor();

    // A row's click area starts at its Off box: the device column left of it flips nothing.
    OpenOptions();
    const int rowY = scale.ToDevice(layout::RowTop(3) + 5);
    headless::Click(TMouseButton::mbLeft, scale.ToDevice(layout::OffBoxLeft) - 1, rowY);
    EXPECT_TRUE(RowImage(3, false)->Visible());
    headless::Click(TMouseButton::mbLeft, scale.ToDevice(layout::OffBoxLeft), rowY);
    EXPECT_TRUE(RowImage(3, true)->Visible());
}

TEST_F(LauncherTest, PicturesAreDecodedOnceAtTheWindowsScale) {
    headless::Paint(frmMain);
    const PixelScale scale = headless::WindowScale(frmMain);
    ASSERT_FALSE(headless::DrawnPictures().empty());
    const TPicture& background = *headless::DrawnPictures()[0].picture;
    auto* pixels = static_cast<headless::PicturePixels*>(background.NativeCache.get());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, scale.ToDevice(640));
    EXPECT_EQ(pixels->height, scale.ToDevice(480));
    // Its data is the program's resource, not a copy: there to decode from at another scale.
    EXPECT_TRUE(background.Decodable()) << "a resource picture that cannot be made afresh";
    Tick();
    headless::Paint(frmMain);
    EXPECT_EQ(background.NativeCache.get(), pixels) << "decoded again on a later paint";
}

TEST(SmoothScale, EnlargingMixesNeighboursAndKeepsFlatAreasFlat) {
    // Black and white side by side, two rows of them.
    std::vector<std::uint8_t> from = {0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255};
    std::vector<std::uint8_t> to(8 * 3 * 4);
    BilinearRows scaler(2, 2, {to.data(), 8 * 3, 8, 4});
    for (int row = 0; row < 2; ++row) scaler.Arrived(row, from.data() + row * 6);
    std::vector<int> firstRow;
    for (int x = 0; x < 8; ++x) firstRow.push_back(to[static_cast<std::size_t>(x) * 3]);
    // Even steps across the edge, from the centres of the two pixels; beyond them the
    // colours stay as they are.
    EXPECT_EQ(firstRow, (std::vector<int>{0, 0, 32, 96, 159, 223, 255, 255}));
    for (int y = 1; y < 4; ++y) {
        for (int i = 0; i < 24; ++i) ASSERT_EQ(to[static_cast<std::size_t>(y) * 24 + i], to[i]) << "row " << y;
    }
}

// Every character 7 device pixels wide; remembers what it was asked to draw.
class DeviceCanvas : public TCanvas {
public:
    struct Text {
        int height, x, y, width, drawnWidth;
    };
    std::vector<Text> texts;
    void FillRect(int, int, int, int, TColor) override {}
    void DrawPicture(const TPicture&, int, int, int, int) override {}
    int TextWidth(const TFont&, const std::string& text) override { return 7 * static_cast<int>(text.size()); }
    void PaintText(const TFont& font, const std::string&, int x, int y, int width, int, TAlignment, bool,
                   int drawnWidth) override {
        texts.push_back({font.Height, x, y, width, drawnWidth});
    }
};

TEST(ScaledText, IsMeasuredAndCondensedInTheFormsPixelsAndDrawnAtTheScaledHeight) {
    const struct {
        double scale;
        int labelWidth;
        const char* caption;
        int height, x, width, drawnWidth;  // device pixels
    } cases[] = {
        // 21 device pixels at 2 take 10.5 logical: 11, so a label of 11 holds them unchanged
        {2.0, 11, "abc", 22, 20, 22, 21}, {2.0, 10, "abc", 22, 20, 20, 20},  // too narrow by half a pixel: condensed
        {1.5, 14, "abc", 17, 15, 21, 21}, {1.5, 13, "abc", 17, 15, 20, 20}, {1.0, 20, "abc", 11, 10, 20, 20},
    };
    for (const auto& c : cases) {
        TLabel label(nullptr, "lblCaption", 10, 10, c.labelWidth, 20);
        label.Caption = c.caption;
        label.Font.Height = 11;
        DeviceCanvas device;
        ScaledCanvas canvas(device, PixelScale(c.scale));
        label.Paint(canvas);
        ASSERT_EQ(device.texts.size(), 1u);
        const DeviceCanvas::Text& text = device.texts[0];
        const std::string what = "at " + std::to_string(c.scale) + " in " + std::to_string(c.labelWidth);
        EXPECT_EQ(text.height, c.height) << what;
        EXPECT_EQ(text.x, c.x) << what;
        EXPECT_EQ(text.width, c.width) << what;
        EXPECT_EQ(text.drawnWidth, c.drawnWidth) << what;
    }
}

}  // namespace
