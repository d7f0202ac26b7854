#pragma once
// The byte form of an initialisation file, told apart as the Windows profile functions
// tell it: a file that opens with a UTF-16 byte-order mark (FF FE little-endian, FE FF
// big-endian) is UTF-16 and is written back so, one opening with EF BB BF is UTF-8, and
// any other is in the ANSI code page. The settings-file rules work on 8-bit text in the
// program's ANSI code page; on Linux that is UTF-8, which is what a UTF-16 file's text
// becomes here and comes back from. Nothing is lost on the way: a lone surrogate travels
// as its own three-byte sequence, and an odd last byte of a UTF-16 file as a character of
// that value, as Windows reads it.

#include <string>
#include <string_view>

enum class ProfileEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

struct ProfileFileText {
    ProfileEncoding encoding = ProfileEncoding::Ansi;
    std::string text;  // 8-bit text, without the mark
};

ProfileFileText DecodeProfileFile(std::string_view bytes);

// The file's bytes, mark included. Bytes of text that are no UTF-8 become U+FFFD in a
// UTF-16 file.
std::string EncodeProfileFile(ProfileEncoding encoding, std::string_view text);
