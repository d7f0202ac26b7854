#include "core/display_scale.h"

#include <cmath>

namespace display_scale {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A ratio past this is no desktop's (a DPI mistaken for a ratio, say): it counts as unknown
// rather than as the largest scale.
constexpr double Implausible = 16.0;

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // Digits with at most one point, in the C locale whatever the system's: no sign, no
    // exponent, no decimal comma. Read by hand: the library's parser would add tens of
    // kilobytes to the program for a number this plain.
    double digitsValue = 0, divisor = 1;
    bool digits = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
            digitsValue = digitsValue * 10 + (c - '0');
            if (point) divisor *= 10;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // One division at the end: "1.5" is exactly 15 / 10.
    const double value = digitsValue / divisor;
    if (!digits || !std::isfinite(value)) return std::nullopt;
    return value;
}

double Choose(std::optional<double> ratio, int width, int height, int screenWidth, int screenHeight) {
    if (!ratio || !std::isfinite(*ratio) || *ratio <= 0 || *ratio > Implausible) return Smallest;
    double scale = std::round(*ratio / Step) * Step;
    scale = std::fmin(std::fmax(scale, Smallest), Largest);
    // An unknown screen (no size) takes the scale as it is.
    if (screenWidth <= 0 || screenHeight <= 0) return scale;
    while (scale > Smallest && (width * scale > screenWidth || height * scale > screenHeight)) scale -= Step;
    return scale;
}

}  // namespace display_scale
