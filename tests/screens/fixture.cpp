/*
 * Builds the launcher afresh for each test on the headless backend and turns form coordinates into
 * the mouse events the tests send. SetUp resets the backend, lets the test store its data through
 * Arrange, and only then creates the application and its screens. TearDown shuts the application
 * down before it resets the backend again. Presses and releases both pass through OnDevice, which
 * scales them for the form that receives them.
 */
#include "fixture.h"

#include "app/Screens.h"
#include "core/settings.h"

namespace screens {

// Rows are 32 pixels apart from y 96, and the point lies 10 pixels into its row: row 1 gives y
// 106, row 9 gives 362.
Point Row(int row) { return {200, 96 + 32 * (row - 1) + 10}; }

Point OnDevice(Point at) {
    const TForm* form = TForm::MouseCaptureHolder() ? TForm::MouseCaptureHolder() : headless::ActiveForm();
    const PixelScale scale = headless::WindowScale(form);
    return {scale.ToDevice(at.x), scale.ToDevice(at.y)};
}

// The receiving form is looked up again for the release, since the press may have changed the
// capture.
void Click(Point at, TMouseButton button) {
    Press(at, button);
    Release(at, button);
}

void Press(Point at, TMouseButton button, bool doubleClick) {
    const Point device = OnDevice(at);
    headless::MouseDown(button, device.x, device.y, doubleClick);
}

void Release(Point at, TMouseButton button) {
    const Point device = OnDevice(at);
    headless::MouseUp(button, device.x, device.y);
}

TControl* Control(const TForm* form, const std::string& name) {
    auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

TControl* RowImage(int row, bool on) {
    return Control(frmAdditional, "imgBtn" + std::to_string(row) + (on ? "On" : "Off"));
}

std::string SavedFlags() {
    std::string flags;
    for (int index = 0; index < ParamCount; ++index) {
        std::optional<std::string> value = Saved(ParamsSection, ParamKey(index));
        flags += value ? *value : "-";
    }
    return flags;
}

}  // namespace screens

void LauncherTest::SetUp() {
    headless::Reset();
    Arrange();
    app_ = std::make_unique<TApplication>();
    Application = app_.get();
    app_->Title = screens::Title;
    app_->Initialize();
    CreateScreens(*app_);
    app_->StartRunning();
}

void LauncherTest::TearDown() {
    ShutDown();
    // Releases a game worker that is still waiting and waits for it.
    headless::Reset();
    Application = nullptr;
    app_.reset();
}

void LauncherTest::Tick(int count) { headless::AdvanceMs(Countdown::TickMs * static_cast<unsigned>(count)); }

void LauncherTest::ShutDown() {
    // A test may have shut down already, so the call from TearDown can be the second one.
    if (app_) app_->Shutdown();
}

void LauncherTest::RunWorkerCompletion() {
    // A tick after the launch may already have run it.
    if (!headless::QuitRequested()) {
        ASSERT_TRUE(headless::RunPostedWork()) << "the worker never completed";
    }
}

void LauncherTest::OpenOptions() {
    HoldSpace();
    Tick();
    ReleaseSpace();
    ASSERT_TRUE(headless::IsShown(frmAdditional));
}
