#include "core/display_scale.h"

#include <charconv>
#include <cmath>
#include <system_error>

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
    // Fixed notation in the C locale, whatever the system's: no exponent, no sign, no
    // decimal comma. from_chars also takes "inf" and "nan", which are no scale.
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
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
