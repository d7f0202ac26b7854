/*
 * Tells whether a stored value's bytes are UTF-8 or ANSI and pairs them with their UTF-8 text. One
 * scan for the longest well-formed prefix serves both the validity test, where the prefix must
 * cover the whole value, and the trimming of a cut value. DecodeStoredValue trims before it
 * classifies, because a split last character would make the whole value fail the UTF-8 test.
 */
#include "core/stored_value.h"

namespace {

// The length of the well-formed UTF-8 sequence that starts at bytes[at], or 0.
std::size_t SequenceLength(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // Keeps the reads below inside the view; a sequence that runs past the end counts as
    // malformed.
    if (at + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        // Only the second byte has a narrowed range: E0 80 80 fails here because 80 is below A0.
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// How many leading bytes form whole, well-formed UTF-8 characters.
std::size_t Utf8PrefixLength(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = SequenceLength(bytes, at);
        if (length == 0) break;
        at += length;
    }
    return at;
}

bool HasByteAbove127(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) > 127) return true;
    }
    return false;
}

// The bytes after a whole-character prefix are the start of one character cut short.
bool IsCutCharacter(std::string_view tail) {
    if (tail.empty() || tail.size() > 3) return false;
    const auto lead = static_cast<unsigned char>(tail[0]);
    const std::size_t wanted = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // Also turns away a byte that cannot lead a sequence, for which wanted is 0. E2 82 goes on:
    // three bytes wanted, two present.
    if (wanted <= tail.size()) return false;
    for (std::size_t k = 1; k < tail.size(); ++k) {
        if ((static_cast<unsigned char>(tail[k]) & 0xC0) != 0x80) return false;
    }
    return true;
}

}  // namespace

bool IsUtf8(std::string_view bytes) { return Utf8PrefixLength(bytes) == bytes.size(); }

StoredEncoding StoredValueEncoding(std::string_view bytes, ProfileEncoding fileEncoding) {
    if (fileEncoding != ProfileEncoding::Ansi) return StoredEncoding::Utf8;
    return HasByteAbove127(bytes) && IsUtf8(bytes) ? StoredEncoding::Utf8 : StoredEncoding::Ansi;
}

StoredValue DecodeStoredValue(std::string bytes, ProfileEncoding fileEncoding, bool cutByBuffer,
                              const AnsiDecoder& ansiToUtf8) {
    if (cutByBuffer && fileEncoding == ProfileEncoding::Ansi) {
        const std::size_t whole = Utf8PrefixLength(bytes);
        // The prefix must already hold a multi-byte character as evidence of UTF-8. Plain ASCII
        // followed by a lone E9 keeps that byte and is read as ANSI.
        if (whole < bytes.size() && HasByteAbove127(std::string_view(bytes).substr(0, whole)) &&
            IsCutCharacter(std::string_view(bytes).substr(whole))) {
            bytes.resize(whole);
        }
    }
    // ASCII-only bytes in an ANSI file classify as Ansi, yet they need no conversion, so the
    // decoder is not called.
    if (StoredValueEncoding(bytes, fileEncoding) == StoredEncoding::Utf8 || !HasByteAbove127(bytes)) {
        std::string text = bytes;
        return {std::move(bytes), std::move(text)};
    }
    std::string text = ansiToUtf8(bytes);
    return {std::move(bytes), std::move(text)};
}
