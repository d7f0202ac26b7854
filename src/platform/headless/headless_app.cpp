// Headless backend: application, windows, the timers' clock, error boxes and input, all
// driven by tests through headless.h.
//
// backend.h: Initialize, Shutdown, RunLoop, QuitLoop, ShowErrorBox, CreateNativeWindow,
//   DestroyNativeWindow, ScreenSize, ShowNativeWindow, HideNativeWindow,
//   InvalidateNativeWindow, SetMouseCapture, Now, WakeAt
// os.h: none
//
// Implemented here: a clock that moves only when a test advances it, firing each timer at
// its due time (timer_queue.cpp's schedule); windows as records (window_list.h); error
// boxes kept in a list; a desktop scale that windows, places and the mouse go through, in
// device pixels as a window system has them. Not implemented: painting (nothing is
// drawn, but pictures are decoded at the window's scale), a real event loop.
// Depends on the C++ standard library only.

#include <algorithm>
#include <memory>
#include <vector>

#include "core/display_scale.h"
#include "platform/toolkit/scaled_canvas.h"
#include "platform/toolkit/timer_queue.h"
#include "platform/headless/state.h"

namespace headless {

// The one State behind both the backend functions and the test driver. It is built on first use,
// and the language makes that first use safe even when worker threads call this at the same time.
State& GetState() {
    static State state;
    return state;
}

}  // namespace headless

using headless::GetState;

namespace backend {

void Initialize(const std::string&) {}

// Blocks until the live workers have finished, because Reset waits for them.
void Shutdown() { headless::Reset(); }

void RunLoop() {
    // Tests drive the loop themselves through the headless driver.
}

void QuitLoop() { GetState().quitRequested = true; }

void ShowErrorBox(const std::string& title, const std::string& text) {
    // The box is recorded before the hook runs, so the hook already finds it in ErrorBoxes.
    // Returning from this function stands for the box being closed.
    GetState().errorBoxes.push_back({title, text});
    // Runs a copy of the hook: the hook may replace or clear the stored one without destroying the
    // function being executed.
    if (auto hook = GetState().errorBoxHook) hook();
}

NativeWindow* CreateNativeWindow(TForm& form) {
    NativeWindow* window = GetState().windows.Add(form);
    window->scale = PixelScale(display_scale::Choose(GetState().desktopRatio, form.ClientWidth(), form.ClientHeight(),
                                                     GetState().screenWidth, GetState().screenHeight));
    return window;
}

void DestroyNativeWindow(NativeWindow* window) { GetState().windows.Remove(window); }

void ScreenSize(NativeWindow* window, int& width, int& height) {
    width = window->scale.ToLogical(GetState().screenWidth);
    height = window->scale.ToLogical(GetState().screenHeight);
}

void ShowNativeWindow(NativeWindow* window, int left, int top) {
    window->left = window->scale.ToDevice(left);
    window->top = window->scale.ToDevice(top);
    GetState().windows.MarkShown(window);
}

void HideNativeWindow(NativeWindow* window) { GetState().windows.MarkHidden(window); }

void InvalidateNativeWindow(NativeWindow* window, const TRect& area) {
    window->invalid = window->invalid.United(window->scale.ToDevice(area));
}

// No system to tell: releases are routed by TForm::MouseCaptureHolder() (MouseUp below).
void SetMouseCapture(NativeWindow*, bool) {}

// The state counts milliseconds while the timer queue counts thousandths of them: 1500 becomes
// 1500000. Each exchange with the queue in this backend converts by the same factor.
std::uint64_t Now() { return GetState().now * 1000; }

// AdvanceMs asks the queue for the next due time itself.
void WakeAt(std::optional<std::uint64_t>) {}

}  // namespace backend

namespace headless {

namespace {

backend::NativeWindow* WindowOf(const TForm* form) { return GetState().windows.Of(form); }
backend::NativeWindow* ActiveWindow() { return GetState().windows.Active(); }

}  // namespace

// From 100, advancing by 50 with a timer due at 120 stops the clock at 120, fires it there, and
// ends at 150. Posted work runs before each look at the queue, because it may start or stop
// timers.
void AdvanceMs(unsigned ms) {
    State& state = GetState();
    const std::uint64_t target = state.now + ms;
    for (;;) {
        RunPosted();
        std::optional<std::uint64_t> due = timers::NextDue();
        // A timer due exactly at the target still fires.
        if (!due || *due > target * 1000) break;
        // The clock stops at each due time, unless a handler stalled it past that.
        state.now = std::max(state.now, *due / 1000);
        timers::FireDue(state.now * 1000);
    }
    // A handler that called StallMs may have pushed the clock beyond the target; the maximum keeps
    // time from running backwards.
    state.now = std::max(state.now, target);
    RunPosted();
}

void StallMs(unsigned ms) { GetState().now += ms; }

void AdvanceLateMs(unsigned ms) {
    State& state = GetState();
    StallMs(ms);
    RunPosted();
    // One call at the final time, without stops at the due times between: from 100 with ms 500,
    // the handlers see 600.
    timers::FireDue(state.now * 1000);
    RunPosted();
}

std::uint64_t NowMs() { return GetState().now; }

void SetKeyHeld(int virtualKey, bool held) {
    std::int16_t& key = GetState().keys[virtualKey & 0xFF];
    bool wasHeld = (key & 0x8000) != 0;
    // The low bit is the toggle and the high bit the held state. Only a change from up to down
    // flips the toggle, so repeated presses of a held key leave it alone: press, release, press
    // from 0 gives 0x8001, 0x0001, 0x8000.
    if (held && !wasHeld) key ^= 1;
    key = static_cast<std::int16_t>(held ? (key | 0x8000) : (key & 0x7FFF));
}

void SetKeyToggled(int virtualKey, bool on) {
    std::int16_t& key = GetState().keys[virtualKey & 0xFF];
    key = static_cast<std::int16_t>(on ? (key | 1) : (key & ~1));
}

void KeyDown(std::uint16_t key) {
    // The state changes before the event, so a handler that asks os::GetKeyState sees this key
    // down. It changes even when no form is active.
    SetKeyHeld(key, true);
    if (auto* window = ActiveWindow()) window->form->KeyDown(key, 0);
}

void KeyUp(std::uint16_t key) {
    SetKeyHeld(key, false);
    if (auto* window = ActiveWindow()) window->form->KeyUp(key, 0);
}

void PressAndRelease(std::uint16_t key) {
    KeyDown(key);
    // The active form is looked up anew: if the press closed a form, the release goes to the one
    // now active.
    KeyUp(key);
}

void MouseDown(TMouseButton button, int x, int y, bool doubleClick) {
    if (auto* window = ActiveWindow()) {
        window->form->MouseDown(button, window->scale.ToLogical(x), window->scale.ToLogical(y), doubleClick);
    }
}

void MouseUp(TMouseButton button, int x, int y) {
    TForm* holder = button == TMouseButton::mbLeft ? TForm::MouseCaptureHolder() : nullptr;
    backend::NativeWindow* window = holder ? WindowOf(holder) : nullptr;
    if (!window) window = ActiveWindow();
    if (window) window->form->MouseUp(button, window->scale.ToLogical(x), window->scale.ToLogical(y));
}

void Click(TMouseButton button, int x, int y) {
    MouseDown(button, x, y);
    MouseUp(button, x, y);
}

void LoseMouseCapture(int x, int y) {
    TForm* holder = TForm::MouseCaptureHolder();
    backend::NativeWindow* window = holder ? WindowOf(holder) : nullptr;
    if (window) holder->MouseCaptureLost(window->scale.ToLogical(x), window->scale.ToLogical(y));
}

void RequestClose() {
    if (auto* window = ActiveWindow()) window->form->CloseRequested();
}

void EndSession() {
    if (Application) Application->EndSession();
}

bool IsShown(const TForm* form) {
    auto* window = WindowOf(form);
    return window && window->shown;
}

bool HasCapture(const TForm* form) { return form && TForm::MouseCaptureHolder() == form; }

const TForm* ActiveForm() {
    auto* window = ActiveWindow();
    return window ? window->form : nullptr;
}

void SetScreenSize(int width, int height) {
    GetState().screenWidth = width;
    GetState().screenHeight = height;
}

void SetDesktopRatio(std::optional<double> ratio) { GetState().desktopRatio = ratio; }

PixelScale WindowScale(const TForm* form) { return WindowOf(form) ? WindowOf(form)->scale : PixelScale(); }

// A form without a native window gives -1.
int WindowLeft(const TForm* form) { return WindowOf(form) ? WindowOf(form)->left : -1; }
int WindowTop(const TForm* form) { return WindowOf(form) ? WindowOf(form)->top : -1; }
bool QuitRequested() { return GetState().quitRequested; }

namespace {

// In device pixels, under the window's ScaledCanvas.
class RecordingCanvas : public TCanvas {
public:
    explicit RecordingCanvas(const PixelScale& scale) : scale_(scale) {}
    void FillRect(int, int, int, int, TColor) override {}
    void DrawPicture(const TPicture& picture, int x, int y, int width, int height) override {
        if (!picture.NativeCache && picture.Decodable()) {
            auto pixels = std::make_shared<PicturePixels>();
            pixels->width = scale_.ToDevice(picture.Width());
            pixels->height = scale_.ToDevice(picture.Height());
            const std::size_t stride = static_cast<std::size_t>(pixels->width) * 3;
            pixels->rows.resize(stride * static_cast<std::size_t>(pixels->height));
            picture.DecodeScaledInto(pixels->rows.data(), stride, TPicture::ByteOrder::Rgb, pixels->width,
                                     pixels->height);
            picture.NativeCache = pixels;
        }
        GetState().drawnPictures.push_back({&picture, x, y, width, height});
    }
    // No faces here: text takes no width and draws nothing.
    int TextWidth(const TFont&, const std::string&) override { return 0; }
    void PaintText(const TFont&, const std::string&, int, int, int, int, TAlignment, bool, int) override {}

private:
    PixelScale scale_;
};

}  // namespace

void Paint(const TForm* form) {
    RecordingCanvas device(WindowScale(form));
    ScaledCanvas canvas(device, WindowScale(form));
    GetState().drawnPictures.clear();
    form->Paint(canvas);
    if (backend::NativeWindow* window = WindowOf(form)) window->invalid = {0, 0, 0, 0};
}

TRect InvalidArea(const TForm* form) {
    const backend::NativeWindow* window = WindowOf(form);
    return window ? window->invalid : TRect{0, 0, 0, 0};
}
const std::vector<DrawnPicture>& DrawnPictures() { return GetState().drawnPictures; }
const std::vector<ErrorBox>& ErrorBoxes() { return GetState().errorBoxes; }
void WhileErrorBoxIsOpen(std::function<void()> hook) { GetState().errorBoxHook = std::move(hook); }

}  // namespace headless
