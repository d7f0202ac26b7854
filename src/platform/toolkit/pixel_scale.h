#pragma once
// A window's scale, for its backend: the forms' logical pixels (the screens' layout) to the
// window's device pixels and back. Edges are mapped, not sizes, so that rectangles that
// touch in logical pixels touch on the screen too and a growing strip never leaves a gap.
// The toolkit and the screens never see a device pixel.

#include <cmath>

#include "platform/rect.h"

class PixelScale {
public:
    explicit PixelScale(double factor = 1.0) : factor_(factor) {}
    double Factor() const { return factor_; }
    bool Unscaled() const { return factor_ == 1.0; }

    // A logical edge or length on the device.
    int ToDevice(int logical) const { return static_cast<int>(std::lround(logical * factor_)); }
    TRect ToDevice(const TRect& logical) const {
        const int left = ToDevice(logical.Left);
        const int top = ToDevice(logical.Top);
        return {left, top, ToDevice(logical.Left + logical.Width) - left, ToDevice(logical.Top + logical.Height) - top};
    }

    // The logical pixel whose device pixels hold this one (the pointer's, say): the last
    // one that starts at or before it, by the same rounding as ToDevice.
    int ToLogical(int device) const {
        int logical = static_cast<int>(std::floor(device / factor_));
        while (ToDevice(logical + 1) <= device) ++logical;
        while (ToDevice(logical) > device) --logical;
        return logical;
    }
    // The logical pixels that reach into a device area: painting them covers it.
    TRect LogicalCover(const TRect& device) const {
        const int left = ToLogical(device.Left);
        const int top = ToLogical(device.Top);
        const int right = ToLogical(device.Left + device.Width - 1) + 1;
        const int bottom = ToLogical(device.Top + device.Height - 1) + 1;
        return {left, top, right - left, bottom - top};
    }

private:
    double factor_;
};
