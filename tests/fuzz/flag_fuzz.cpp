// libFuzzer target: the flag rule and the integer reader on any text. Beyond not crashing:
// a flag is on exactly for a non-zero integer, and plain decimal text reads as its value.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/switches.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> value = ParseInteger(text);
    if (FlagFromText(text) != (value.has_value() && *value != 0)) std::abort();

    // Optional sign, then 1 to 18 digits and nothing else: strtoll is the reference.
    std::size_t digits = 0, start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    while (start + digits < text.size() && text[start + digits] >= '0' && text[start + digits] <= '9') ++digits;
    if (digits > 0 && digits <= 18 && start + digits == text.size()) {
        const long long expected = std::strtoll(text.c_str(), nullptr, 10);
        const bool fits = expected >= INT32_MIN && expected <= INT32_MAX;
        if (value.has_value() != fits || (fits && *value != expected)) std::abort();
    }
    return 0;
}
