#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ascii.h"
#include "core/paths.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/switches.h"
#include "core/windows_command_line.h"

namespace {

// The files that exist, as the launcher's working directory sees them.
bool SomeFiles(const std::string& path) {
    for (const char* file : {"C:\\Program Files\\g.exe", "C:\\Games\tX\\g.exe", "Game Files\\the game.exe",
                             "Game\\x.exe", "C:\\Program Files\\tool.exe", "C:\\Games\\g.exe"}) {
        if (path == file) return true;
    }
    return false;
}

// Every set of switches, as the game's C runtime splits its command line: each switch that
// is on arrives as one argument of its own, in table order, and nothing else does. A name
// with a blank or a quote in it, a switch left out or put out of order fails here.
TEST(ParamNames, EverySwitchThatIsOnReachesTheGameAsOneArgumentInTableOrder) {
    const std::string game = "C:\\Program Files\\g.exe";
    for (unsigned set = 0; set < (1u << ParamCount); ++set) {
        TParams params{};
        std::vector<std::string> expected;
        for (int index = 0; index < ParamCount; ++index) {
            if ((set >> index) & 1u) {
                params[index] = 1;
                expected.push_back(ParamNames[index]);
            }
        }
        const std::string commandLine = BuildCommandLine(game, params, SomeFiles);
        const ProgramPart program = FindProgram(commandLine, SomeFiles);
        ASSERT_EQ(program.path, game) << commandLine;
        ASSERT_EQ(SplitWindowsArguments(commandLine.substr(program.length)), expected) << commandLine;
    }
}

// A settings file whose keys match without regard to ASCII letter case, as the profile
// functions of Windows and the Linux build's reader match them.
class CaseBlindProfile : public Profile {
public:
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override {
        auto it = values_.find(Name(section, key));
        return it == values_.end() ? defaultValue : it->second;
    }
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        values_[Name(section, key)] = value;
    }
    void WriteStrings(const std::vector<ProfileEntry>& entries) override {
        for (const ProfileEntry& entry : entries) WriteString(entry.section, entry.key, entry.value);
    }
    std::size_t KeyCount() const { return values_.size(); }

private:
    static std::string Name(const std::string& section, const std::string& key) {
        return AsciiLowered(section) + "\n" + AsciiLowered(key);
    }
    std::map<std::string, std::string> values_;
};

// Each switch alone is saved under a key of its own and read back as the only one on. Two
// names that differ only in letter case would share a key, and one switch would carry the
// other's flag.
TEST(ParamNames, EverySwitchRoundTripsThroughTheSettingsFileAlone) {
    for (int index = 0; index < ParamCount; ++index) {
        Settings saved;
        saved.Params[index] = 1;
        CaseBlindProfile profile;
        SaveSettings(profile, saved);
        EXPECT_EQ(profile.KeyCount(), 1u + ParamCount) << "the location and one key per switch";
        EXPECT_EQ(profile.ReadString(ParamsSection, ParamKey(index), ""), "1") << ParamNames[index];
        EXPECT_EQ(LoadSettings(profile).Params, saved.Params) << ParamNames[index];
    }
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
