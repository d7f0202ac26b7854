// What the launcher does as it comes up: folders, fonts, the splash screen's place.

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using namespace screens;

class Startup : public LauncherTest {
protected:
    void Arrange() override {
        // Directories match the pattern too and are registered like files.
        headless::SetDirectoryEntries("Fonts\\*.ttf", {"Varnholt Caps.ttf", "dir.ttf", "runes.TTF"});
        // Listed under another pattern and missing from the expected fonts: only the *.ttf entries
        // are registered.
        headless::SetDirectoryEntries("Fonts\\*.otf", {"other.otf"});
    }
};

TEST_F(Startup, CreatesTheFoldersAndRegistersEveryListedFont) {
    const auto& created = headless::CreatedDirectories();
    // Looked up one by one, so neither the order nor further folders matter here. The fonts below
    // are compared as a whole list: order, spelling and the "Fonts\" prefix all count.
    EXPECT_NE(std::find(created.begin(), created.end(), "Fonts"), created.end());
    EXPECT_NE(std::find(created.begin(), created.end(), "Music"), created.end());
    EXPECT_EQ(headless::RegisteredFonts(),
              (std::vector<std::string>{"Fonts\\Varnholt Caps.ttf", "Fonts\\dir.ttf", "Fonts\\runes.TTF"}));
}

TEST_F(LauncherTest, ShowsOnlyTheSplashScreenWithAnEmptyStrip) {
    EXPECT_TRUE(headless::IsShown(frmMain));
    EXPECT_FALSE(headless::IsShown(frmAdditional));
    EXPECT_EQ(headless::ActiveForm(), frmMain);
    // No tick has run yet, so the strip has no width although its timer is already on.
    EXPECT_EQ(frmMain->imgProgress->Width(), 0);
    EXPECT_TRUE(frmMain->tmrProgress->Enabled());
    EXPECT_EQ(frmMain->tmrProgress->Interval(), 50u);
    EXPECT_TRUE(headless::ErrorBoxes().empty());
    EXPECT_FALSE(headless::QuitRequested());
}

// The screen's size, and the place expected for the 640 x 480 splash screen on it.
struct ScreenCase {
    int width, height;
    int left, top;
};
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class Centring : public LauncherTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // Centring in the form's own pixels; ScaledWindow below centres at a scale.
    void Arrange() override {
        // Fixed at 1 whatever scale the run uses, so that device pixels and the form's own pixels
        // are the same and one expected value serves for both.
        headless::SetDesktopRatio(1.0);
        headless::SetScreenSize(GetParam().width, GetParam().height);
    }
};

// Each axis is centred by itself and stops at 0. 1024 x 768 gives (1024 - 640) / 2 = 192 and (768
// - 480) / 2 = 144; 500 x 600 would give -70 across, so 0, and still 60 down.
TEST_P(Centring, SplashScreenIsCentredButNeverOffTheTopLeft) {
    EXPECT_EQ(headless::WindowLeft(frmMain), GetParam().left);
    EXPECT_EQ(headless::WindowTop(frmMain), GetParam().top);
    EXPECT_EQ(frmMain->Left(), GetParam().left);
    EXPECT_EQ(frmMain->Top(), GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(Startup, Centring,
                         ::testing::Values(ScreenCase{1024, 768, 192, 144}, ScreenCase{640, 480, 0, 0},
                                           ScreenCase{600, 400, 0, 0}, ScreenCase{800, 300, 80, 0},
                                           ScreenCase{500, 600, 0, 60}));

TEST_F(LauncherTest, ShowingAShownFormOrHidingAHiddenOneRunsNoHandler) {
    int shows = 0;
    // Set once the form is already up, so its first showing is not counted.
    frmMain->OnShow = [&](TObject*) { ++shows; };
    frmMain->Show();
    EXPECT_EQ(shows, 0);
    // 192 is in the form's own pixels and goes through the scale, as the run may not be at 1.
    EXPECT_EQ(headless::WindowLeft(frmMain), headless::WindowScale(frmMain).ToDevice(192));

    // The options screen's hide handler would switch the timer back on.
    frmMain->tmrProgress->SetEnabled(false);
    frmAdditional->Hide();
    EXPECT_FALSE(frmMain->tmrProgress->Enabled());

    // A real hide and show does run the handler, once, which proves that the count of 0 above did
    // not come from a handler that was never attached.
    frmMain->Hide();
    frmMain->Show();
    EXPECT_EQ(shows, 1);
}

}  // namespace
