// Win32 backend: the one conversion between the program's text and the system's.
//
// Inside the program every text is UTF-8: file and folder names, the settings' values, the
// captions, error texts. The system's wide ("W") functions take and give UTF-16, which
// holds any name whatever the ANSI code page. Every call in this backend that passes a
// name or a text goes through Widen and Narrow, so no name is ever squeezed into the ANSI
// code page (where a letter outside it became "?"). Where the system keeps ANSI text of
// its own (the settings file), its wide functions convert with the ANSI code page.
// Not handled: a UTF-16 name with an unpaired surrogate (possible on NTFS, never typed by
// a player) comes out with U+FFFD in its place and cannot be opened again.
// Depends on kernel32 (MultiByteToWideChar, WideCharToMultiByte).

#include "platform/win32/win32_backend.h"

namespace win32 {

std::wstring WidenFrom(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::wstring Widen(std::string_view utf8) { return WidenFrom(CP_UTF8, utf8); }

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace win32
