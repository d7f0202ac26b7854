#pragma once
// The ANSI code page that Windows (and wine) gives a system in the player's language, for
// settings files copied from such a system. A locale name in the POSIX form
// (language[_TERRITORY][.charset][@modifier], e.g. "ru_RU.UTF-8") gives its language's
// code page; a language not in the table, and "C" or "POSIX", give 1252.

#include <string_view>

inline constexpr int WesternCodePage = 1252;

int AnsiCodePageOfLocale(std::string_view locale);

// The locale that decides text handling, as the C library chooses it: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty.
std::string_view EffectiveLocale(const char* lcAll, const char* lcCtype, const char* lang);
