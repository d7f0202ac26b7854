#pragma once
// How much larger than its pixel size a window is shown on a high-DPI desktop: the
// desktop's ratio to 96 DPI in quarters, from 1 to 4, lowered until the window fits the
// screen. A scale that cannot be read, or makes no sense, is 1: the window as it was made.

#include <optional>
#include <string_view>

namespace display_scale {

constexpr double Step = 0.25;
constexpr double Smallest = 1.0;
constexpr double Largest = 4.0;
constexpr double BaseDpi = 96.0;

// A decimal number as the desktop settings write it ("192", "1.5", " 2 "); nothing for
// anything else (empty, words, trailing text, infinities).
std::optional<double> ParseNumber(std::string_view text);

// The desktop's ratio (1 = 96 DPI; nothing when unknown) as the scale of a window of
// width x height pixels on a screen of screenWidth x screenHeight device pixels.
double Choose(std::optional<double> ratio, int width, int height, int screenWidth, int screenHeight);

}  // namespace display_scale
