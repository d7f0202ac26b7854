#include "core/profile_encoding.h"

#include <cstdint>

#include "core/utf8.h"

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

// substr clips to the text's length, so a file shorter than the mark, even an empty one, just
// compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        // Half a unit is left over; its byte becomes the unit in either byte order, so big-endian
        // 00 41 42 gives U+0041 and U+0042.
        if (i + 1 == bytes.size()) {
            units += static_cast<char16_t>(first);
            break;
        }
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(text, unit);  // a lone surrogate too, so that it comes back
        }
    }
    return text;
}

// The next character of UTF-8 text (surrogates allowed, see the header), or U+FFFD for a
// byte that starts none; advances at.
std::uint32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || at + length - 1 > text.size()) return 0xFFFD;
    std::uint32_t code = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k - 1]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        code = code << 6 | (next & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF) return 0xFFFD;
    at += length - 1;
    return code;
}

std::string ToUtf16(std::string_view text, bool bigEndian) {
    std::string bytes;
    auto unit = [&](std::uint32_t value) {
        const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code = NextCharacter(text, at);
        if (code >= 0x10000) {
            // 0x1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give D83D and its low ten,
            // 0x200, give DE00.
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return bytes;
}

}  // namespace

ProfileFileText DecodeProfileFile(std::string_view bytes) {
    if (StartsWith(bytes, Utf8Mark)) return {ProfileEncoding::Utf8, std::string(bytes.substr(Utf8Mark.size()))};
    if (StartsWith(bytes, Utf16LeMark)) return {ProfileEncoding::Utf16Le, FromUtf16(bytes.substr(2), false)};
    if (StartsWith(bytes, Utf16BeMark)) return {ProfileEncoding::Utf16Be, FromUtf16(bytes.substr(2), true)};
    return {ProfileEncoding::Ansi, std::string(bytes)};
}

std::string EncodeProfileFile(ProfileEncoding encoding, std::string_view text) {
    switch (encoding) {
    case ProfileEncoding::Utf8: return std::string(Utf8Mark) + std::string(text);
    case ProfileEncoding::Utf16Le: return std::string(Utf16LeMark) + ToUtf16(text, false);
    case ProfileEncoding::Utf16Be: return std::string(Utf16BeMark) + ToUtf16(text, true);
    case ProfileEncoding::Ansi: break;
    }
    return std::string(text);
}
