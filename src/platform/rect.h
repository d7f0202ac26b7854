#pragma once
// A rectangle of a form's client area, in pixels: where a control sits, and what part of
// a window must be painted again.

#include <algorithm>

struct TRect {
    int Left, Top, Width, Height;

    bool Empty() const { return Width <= 0 || Height <= 0; }

    // The part both cover; empty when they do not meet.
    TRect Intersection(const TRect& other) const {
        const int left = std::max(Left, other.Left);
        const int top = std::max(Top, other.Top);
        const int right = std::min(Left + Width, other.Left + other.Width);
        const int bottom = std::min(Top + Height, other.Top + other.Height);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }

    bool Intersects(const TRect& other) const { return !Intersection(other).Empty(); }

    // The smallest rectangle holding both; an empty one adds nothing.
    TRect United(const TRect& other) const {
        if (Empty()) return other;
        if (other.Empty()) return *this;
        const int left = std::min(Left, other.Left);
        const int top = std::min(Top, other.Top);
        const int right = std::max(Left + Width, other.Left + other.Width);
        const int bottom = std::max(Top + Height, other.Top + other.Height);
        return {left, top, right - left, bottom - top};
    }

    bool operator==(const TRect& other) const {
        return Left == other.Left && Top == other.Top && Width == other.Width && Height == other.Height;
    }
};
