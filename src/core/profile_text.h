#pragma once
// One key of an initialisation file, read from or written into the file's text, by the
// rules of the Windows private-profile functions as wine implements them. No I/O here: the
// caller reads the file, and writes back what ProfileWrite returns.
//
// Sections and keys match without regard to ASCII letter case; the first matching section,
// and the first matching key in it, win. Values are trimmed, and one pair of surrounding
// quotes ('' or "") is stripped on read. A write that changes something gives the whole
// file again in its normal form: "[section]" and "key=value" lines ending in CRLF, comments
// and other keys kept in place, blank lines dropped; a new key goes at the end of its
// section and a new section at the end of the file. A line holding a NUL byte is written
// back whole, byte for byte, unless its own value changes (the system functions would cut
// it at the NUL). Text is bytes: only ASCII letters fold and only ASCII blanks (tab to
// carriage return, space, Ctrl-Z) are trimmed. The file keeps its encoding: a UTF-16 or
// UTF-8 file with its mark is read and written back so (profile_encoding.h), the keys and
// values passed in and returned being the program's 8-bit text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/profile.h"

// The value of key in section, or defaultValue (its trailing spaces dropped) when the file
// has no such key or the key's line has no "=".
std::string ProfileRead(std::string_view fileText, std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::size_t bufferSize = ProfileBufferSize);

// The value of key in section as ProfileRead gives it, or nothing when the file has no such
// key or the key's line has no "=".
std::optional<std::string> ProfileFind(std::string_view fileText, std::string_view section, std::string_view key,
                                       std::size_t bufferSize = ProfileBufferSize);

// The file's text with key in section set to value (leading blanks of value dropped).
// Returns fileText itself, unchanged, when the key already holds exactly that value.
std::string ProfileWrite(std::string_view fileText, std::string_view section, std::string_view key,
                         std::string_view value);
