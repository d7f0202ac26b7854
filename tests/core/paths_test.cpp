#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/paths.h"

namespace {

// Lead bytes of a double-byte code page (Shift-JIS ranges); 0x95 0x5C is one character
// whose second byte is the backslash code.
bool DoubleByteLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

struct DirectoryCase {
    std::string path;
    std::string expected;
};

TEST(DirectoryPart, WithoutDoubleByteCharacters) {
    const DirectoryCase cases[] = {
        {"Game\\dunmark_x1\\dunmark_x1.exe", "Game\\dunmark_x1"},
        {"C:\\name.exe", "C:\\"},
        {"\\name.exe", "\\"},
        {"C:name.exe", "C:"},
        {"name.exe", ""},
        {"", ""},
        {"\\", "\\"},
        {":", ":"},
        {"C:", "C:"},
        {"C:\\", "C:\\"},
        {"C:\\dir\\", "C:\\dir"},
        {"a\\\\b", "a\\\\"},  // a backslash after a backslash stays
        {"\\\\server\\share\\x.exe", "\\\\server\\share"},
        {"a:b\\", "a:b"},
        {"a:b", "a:"},
        {"a\\b:c", "a\\b:"},
        {"dir\\x.exe", "dir"},
    };
    for (const DirectoryCase& c : cases) EXPECT_EQ(DirectoryPart(c.path), c.expected) << "path \"" << c.path << "\"";
}

TEST(DirectoryPart, SeparatorBytesInsideDoubleByteCharactersAreOrdinary) {
    const DirectoryCase cases[] = {
        // The character's 0x5C is not the last separator.
        {"dir\\\x95\x5C", "dir"},
        {"C:\\\x95\x5C", "C:\\"},
        {"\x95\x5C", ""},
        {"\x95:", ""},
        // Nor does it keep the backslash after it, as a real backslash or colon would.
        {"dir\\\x95\x5C\\x.exe", "dir\\\x95\x5C"},
        {"x\x95:\\y", "x\x95:"},
        // The second byte of a character may itself lie in the lead range.
        {"\x95\x95\x5C", "\x95\x95"},
        {"\x95\x95\x95\x5C", ""},
        // A lead byte at the very end has no second byte.
        {"dir\\\x95", "dir"},
    };
    for (const DirectoryCase& c : cases) {
        EXPECT_EQ(DirectoryPart(c.path, DoubleByteLead), c.expected) << "path \"" << c.path << "\"";
    }
}

TEST(DirectoryPart, SingleByteCodePageTakesTheSameBytesAsSeparators) {
    EXPECT_EQ(DirectoryPart("dir\\\x95\x5C\\x.exe"), "dir\\\x95\x5C\\");
    EXPECT_EQ(DirectoryPart("x\x95:\\y"), "x\x95:\\");
    EXPECT_EQ(DirectoryPart("\x95\x95\x95\x5C"), "\x95\x95\x95");
}

TEST(GameWorkingDirectory, IsTheLocationsFolderOrNothing) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Game\\dunmark_x1\\dunmark_x1.exe", "Game\\dunmark_x1"},
        {"\"C:\\Program Files\\g.exe\"", "C:\\Program Files"},
        {"C:\\Program Files\\g.exe", "C:\\Program Files"},
        {"C:\\g.exe", "C:\\"},
        {"C:g.exe", "C:"},
        // No folder: the game starts where the launcher runs.
        {"game.exe", std::nullopt},
        {"\"game.exe\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [location, expected] : cases) {
        EXPECT_EQ(GameWorkingDirectory(location), expected) << "location \"" << location << "\"";
    }
}

TEST(GameWorkingDirectory, UsesTheLeadByteTest) {
    EXPECT_EQ(GameWorkingDirectory("G\\\x95\x5C\\g.exe", DoubleByteLead), "G\\\x95\x5C");
    EXPECT_EQ(GameWorkingDirectory("\x95\x5Cg.exe", DoubleByteLead), std::nullopt);
}

}  // namespace
