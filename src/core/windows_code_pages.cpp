#include "core/windows_code_pages.h"

#include "core/ascii.h"

namespace {

struct LanguageCodePage {
    std::string_view language;  // ISO 639 code, lower case
    int codePage;
};

// Languages whose Windows ANSI code page is not the Western one, and the Western ones named
// for clarity; any other language gets 1252.
constexpr LanguageCodePage LanguageCodePages[] = {
    // Cyrillic
    {"ru", 1251},
    {"uk", 1251},
    {"be", 1251},
    {"bg", 1251},
    {"sr", 1251},
    {"mk", 1251},
    {"kk", 1251},
    {"ky", 1251},
    {"tt", 1251},
    {"mn", 1251},
    {"tg", 1251},
    {"ba", 1251},
    {"sah", 1251},
    // Central European
    {"cs", 1250},
    {"sk", 1250},
    {"pl", 1250},
    {"hu", 1250},
    {"sl", 1250},
    {"hr", 1250},
    {"bs", 1250},
    {"ro", 1250},
    {"sq", 1250},
    // Greek, Turkish, Hebrew, Arabic, Baltic, Vietnamese, Thai
    {"el", 1253},
    {"tr", 1254},
    {"az", 1254},
    {"uz", 1254},
    {"he", 1255},
    {"yi", 1255},
    {"ar", 1256},
    {"fa", 1256},
    {"ur", 1256},
    {"ps", 1256},
    {"et", 1257},
    {"lv", 1257},
    {"lt", 1257},
    {"vi", 1258},
    {"th", 874},
    // East Asian (double-byte)
    {"ja", 932},
    {"ko", 949},
    // Western
    {"en", 1252},
    {"de", 1252},
    {"fr", 1252},
    {"es", 1252},
    {"it", 1252},
    {"pt", 1252},
    {"nl", 1252},
    {"da", 1252},
    {"sv", 1252},
    {"nb", 1252},
    {"nn", 1252},
    {"no", 1252},
    {"fi", 1252},
    {"is", 1252},
    {"ca", 1252},
    {"eu", 1252},
    {"gl", 1252},
    {"ga", 1252},
    {"af", 1252},
    {"id", 1252},
    {"ms", 1252},
};

}  // namespace

int AnsiCodePageOfLocale(std::string_view locale) {
    const std::size_t languageEnd = locale.find_first_of("_.@");
    const std::string language = AsciiLowered(std::string(locale.substr(0, languageEnd)));
    const std::size_t at = locale.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view() : locale.substr(at + 1);
    std::string territory;
    if (languageEnd != std::string_view::npos && locale[languageEnd] == '_') {
        const std::string_view rest = locale.substr(languageEnd + 1);
        territory = AsciiLowered(std::string(rest.substr(0, rest.find_first_of(".@"))));
    }

    // Chinese: the simplified script's page on the mainland and in Singapore, the
    // traditional one elsewhere.
    if (language == "zh") return territory == "tw" || territory == "hk" || territory == "mo" ? 950 : 936;
    // Serbian in Latin letters is Central European.
    if (language == "sr" && AsciiEqualIgnoringCase(modifier, "latin")) return 1250;
    for (const LanguageCodePage& entry : LanguageCodePages) {
        if (entry.language == language) return entry.codePage;
    }
    return WesternCodePage;
}

std::string_view EffectiveLocale(const char* lcAll, const char* lcCtype, const char* lang) {
    for (const char* candidate : {lcAll, lcCtype, lang}) {
        if (candidate && *candidate) return candidate;
    }
    return "C";
}
