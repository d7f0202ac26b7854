/*
 * Turns stored flag text into on or off, and joins a location and the flags into a command line.
 * ParseInteger picks the hexadecimal or decimal reader by prefix; either gives nothing at the
 * first character it cannot accept, which FlagFromText takes as off.
 */
#include "core/switches.h"

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> ParseHexDigits(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        int d = HexDigitValue(c);
        if (d < 0) return std::nullopt;
        // Leading zeros are not counted, so $000000001 is 1 despite its nine digits, while a ninth
        // significant digit would push bits out of the 32.
        if (significant > 0 || d != 0) ++significant;
        if (significant > 8) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // The digits are the integer's 32 bits, so $FFFFFFFF is -1.
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not. Testing
    // after each digit also keeps the 64-bit value from overflowing on long input.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // A matched prefix is final: "0x" alone gives nothing rather than 0. A sign before a prefix,
    // as in "-$1", fails in ParseDecimal.
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (StartsWith(text, prefix)) return ParseHexDigits(text.substr(prefix.size()));
    }
    return ParseDecimal(text);
}

bool FlagFromText(std::string_view text) {
    std::optional<std::int32_t> value = ParseInteger(text);
    return value.has_value() && *value != 0;
}

namespace {

bool NeedsQuotes(const std::string& location, FileTest fileExists) {
    bool hasBlank = location.find_first_of(" \t") != std::string::npos;
    // The order matters: a blank found means the location is not empty, so front() is valid, and
    // the file test runs only when quoting is still possible.
    return hasBlank && location.front() != '"' && NamesProgram(location, fileExists);
}

}  // namespace

std::string BuildCommandLine(const std::string& location, const TParams& params, FileTest fileExists) {
    std::string commandLine = NeedsQuotes(location, fileExists) ? "\"" + location + "\"" : location;
    for (int index = 0; index < ParamCount; ++index) {
        if (params[index] != 0) {
            commandLine += ' ';
            commandLine += ParamNames[index];
        }
    }
    return commandLine;
}
