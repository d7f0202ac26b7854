#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>

#include "core/switches.h"

namespace {

TEST(ParamNames, AreTheNineSwitchesInTableOrder) {
    const char* expected[] = {"NoStartup",  "NoMusic", "NoTerrainSound", "NoSound", "NormalMouse",
                              "AutoMpSave", "MFill",   "MSync",          "NoSC"};
    ASSERT_EQ(ParamNames.size(), std::size(expected));
    for (std::size_t i = 0; i < ParamNames.size(); ++i) EXPECT_STREQ(ParamNames[i], expected[i]) << "index " << i;
}

struct FlagCase {
    std::string text;
    bool on;
};

TEST(FlagFromText, OnExactlyForNonZeroIntegers) {
    const FlagCase cases[] = {
        // Decimal
        {"7", true},
        {"-1", true},
        {"+1", true},
        {"  1", true},
        {"-2147483648", true},
        {"2147483647", true},
        {"0", false},
        {"00", false},
        {"-0", false},
        {"2147483648", false},
        {"-2147483649", false},
        {"99999999999999999999", false},
        // Hexadecimal, every prefix; the digits are the 32 bits
        {"0x1", true},
        {"0X1f", true},
        {"$1", true},
        {"x1", true},
        {"X1", true},
        {"$FFFFFFFF", true},
        {"$fFfFfFfF", true},
        {"$000000001", true},
        {"0X00000000F", true},
        {"  $A", true},
        {"$0", false},
        {"0x00000000000", false},
        {"$100000000", false},
        // Not integers
        {"", false},
        {" ", false},
        {"0x", false},
        {"$", false},
        {"x", false},
        {"-", false},
        {"+", false},
        {"-$1", false},
        {"-0x1", false},
        {"+$1", false},
        {"+-1", false},
        {"1 ", false},
        {"\t1", false},
        {"$ 1", false},
        {"$1G", false},
        {"1x", false},
        {"00x1", false},
        {"1.0", false},
        {"yes", false},
        {"true", false},
    };
    for (const FlagCase& c : cases) EXPECT_EQ(FlagFromText(c.text), c.on) << "text \"" << c.text << "\"";
}

TEST(ParseInteger, ReturnsTheValue) {
    const std::pair<std::string, std::optional<std::int32_t>> cases[] = {
        {"7", 7},
        {"  -12", -12},
        {"+0", 0},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"$FFFFFFFF", -1},
        {"0x80000000", INT32_MIN},
        {"X7fffffff", INT32_MAX},
        {"0X00000000F", 15},
        {"$000000001", 1},
        {"x10", 16},
        {"1 ", std::nullopt},
        {"$100000000", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseInteger(text), expected) << "text \"" << text << "\"";
}

TParams On(std::initializer_list<int> indices) {
    TParams params{};
    for (int index : indices) params[index] = 1;
    return params;
}

struct CommandLineCase {
    std::string location;
    TParams params;
    std::string expected;
};

// The files that exist, as the launcher's working directory sees them.
bool SomeFiles(const std::string& path) {
    for (const char* file : {"C:\\Program Files\\g.exe", "C:\\Games\tX\\g.exe", "Game Files\\the game.exe",
                             "Game\\x.exe", "C:\\Program Files\\tool.exe", "C:\\Games\\g.exe"}) {
        if (path == file) return true;
    }
    return false;
}

TEST(BuildCommandLine, LocationThenTheSwitchesThatAreOn) {
    const std::string game = "Game\\dunmark_x1\\dunmark_x1.exe";
    const CommandLineCase cases[] = {
        {game, On({}), game},
        {game, On({0, 6}), game + " NoStartup MFill"},
        {game, On({8, 0}), game + " NoStartup NoSC"},
        {game, On({0, 1, 2, 3, 4, 5, 6, 7, 8}),
         game + " NoStartup NoMusic NoTerrainSound NoSound NormalMouse AutoMpSave MFill MSync NoSC"},
        {"", On({0}), " NoStartup"},
        {"", On({}), ""},
        // A blank in the path of an existing file would let Windows try a prefix of it.
        {"C:\\Program Files\\g.exe", On({3}), "\"C:\\Program Files\\g.exe\" NoSound"},
        {"C:\\Games\tX\\g.exe", On({}), "\"C:\\Games\tX\\g.exe\""},
        {"Game Files\\the game.exe", On({}), "\"Game Files\\the game.exe\""},
        // Windows adds ".exe" to a name without an extension.
        {"C:\\Program Files\\tool", On({}), "\"C:\\Program Files\\tool\""},
        {"\"C:\\Program Files\\g.exe\"", On({3}), "\"C:\\Program Files\\g.exe\" NoSound"},
        {"C:\\Games\\g.exe", On({7}), "C:\\Games\\g.exe MSync"},
        // A location that names no file as a whole carries the game's own arguments, or is
        // wrong: either way it goes as written.
        {"Game\\x.exe -window", On({3}), "Game\\x.exe -window NoSound"},
        {"Game Files\\the game.exe -window", On({}), "Game Files\\the game.exe -window"},
        {"C:\\Program Files\\g.exe -window", On({3}), "C:\\Program Files\\g.exe -window NoSound"},
        {"C:\\Missing Folder\\g.exe", On({}), "C:\\Missing Folder\\g.exe"},
    };
    for (const CommandLineCase& c : cases) {
        EXPECT_EQ(BuildCommandLine(c.location, c.params, SomeFiles), c.expected) << "location \"" << c.location << "\"";
    }
}

}  // namespace
