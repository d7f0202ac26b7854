// Unix: the Windows ANSI code page of the player's language (core/windows_code_pages.h),
// for settings files copied from a Windows system, converted with the C library's iconv.
// A byte that the code page leaves undefined becomes the character of the same number, as
// Windows converts it. A code page the C library does not know reads as the Western one.
// Calls beyond POSIX: none (iconv is POSIX; glibc finds the code pages in its gconv modules).
//
// backend.h: AnsiToUtf8
// os.h: none

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/utf8.h"
#include "core/windows_code_pages.h"
#include "platform/toolkit/backend.h"
#include "platform/unix/report.h"

namespace {

iconv_t OpenConverter(int codePage) {
    iconv_t converter = iconv_open("UTF-8", ("CP" + std::to_string(codePage)).c_str());
    if (converter != reinterpret_cast<iconv_t>(-1)) return converter;
    unixos::Report("no converter for code page " + std::to_string(codePage) + "; settings are read as code page " +
                   std::to_string(WesternCodePage));
    return iconv_open("UTF-8", ("CP" + std::to_string(WesternCodePage)).c_str());
}

}  // namespace

namespace backend {

std::string AnsiToUtf8(std::string_view bytes) {
    const int codePage =
        AnsiCodePageOfLocale(EffectiveLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")));
    iconv_t converter = OpenConverter(codePage);
    std::string text;
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        for (char c : bytes) AppendUtf8(text, static_cast<unsigned char>(c));
        return text;
    }
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        text.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // An undefined byte, or a double-byte character cut short at the end.
        AppendUtf8(text, static_cast<unsigned char>(*in));
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    return text;
}

}  // namespace backend
