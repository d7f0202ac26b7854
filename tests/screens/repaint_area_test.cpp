// What a change on a form asks to be painted again: only the place a control takes or took,
// inside the form; and a paint of a part draws only the controls that reach into it.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScreenLayout.h"
#include "fixture.h"
#include "platform/headless/headless.h"
#include "platform/toolkit/toolkit.h"

inline void PrintTo(const TRect& rect, std::ostream* out) {
    *out << "{" << rect.Left << ", " << rect.Top << ", " << rect.Width << " x " << rect.Height << "}";
}

namespace {

constexpr TRect Nothing{0, 0, 0, 0};

// Remembers what each control drew and where the form's colour was filled.
class RecordingCanvas : public TCanvas {
public:
    std::vector<std::string> drawn;
    std::vector<TRect> filled;
    void FillRect(int x, int y, int width, int height, TColor) override { filled.push_back({x, y, width, height}); }
    void DrawPicture(const TPicture&, int, int, int, int) override { drawn.push_back("picture"); }
    int TextWidth(const TFont&, const std::string& text) override { return static_cast<int>(text.size()); }
    void PaintText(const TFont&, const std::string& text, int, int, int, int, TAlignment, bool, int) override {
        drawn.push_back(text);
    }
};

// 200 x 100: a strip that grows from the left, a label at the right edge.
class AreaForm : public TForm {
public:
    AreaForm() : TForm("frmArea", "Area", 200, 100) {
        strip = Add<TImage>("strip", 10, 80, 20, 10);
        strip->SetPicture(TPicture::FromResource("PROGRESS"));
        label = Add<TLabel>("label", 150, 10, 60, 20);  // 10 pixels past the right edge
        label->Caption = "label";
    }
    TImage* strip;
    TLabel* label;
};

// A fresh application with the form shown and painted, for one case.
class AreaRun {
public:
    AreaRun() {
        headless::Reset();
        Application = &application_;
        application_.Title = "Area";
        form = application_.CreateForm<AreaForm>();
        application_.StartRunning();
        headless::Paint(form);
    }
    ~AreaRun() {
        application_.Shutdown();
        Application = nullptr;
        headless::Reset();
    }
    AreaForm* form;

private:
    TApplication application_;
};

TEST(RepaintArea, AChangeAsksForThePlaceTheControlTakesOrTook) {
    struct Case {
        const char* what;
        std::function<void(AreaForm&)> change;
        TRect invalid;
    };
    const std::vector<Case> cases = {
        {"wider", [](AreaForm& f) { f.strip->SetWidth(26); }, {10, 80, 26, 10}},
        {"narrower", [](AreaForm& f) { f.strip->SetWidth(4); }, {10, 80, 20, 10}},
        {"from nothing",
         [](AreaForm& f) {
             f.strip->SetWidth(0);
             headless::Paint(&f);
             f.strip->SetWidth(6);
         },
         {10, 80, 6, 10}},
        {"same width", [](AreaForm& f) { f.strip->SetWidth(20); }, Nothing},
        {"hidden", [](AreaForm& f) { f.strip->Hide(); }, {10, 80, 20, 10}},
        {"new picture", [](AreaForm& f) { f.strip->SetPicture(nullptr); }, {10, 80, 20, 10}},
        {"past the form's edge", [](AreaForm& f) { f.label->Hide(); }, {150, 10, 50, 20}},
        {"two changes",
         [](AreaForm& f) {
             f.strip->SetWidth(26);
             f.label->Hide();
         },
         {10, 10, 190, 80}},
        {"the whole form", [](AreaForm& f) { f.Invalidate(); }, {0, 0, 200, 100}},
        {"outside the form",
         [](AreaForm& f) {
             f.Invalidate({300, 0, 10, 10});
         },
         Nothing},
    };
    for (const Case& c : cases) {
        AreaRun run;
        c.change(*run.form);
        EXPECT_EQ(headless::InvalidArea(run.form), headless::WindowScale(run.form).ToDevice(c.invalid)) << c.what;
    }
}

TEST(RepaintArea, AHiddenFormAsksForNothing) {
    AreaRun run;
    run.form->Hide();
    run.form->strip->SetWidth(40);
    run.form->Invalidate();
    EXPECT_EQ(headless::InvalidArea(run.form), Nothing);
}

TEST(RepaintArea, APartialPaintDrawsOnlyTheControlsReachingIntoIt) {
    AreaRun run;
    struct Case {
        const char* what;
        TRect area;
        std::vector<std::string> drawn;
    };
    const std::vector<Case> cases = {
        {"the strip's columns", {20, 80, 6, 10}, {"picture"}},
        {"the label's corner", {199, 29, 1, 1}, {"label"}},
        {"between them", {40, 40, 10, 10}, {}},
        {"touching the strip's edge only", {30, 80, 5, 10}, {}},
        {"everything", {0, 0, 200, 100}, {"picture", "label"}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        run.form->Paint(canvas, c.area);
        EXPECT_EQ(canvas.drawn, c.drawn) << c.what;
        // The form's own colour goes under the area only.
        EXPECT_EQ(canvas.filled, std::vector<TRect>{c.area}) << c.what;
    }
}

// A countdown tick asks for the strip only, as far as it has grown, not the whole splash
// screen.
TEST_F(LauncherTest, ATickRepaintsOnlyTheStrip) {
    headless::Paint(frmMain);
    Tick();
    const TRect& strip = layout::ProgressStrip;
    const int tickWidth = frmMain->imgProgress->Width();
    ASSERT_GT(tickWidth, 0);
    const PixelScale scale = headless::WindowScale(frmMain);
    EXPECT_EQ(headless::InvalidArea(frmMain), scale.ToDevice(TRect{strip.Left, strip.Top, tickWidth, strip.Height}));
    headless::Paint(frmMain);
    Tick();
    EXPECT_EQ(headless::InvalidArea(frmMain),
              scale.ToDevice(TRect{strip.Left, strip.Top, 2 * tickWidth, strip.Height}));
}

}  // namespace
