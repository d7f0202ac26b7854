/*
 * Checks how bytes from a settings file become text, and which ANSI code page fits a locale.
 * DecodeStoredValue gets the bytes, the file's encoding, whether the read buffer cut the value,
 * and a converter for bytes it judges to be ANSI; its result carries both the text and the bytes
 * to write back. For the code page, EffectiveLocale picks one locale string out of three settings
 * and AnsiCodePageOfLocale maps such a string to a number.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/stored_value.h"
#include "core/windows_code_pages.h"

namespace {

// Stands for the system's ANSI code page: every byte above 127 becomes "<XX>", so a test
// sees which bytes went through it.
std::string MarkedAnsi(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        // Where char is signed, a byte such as E9 is negative and would pass the test below as
        // ASCII, so it is made unsigned first.
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            text += c;
        } else {
            const char* hex = "0123456789ABCDEF";
            // E9 gives index 14 and then 9, hence "<E9>".
            text += std::string("<") + hex[code >> 4] + hex[code & 15] + ">";
        }
    }
    return text;
}

struct ValueCase {
    const char* what;
    std::string bytes;
    ProfileEncoding file;
    // True when the read buffer cut the value short, so that its last UTF-8 letter may be
    // incomplete.
    bool cut;
    std::string expectedText;
    std::string expectedBytes;  // what is written back
};

class StoredValueTable : public testing::TestWithParam<ValueCase> {};

TEST_P(StoredValueTable, TellsUtf8FromAnsiByTheBytes) {
    const ValueCase& c = GetParam();
    StoredValue value = DecodeStoredValue(c.bytes, c.file, c.cut, MarkedAnsi);
    EXPECT_EQ(value.text, c.expectedText) << c.what;
    EXPECT_EQ(value.bytes, c.expectedBytes) << c.what;
}

// "Игры" in UTF-8 and in Windows-1251; "café" in Windows-1252.
const std::string Utf8Games = "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B";
const std::string Cp1251Games = "\xC8\xE3\xF0\xFB";
const std::string Cp1252Cafe = "caf\xE9";

// In a file without a mark the whole value decides: strict UTF-8 is taken as it is, and one stray
// E9 sends all of it through the ANSI converter. The cut flag matters for a lone D0 at the end: a
// cut value loses that byte from both the text and the bytes written back, while an uncut one is
// ANSI as a whole. In a file marked UTF-8 the bytes are not judged, so even C8 E3 F0 FB passes
// unconverted.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValueTable,
    testing::Values(
        ValueCase{"ASCII is the same either way", "Game\\x.exe", ProfileEncoding::Ansi, false, "Game\\x.exe",
                  "Game\\x.exe"},
        ValueCase{"empty value", "", ProfileEncoding::Ansi, false, "", ""},
        ValueCase{"UTF-8 without a mark (Notepad)", Utf8Games + "\\a.exe", ProfileEncoding::Ansi, false,
                  Utf8Games + "\\a.exe", Utf8Games + "\\a.exe"},
        ValueCase{"Windows-1251 is no UTF-8", Cp1251Games, ProfileEncoding::Ansi, false, "<C8><E3><F0><FB>",
                  Cp1251Games},
        ValueCase{"Windows-1252 is no UTF-8", Cp1252Cafe, ProfileEncoding::Ansi, false, "caf<E9>", Cp1252Cafe},
        // "Р°" in 1251 and "Ã©" in 1252 are valid UTF-8 by chance: no real name pairs them
        ValueCase{"1251 bytes that happen to be UTF-8", "\xD0\xB0", ProfileEncoding::Ansi, false, "\xD0\xB0",
                  "\xD0\xB0"},
        ValueCase{"1252 bytes that happen to be UTF-8", "\xC3\xA9", ProfileEncoding::Ansi, false, "\xC3\xA9",
                  "\xC3\xA9"},
        ValueCase{"an overlong form is no UTF-8", "\xC0\xAF", ProfileEncoding::Ansi, false, "<C0><AF>", "\xC0\xAF"},
        ValueCase{"a surrogate is no UTF-8", "\xED\xA0\x80", ProfileEncoding::Ansi, false, "<ED><A0><80>",
                  "\xED\xA0\x80"},
        ValueCase{"UTF-8 with one ANSI byte is ANSI", Utf8Games + "\xE9", ProfileEncoding::Ansi, false,
                  "<D0><98><D0><B3><D1><80><D1><8B><E9>", Utf8Games + "\xE9"},
        ValueCase{"a file with the UTF-8 mark: UTF-8 in every value", Cp1251Games, ProfileEncoding::Utf8, false,
                  Cp1251Games, Cp1251Games},
        ValueCase{"a UTF-16 file's text is UTF-8 already", Utf8Games, ProfileEncoding::Utf16Le, false, Utf8Games,
                  Utf8Games},
        ValueCase{"UTF-8 cut inside its last letter by the buffer", Utf8Games + "\xD0", ProfileEncoding::Ansi, true,
                  Utf8Games, Utf8Games},
        ValueCase{"an ANSI value cut by the buffer stays whole", Cp1251Games, ProfileEncoding::Ansi, true,
                  "<C8><E3><F0><FB>", Cp1251Games},
        ValueCase{"a stray lead byte that the buffer did not cut is ANSI", Utf8Games + "\xD0", ProfileEncoding::Ansi,
                  false, "<D0><98><D0><B3><D1><80><D1><8B><D0>", Utf8Games + "\xD0"}));

struct LocaleCase {
    const char* locale;
    int codePage;
};

class CodePageOfLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(CodePageOfLocale, IsTheOneWindowsGivesTheLanguage) {
    EXPECT_EQ(AnsiCodePageOfLocale(GetParam().locale), GetParam().codePage) << GetParam().locale;
}

// The language decides, whatever its letter case ("RU_ru" gives 1251). The country matters for
// Chinese, 936 or 950, and the @latin modifier moves Serbian from 1251 to 1250. Unknown, empty, C
// and POSIX locales fall back to 1252.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageOfLocale,
    testing::Values(LocaleCase{"ru_RU.UTF-8", 1251}, LocaleCase{"uk_UA.UTF-8", 1251}, LocaleCase{"be_BY", 1251},
                    LocaleCase{"bg_BG.UTF-8", 1251}, LocaleCase{"sr_RS", 1251}, LocaleCase{"sr_RS@latin", 1250},
                    LocaleCase{"mk_MK.UTF-8", 1251}, LocaleCase{"pl_PL.UTF-8", 1250}, LocaleCase{"cs_CZ", 1250},
                    LocaleCase{"hu_HU.UTF-8", 1250}, LocaleCase{"de_DE.UTF-8", 1252}, LocaleCase{"en_US.UTF-8", 1252},
                    LocaleCase{"el_GR.UTF-8", 1253}, LocaleCase{"tr_TR.UTF-8", 1254}, LocaleCase{"ja_JP.UTF-8", 932},
                    LocaleCase{"zh_CN.UTF-8", 936}, LocaleCase{"zh_TW.UTF-8", 950}, LocaleCase{"RU_ru", 1251},
                    LocaleCase{"ru", 1251}, LocaleCase{"C.UTF-8", 1252}, LocaleCase{"POSIX", 1252},
                    LocaleCase{"", 1252}, LocaleCase{"xx_YY.UTF-8", 1252}));

TEST(EffectiveLocale, IsTheFirstOfLcAllLcCtypeAndLangThatIsSet) {
    EXPECT_EQ(EffectiveLocale("de_DE.UTF-8", "ru_RU.UTF-8", "pl_PL.UTF-8"), "de_DE.UTF-8");
    EXPECT_EQ(EffectiveLocale("", "ru_RU.UTF-8", "pl_PL.UTF-8"), "ru_RU.UTF-8");
    // Null and empty both count as unset, and with nothing set the answer is "C".
    EXPECT_EQ(EffectiveLocale(nullptr, nullptr, "pl_PL.UTF-8"), "pl_PL.UTF-8");
    EXPECT_EQ(EffectiveLocale(nullptr, "", nullptr), "C");
}

}  // namespace
