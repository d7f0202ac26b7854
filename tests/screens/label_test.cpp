// A label's caption is drawn at its own width, or condensed to the label's width where it
// is wider: the label decides, the canvas only draws what it is told.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/toolkit.h"

namespace {

// Every character 7 pixels wide; remembers each text and the width it was to be drawn.
class MeasuringCanvas : public TCanvas {
public:
    struct Drawn {
        std::string text;
        int drawnWidth;
    };
    std::vector<Drawn> texts;
    void FillRect(int, int, int, int, TColor) override {}
    void DrawPicture(const TPicture&, int, int, int, int) override {}
    int TextWidth(const TFont&, const std::string& text) override { return 7 * static_cast<int>(text.size()); }
    void PaintText(const TFont&, const std::string& text, int, int, int, int, TAlignment, bool,
                   int drawnWidth) override {
        texts.push_back({text, drawnWidth});
    }
};

TEST(Label, ACaptionWiderThanItsLabelIsDrawnCondensedToTheLabelsWidth) {
    const struct {
        int labelWidth;
        const char* caption;
        int drawnWidth;
    } cases[] = {
        {100, "abc", 21},  // narrower: its own width
        {21, "abc", 21},   // just fits
        {20, "abc", 20},   // one pixel too wide: condensed
        {30, "a caption far wider than its label", 30},
        {0, "abc", 1},  // a label of no width still gets a width to draw in
    };
    for (const auto& c : cases) {
        TLabel label(nullptr, "lblCaption", 10, 10, c.labelWidth, 20);
        label.Caption = c.caption;
        MeasuringCanvas canvas;
        label.Paint(canvas);
        ASSERT_EQ(canvas.texts.size(), 1u) << c.caption;
        EXPECT_EQ(canvas.texts[0].drawnWidth, c.drawnWidth) << c.caption << " in " << c.labelWidth << " pixels";
    }
}

TEST(Label, AnEmptyCaptionDrawsNothing) {
    TLabel label(nullptr, "lblEmpty", 0, 0, 50, 20);
    MeasuringCanvas canvas;
    label.Paint(canvas);
    EXPECT_TRUE(canvas.texts.empty());
}

}  // namespace
