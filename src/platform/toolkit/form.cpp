#include <algorithm>

#include "core/ascii.h"
#include "platform/toolkit/backend.h"
#include "platform/toolkit/toolkit.h"

namespace {

// The one form whose pressed control holds the primary button (TForm::MouseCaptureHolder).
TForm* captureHolder = nullptr;

}  // namespace

TForm* TForm::MouseCaptureHolder() { return captureHolder; }

TForm::TForm(std::string name, std::string caption, int clientWidth, int clientHeight)
    : TComponent(nullptr, std::move(name)),
      caption_(std::move(caption)),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight) {}

TForm::~TForm() {
    if (captureHolder == this) captureHolder = nullptr;
    if (native_) backend::DestroyNativeWindow(native_);
}

void TForm::AddComponent(std::unique_ptr<TComponent> component) { components_.push_back(std::move(component)); }

void TForm::Create() {
    native_ = backend::CreateNativeWindow(*this);
    Fire(OnCreate, this);
}

void TForm::Destroy() {
    RunDestroyHandlers();
    components_.clear();
    if (native_) {
        backend::DestroyNativeWindow(native_);
        native_ = nullptr;
    }
}

void TForm::RunDestroyHandlers() {
    if (destroyHandlersRun_) return;
    destroyHandlersRun_ = true;
    Hide();
    Fire(OnDestroy, this);
}

void TForm::Show() {
    if (visible_) return;
    Fire(OnShow, this);
    if (visible_) return;  // the handler showed it itself
    if (!placed_) {
        int screenWidth = 0, screenHeight = 0;
        backend::ScreenSize(native_, screenWidth, screenHeight);
        left_ = std::max(0, (screenWidth - clientWidth_) / 2);
        top_ = std::max(0, (screenHeight - clientHeight_) / 2);
        placed_ = true;
    }
    visible_ = true;
    backend::ShowNativeWindow(native_, left_, top_);
}

void TForm::Hide() {
    if (!visible_) return;
    Fire(OnHide, this);
    if (!visible_) return;
    visible_ = false;
    ForgetKeyPresses();
    // A hidden form gets no release: the press is forgotten, with no click.
    if (pressed_) GiveUpMouseCapture();
    backend::HideNativeWindow(native_);
}

void TForm::Close() {
    if (OnClose) {
        Fire(OnClose, this);
        return;
    }
    if (Application->MainForm() == this) {
        Application->Terminate();
    } else {
        Hide();
    }
}

void TForm::CloseRequested() { Close(); }

TComponent* TForm::FindComponent(std::string_view name) const {
    for (const auto& component : components_) {
        if (AsciiEqualIgnoringCase(component->Name(), name)) return component.get();
    }
    return nullptr;
}

void TForm::Invalidate() { Invalidate({0, 0, clientWidth_, clientHeight_}); }

void TForm::Invalidate(const TRect& area) {
    const TRect part = area.Intersection({0, 0, clientWidth_, clientHeight_});
    if (native_ && visible_ && !part.Empty()) backend::InvalidateNativeWindow(native_, part);
}

void TForm::Paint(TCanvas& canvas) const { Paint(canvas, {0, 0, clientWidth_, clientHeight_}); }

void TForm::Paint(TCanvas& canvas, const TRect& area) const {
    Application->Dispatch([&] {
        canvas.FillRect(area.Left, area.Top, area.Width, area.Height, Color);
        for (const auto& component : components_) {
            auto* control = dynamic_cast<const TControl*>(component.get());
            if (control && control->Visible() && control->Bounds().Intersects(area)) control->Paint(canvas);
        }
    });
}

TControl* TForm::ControlAt(int x, int y) const {
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        auto* control = dynamic_cast<TControl*>(it->get());
        if (control && control->Visible() && x >= control->Left() && x < control->Left() + control->Width() &&
            y >= control->Top() && y < control->Top() + control->Height()) {
            return control;
        }
    }
    return nullptr;
}

namespace {

void FireMouse(const TMouseEvent& handler, TControl* sender, TMouseButton button, int x, int y) {
    if (handler) Application->Dispatch([&] { handler(sender, button, 0, x - sender->Left(), y - sender->Top()); });
}

}  // namespace

void TForm::MouseDown(TMouseButton button, int x, int y, bool doubleClick) {
    TControl* target = ControlAt(x, y);
    if (!target) return;
    if (button == TMouseButton::mbLeft) {
        // The primary button captures: its release goes back to this control.
        pressed_ = target;
        clickArmed_ = !doubleClick;
        captureHolder = this;
        backend::SetMouseCapture(native_, true);
    }
    FireMouse(target->OnMouseDown, target, button, x, y);
}

void TForm::MouseUp(TMouseButton button, int x, int y) {
    TControl* target = nullptr;
    bool click = false;
    if (button == TMouseButton::mbLeft && pressed_) {
        target = pressed_;
        click = clickArmed_ && x >= target->Left() && x < target->Left() + target->Width() && y >= target->Top() &&
                y < target->Top() + target->Height();
        GiveUpMouseCapture();
    } else {
        target = ControlAt(x, y);
    }
    if (!target) return;
    if (click) Fire(target->OnClick, target);
    FireMouse(target->OnMouseUp, target, button, x, y);
}

// Cleared before the system is told: its notice of the capture's end is then no loss.
void TForm::GiveUpMouseCapture() {
    pressed_ = nullptr;
    clickArmed_ = false;
    if (captureHolder == this) captureHolder = nullptr;
    backend::SetMouseCapture(native_, false);
}

void TForm::MouseCaptureLost(int x, int y) {
    if (!pressed_) return;
    // A release the player never made: the pressed look goes, nothing is committed.
    clickArmed_ = false;
    MouseUp(TMouseButton::mbLeft, x, y);
}

// A key's release counts only on the form its press reached. Otherwise a key that closes
// an error box on its press (Escape, Enter) would act again on the screen below when the
// key comes up there, and Escape would end the launcher.
void TForm::KeyDown(std::uint16_t key, TShiftState shift) {
    if (key < keysPressed_.size()) keysPressed_.set(key);
    if (OnKeyDown) Application->Dispatch([&] { OnKeyDown(this, key, shift); });
}

void TForm::KeyUp(std::uint16_t key, TShiftState shift) {
    if (key >= keysPressed_.size() || !keysPressed_.test(key)) return;
    keysPressed_.reset(key);
    if (OnKeyUp) Application->Dispatch([&] { OnKeyUp(this, key, shift); });
}
