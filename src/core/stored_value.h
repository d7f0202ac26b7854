#pragma once
// The bytes of one value in zembra.ini, and the program's UTF-8 text they stand for.
//
// Players save the file in the ANSI code page of their system (older editors, a file
// copied from another Windows) or in UTF-8 (Notepad's default since Windows 10, with or
// without a mark), and may copy it from one system to the other. A file with a Unicode
// mark (UTF-8 or UTF-16) is Unicode in every value. In a file without a mark each value is
// told apart by itself, as Notepad tells a file without a mark: bytes that are valid UTF-8
// and hold at least one byte above 127 are UTF-8; any other bytes are in the ANSI code
// page. A value in code page 1251 or 1252 that happens to be valid UTF-8 needs letter
// pairs that no real name uses.
//
// A value read is written back as the bytes it was read from, so nothing a player typed
// changes in the file, whatever the system's code page.

#include <functional>
#include <string>
#include <string_view>

#include "core/profile_encoding.h"

enum class StoredEncoding { Utf8, Ansi };

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view bytes);

StoredEncoding StoredValueEncoding(std::string_view bytes, ProfileEncoding fileEncoding);

// The system's ANSI code page as UTF-8 (the backend's conversion).
using AnsiDecoder = std::function<std::string(std::string_view)>;

struct StoredValue {
    std::string bytes;  // as in the file (a Unicode file's text as UTF-8)
    std::string text;   // the program's UTF-8 text
};

// The value of bytes read from a file of that encoding. cutByBuffer: the reader cut the
// value at its buffer's end, which may have split the last UTF-8 character; that part of a
// character is dropped, from the bytes too, rather than turning the value into ANSI.
StoredValue DecodeStoredValue(std::string bytes, ProfileEncoding fileEncoding, bool cutByBuffer,
                              const AnsiDecoder& ansiToUtf8);
