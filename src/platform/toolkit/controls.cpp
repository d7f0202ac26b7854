#include <algorithm>

#include "platform/toolkit/toolkit.h"

TComponent::TComponent(TForm* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

TControl::TControl(TForm* owner, std::string name, int left, int top, int width, int height)
    : TComponent(owner, std::move(name)), left_(left), top_(top), width_(width), height_(height) {}

// Only the place the control takes, or took, is painted again: a countdown tick that
// widens the strip by a few pixels does not repaint the whole screen.
void TControl::SetWidth(int width) {
    if (width == width_) return;
    const TRect before = Bounds();
    width_ = width;
    if (Owner()) Owner()->Invalidate(before.United(Bounds()));
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (Owner()) Owner()->Invalidate(Bounds());
}

void TImage::SetPicture(std::shared_ptr<TPicture> picture) {
    picture_ = std::move(picture);
    if (Owner()) Owner()->Invalidate(Bounds());
}

void TImage::Paint(TCanvas& canvas) const {
    // Unscaled from the top-left corner, clipped to the control: a narrow control reveals
    // only the left part of the picture.
    if (picture_ && Width() > 0 && Height() > 0) canvas.DrawPicture(*picture_, Left(), Top(), Width(), Height());
}

void TLabel::Paint(TCanvas& canvas) const {
    if (Caption.empty()) return;
    // A caption wider than its label is drawn condensed to the label's width rather than
    // cut off: a face that stands in for a missing one may be wider than the one the
    // caption was laid out for.
    const int drawnWidth = std::min(canvas.TextWidth(Font, Caption), std::max(Width(), 1));
    canvas.PaintText(Font, Caption, Left(), Top(), Width(), Height(), Alignment, VerticallyCentred, drawnWidth);
}
