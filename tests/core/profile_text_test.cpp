/*
 * Checks reading and writing of INI-style settings on plain strings, without touching a disk.
 * ProfileRead takes a file's whole contents with a section, key and default and gives the value;
 * ProfileWrite takes the contents and gives the new contents. Two tables hold the ordinary rules,
 * one call and one comparison per row. Separate tests cover values cut at the length limit, UTF-16
 * files in both byte orders, and writes chained one after another before they are read back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/profile_text.h"

namespace {

using namespace std::string_literals;

// One lookup and the value it must give. The texts are std::string rather than const char* because
// one row holds a NUL in the middle of its file.
struct ReadCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    std::string defaultValue;
    std::string expected;
};

class ProfileReadTable : public testing::TestWithParam<ReadCase> {};

// The rows run under bare index numbers, so the description is streamed into the failure message
// to tell which rule broke.
TEST_P(ProfileReadTable, ReadsAsTheSystemDoes) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(ProfileRead(c.file, c.section, c.key, c.defaultValue), c.expected) << c.what;
}

const std::string Ini = "[GENERAL]\r\nsLocation=Game\\x.exe\r\n[PARAMETRES]\r\nbNoMusic=1\r\n";

// The first matching section is the only one searched: with "[S] a=1" before "[s] k=2", asking for
// k gives the default. One matching pair of quotes is stripped, so ""x"" becomes "x" with its
// inner quotes, while a lone quote has no partner and stays. The default gets similar treatment:
// it loses trailing spaces and its quotes, but keeps leading spaces. The row with a NUL passes an
// explicit length, since a string built from the bare literal would end at that NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadTable,
    testing::Values(ReadCase{"plain value", Ini, "GENERAL", "sLocation", "d", "Game\\x.exe"},
                    ReadCase{"section and key ignore letter case", Ini, "general", "SLOCATION", "d", "Game\\x.exe"},
                    ReadCase{"missing key gives the default", Ini, "GENERAL", "sOther", "d", "d"},
                    ReadCase{"missing section gives the default", Ini, "NOPE", "sLocation", "d", "d"},
                    ReadCase{"empty file gives the default", "", "GENERAL", "sLocation", "d", "d"},
                    ReadCase{"key of another section is not seen", Ini, "GENERAL", "bNoMusic", "d", "d"},
                    ReadCase{"blanks around name and value go", "[S]\n  key \t=  \tv a l  \n", "S", "key", "", "v a l"},
                    ReadCase{"blanks around the section name go", "[  S  ]\nk=v\n", "S", "k", "", "v"},
                    ReadCase{"requested names are trimmed too", "[S]\nk=v\n", " S ", " k\t", "", "v"},
                    ReadCase{"empty value is empty, not the default", "[S]\nk=\n", "S", "k", "d", ""},
                    ReadCase{"a line without = gives the default", "[S]\nk\n", "S", "k", "d", "d"},
                    ReadCase{"double quotes stripped", "[S]\nk=\"a b\"\n", "S", "k", "", "a b"},
                    ReadCase{"single quotes stripped", "[S]\nk='a b'\n", "S", "k", "", "a b"},
                    ReadCase{"unmatched quote kept", "[S]\nk=\"a b\n", "S", "k", "", "\"a b"},
                    ReadCase{"mixed quotes kept", "[S]\nk=\"a b'\n", "S", "k", "", "\"a b'"},
                    ReadCase{"a lone quote kept", "[S]\nk=\"\n", "S", "k", "", "\""},
                    ReadCase{"two quotes give empty", "[S]\nk=\"\"\n", "S", "k", "d", ""},
                    ReadCase{"only the outer pair goes", "[S]\nk=\"\"x\"\"\n", "S", "k", "", "\"x\""},
                    ReadCase{"the default loses trailing spaces", "", "S", "k", "dflt   ", "dflt"},
                    ReadCase{"the default keeps leading spaces", "", "S", "k", "  d", "  d"},
                    ReadCase{"the default is unquoted too", "", "S", "k", "\"q\"", "q"},
                    ReadCase{"first of duplicate keys wins", "[S]\nk=1\nK=2\n", "S", "k", "", "1"},
                    ReadCase{"first of duplicate sections wins", "[S]\na=1\n[s]\nk=2\n", "S", "k", "d", "d"},
                    ReadCase{"comment lines are not keys", "[S]\n;k=1\nk=2\n", "S", "k", "", "2"},
                    ReadCase{"LF, CR and CRLF all end lines", "[S]\ra=1\nb=2\r\nk=3", "S", "k", "", "3"},
                    ReadCase{"no final line end", "[S]\nk=last", "S", "k", "", "last"},
                    ReadCase{"value keeps its = signs", "[S]\nk==a=b\n", "S", "k", "", "=a=b"},
                    ReadCase{"header without ] is an ordinary line", "[S\nk=1\n", "S", "k", "d", "d"},
                    ReadCase{"text after ] is ignored", "[S] trailing\nk=1\n", "S", "k", "", "1"},
                    ReadCase{"last ] closes the header", "[a]b]\nk=1\n", "a]b", "k", "", "1"},
                    ReadCase{"keys before any section", "k=top\n[S]\n", "", "k", "", "top"},
                    ReadCase{"UTF-8 mark at the start is skipped", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "", "v"},
                    ReadCase{"Ctrl-Z counts as a blank", "[S]\nk=v\x1a\n", "S", "k", "", "v"},
                    ReadCase{"UTF-8 text passes unchanged", "[S]\nk=Игра\\Р\n", "S", "k", "", "Игра\\Р"},
                    ReadCase{"nothing after a NUL is seen", std::string("[S]\nk=ab\0cd\n", 13), "S", "k", "", "ab"}));

TEST(ProfileRead, ValuesAreCutTo2047Characters) {
    const std::string longValue(3000, 'x');
    EXPECT_EQ(ProfileRead("[S]\nk=" + longValue + "\n", "S", "k", ""), std::string(2047, 'x'));
    // A value of exactly 2047 characters comes back whole; the cut begins with the 2048th.
    EXPECT_EQ(ProfileRead("[S]\nk=" + std::string(2047, 'y') + "\n", "S", "k", ""), std::string(2047, 'y'));
}

TEST(ProfileRead, QuotesOfACutValueFollowTheSystemsArithmetic) {
    // The opening quote goes; the closing one lies beyond the cut and so stays unseen.
    const std::string inner(3000, 'q');
    // With its quotes the stored value has 3002 characters. Once the opening quote is skipped, the
    // first 2047 letters fill the result and none is dropped from its end.
    EXPECT_EQ(ProfileRead("[S]\nk=\"" + inner + "\"\n", "S", "k", ""), std::string(2047, 'q'));
    // 2047 characters between the quotes: the copy holds all of them, and then the
    // character where the closing quote would be is dropped.
    const std::string fits(2047, 'f');
    EXPECT_EQ(ProfileRead("[S]\nk=\"" + fits + "\"\n", "S", "k", ""), std::string(2046, 'f'));
    // The same arithmetic in small, with the limit as last argument: 3 leaves room for two
    // characters, "ab" fills it, and dropping the last one leaves "a".
    EXPECT_EQ(ProfileRead("[S]\nk=\"ab\"\n", "S", "k", "", 3), "a");
}

// One write. The expected text is the complete file afterwards, so a row also shows what happens
// to lines the write did not address.
struct WriteCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    std::string value;
    std::string expected;
};

class ProfileWriteTable : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWriteTable, WritesAsTheSystemDoes) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(ProfileWrite(c.file, c.section, c.key, c.value), c.expected) << c.what;
}

// A write that changes something puts out the whole file anew: line ends become CRLF, blank lines
// vanish, and "  x  =  1  " comes out as "x=1" even outside the section addressed. A write whose
// value equals the stored one returns the input untouched, LF and blanks included; that comparison
// minds letter case in the value but not in the names. Rows with a NUL use the s suffix, which
// keeps the literal's full length. There "k=1", NUL, "tail" counts as k with value 1: writing 1
// changes nothing, writing 2 replaces the line and the tail goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWriteTable,
    testing::Values(
        WriteCase{"new file", "", "GENERAL", "sLocation", "a.exe", "[GENERAL]\r\nsLocation=a.exe\r\n"},
        WriteCase{"new key at the end of its section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "A", "k", "v",
                  "[A]\r\nx=1\r\nk=v\r\n[B]\r\ny=2\r\n"},
        WriteCase{"new section at the end of the file", "[A]\r\nx=1\r\n", "B", "k", "v",
                  "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        WriteCase{"existing key replaced in place, its spelling kept", "[a]\r\nKEY=old\r\nz=2\r\n", "A", "key", "new",
                  "[a]\r\nKEY=new\r\nz=2\r\n"},
        WriteCase{"whole file normalised: LF, blanks, blank lines", "[A]\n\n  x  =  1  \n\n[ B ]\ny = 2\n", "B", "y",
                  "3", "[A]\r\nx=1\r\n[B]\r\ny=3\r\n"},
        WriteCase{"comments and lines without = stay", "; top\n[A]\n;note\nflag\nx=1\n", "A", "x", "2",
                  "; top\r\n[A]\r\n;note\r\nflag\r\nx=2\r\n"},
        WriteCase{"new key goes after trailing comments", "[A]\nx=1\n; end of A\n[B]\n", "A", "k", "v",
                  "[A]\r\nx=1\r\n; end of A\r\nk=v\r\n[B]\r\n"},
        WriteCase{"a value equal to the stored one leaves the text alone", "[A]\n\n x = 1 \n", "a", "X", "1",
                  "[A]\n\n x = 1 \n"},
        WriteCase{"same value, other letter case, is a change", "[A]\nx=abc\n", "A", "x", "ABC", "[A]\r\nx=ABC\r\n"},
        WriteCase{"a line without = gets its value", "[A]\nx\n", "A", "x", "1", "[A]\r\nx=1\r\n"},
        WriteCase{"leading blanks of the value go, trailing stay", "", "A", "k", "  v  ", "[A]\r\nk=v  \r\n"},
        WriteCase{"names keep their trailing blanks when created", "", " A ", " k ", "v", "[A ]\r\nk =v\r\n"},
        WriteCase{"empty value", "[A]\r\nk=1\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
        WriteCase{"duplicate keys: the first one is written", "[A]\nk=1\nk=2\n", "A", "k", "3",
                  "[A]\r\nk=3\r\nk=2\r\n"},
        WriteCase{"keys before the first section stay on top", "top=1\n[A]\nk=1\n", "A", "k", "2",
                  "top=1\r\n[A]\r\nk=2\r\n"},
        WriteCase{"UTF-8 mark kept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
        WriteCase{"repeated nameless lines fold into one", "[A]\n=1\n=2\nk=1\n", "A", "k", "2", "[A]\r\n=1\r\nk=2\r\n"},
        WriteCase{"an empty section name writes no header", "[]\nx=1\n[A]\n", "A", "k", "v", "x=1\r\n[A]\r\nk=v\r\n"},
        // Lines holding a NUL, in any section, keep every byte unless their value changes.
        WriteCase{"lines with a NUL are kept whole", "; c\0d\n[O\0x]\n k = v\0w \n\0only\n\0again\n[A]\nk=1\n"s, "A",
                  "k", "2", "; c\0d\r\n[O\0x]\r\n k = v\0w \r\n\0only\r\n\0again\r\n[A]\r\nk=2\r\n"s},
        WriteCase{"a line with a NUL is matched by its text before the NUL", "[A]\nk=1\0tail\nz=0\n"s, "A", "k", "2",
                  "[A]\r\nk=2\r\nz=0\r\n"},
        WriteCase{"the same value before the NUL leaves the text alone", "[A]\nk=1\0tail\n"s, "A", "k", "1",
                  "[A]\nk=1\0tail\n"s},
        WriteCase{"a section header with a NUL takes its new key", "[A\0x]\nk=1\n"s, "A", "j", "2",
                  "[A\0x]\r\nk=1\r\nj=2\r\n"s}));

// A file with a UTF-16 byte-order mark is read and written as UTF-16, its text taken as
// UTF-8 inside the program.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    // The low byte goes first: U+0418 becomes 18 04. The braced list appends both bytes even when
    // one is zero, as the high byte of an ASCII letter is.
    for (char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

// Counterpart of Utf16Le with the bytes swapped: U+0418 becomes 04 18. The shared signature lets
// one loop run over both functions.
std::string Utf16Be(std::u16string_view text) {
    std::string bytes = "\xFE\xFF";
    for (char16_t unit : text) bytes += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    return bytes;
}

TEST(ProfileUtf16, ReadsAndWritesTheFileInItsOwnEncoding) {
    for (auto encode : {Utf16Le, Utf16Be}) {
        const std::string file = encode(
            u"; mine\r\n[GENERAL]\r\nsLocation=\u0418\u0433\u0440\u044b\\a.exe\r\n"
            u"[\u0421\u0432\u043e\u0435]\r\nk = v\r\n");
        EXPECT_EQ(ProfileRead(file, "GENERAL", "sLocation", "d"), "\u0418\u0433\u0440\u044b\\a.exe");
        EXPECT_EQ(ProfileRead(file, "\u0421\u0432\u043e\u0435", "k", "d"), "v");
        // The new section lands at the end and "k = v" is rewritten as "k=v", while the Cyrillic
        // names survive the way through UTF-8 and back in the file's own byte order.
        EXPECT_EQ(ProfileWrite(file, "PARAMETRES", "bNoSC", "1"),
                  encode(u"; mine\r\n[GENERAL]\r\nsLocation=\u0418\u0433\u0440\u044b\\a.exe\r\n"
                         u"[\u0421\u0432\u043e\u0435]\r\nk=v\r\n[PARAMETRES]\r\nbNoSC=1\r\n"));
        EXPECT_EQ(ProfileWrite(file, "GENERAL", "sLocation", "\u0418\u0433\u0440\u044b\\a.exe"), file);
    }
}

TEST(ProfileUtf16, KeepsWhatIsNoText) {
    // A lone surrogate, a character beyond the first plane, a NUL, and an odd last byte
    // (which Windows reads as a character of its own).
    const std::string file = Utf16Le(u"[A]\r\nk=1\r\nl=\xD800\r\nm=\U0001F600\r\nn=a\0b\r\n"s) + "x";
    // This character takes two UTF-16 units and must come back as one four-byte UTF-8 sequence,
    // not as two encoded halves.
    EXPECT_EQ(ProfileRead(file, "A", "m", "d"), "\U0001F600");
    // The odd byte x widens to the unit 0078, forms a last line without = and gains a line end
    // like the others. The lone surrogate and the NUL come back unit for unit.
    EXPECT_EQ(ProfileWrite(file, "A", "k", "2"),
              Utf16Le(u"[A]\r\nk=2\r\nl=\xD800\r\nm=\U0001F600\r\nn=a\0b\r\nx\r\n"s));
    // A value that is no UTF-8 is written as U+FFFD.
    EXPECT_EQ(ProfileWrite(Utf16Le(u""), "A", "k", "caf\xE9"), Utf16Le(u"[A]\r\nk=caf\uFFFD\r\n"));
    // Only the mark makes a file UTF-16: without it, the bytes are the text.
    EXPECT_EQ(ProfileRead("[\0A\0]\0"s, "A", "k", "d"), "d");
}

TEST(ProfileWrite, WhatIsWrittenReadsBack) {
    std::string file;
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"sLocation", "Game\\dunmark_x1\\dunmark_x1.exe"}, {"bNoStartup", "1"}, {"bNoMusic", "0"}};
    // Each write starts from the text the previous one returned. All of them precede the first
    // read, so a later write that damaged an earlier key would show.
    for (const auto& [key, value] : keys) file = ProfileWrite(file, "S", key, value);
    // "?" is none of the stored values, so a key that was not found cannot pass.
    for (const auto& [key, value] : keys) EXPECT_EQ(ProfileRead(file, "S", key, "?"), value) << key;
}

}  // namespace
