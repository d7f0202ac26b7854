#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/paths.h"

namespace {

// Windows's: "/" separates as "\\" does.
PathSyntax Slashes() {
    PathSyntax syntax;
    syntax.slashSeparates = true;
    return syntax;
}

// Linux's: "/" separates too, and ":" is a name's own unless it is a drive's.
PathSyntax SlashesAndColonsInNames() {
    PathSyntax syntax = Slashes();
    syntax.colonsInNames = true;
    return syntax;
}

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

TEST(DirectoryPart, SingleByteCodePageTakesTheSameBytesAsSeparators) {
    EXPECT_EQ(DirectoryPart("dir\\\x95\x5C\\x.exe"), "dir\\\x95\x5C\\");
    EXPECT_EQ(DirectoryPart("x\x95:\\y"), "x\x95:\\");
    EXPECT_EQ(DirectoryPart("\x95\x95\x95\x5C"), "\x95\x95\x95");
}

TEST(DirectoryPart, SlashSeparatesWhereTheSystemSaysSo) {
    const DirectoryCase cases[] = {
        {"/home/player/Games/Far Away/game.exe", "/home/player/Games/Far Away"},
        {"Game/x/x.exe", "Game/x"},
        {"/game.exe", "/"},
        {"/", "/"},
        {"Game\\x/y.exe", "Game\\x"},
        {"Game/x\\y.exe", "Game/x"},
        {"a//b", "a//"},
        {"a\\/b", "a\\/"},
        {"//server/share/x.exe", "//server/share"},
        {"C:/x.exe", "C:/"},
        {"x.exe", ""},
    };
    for (const DirectoryCase& c : cases) {
        EXPECT_EQ(DirectoryPart(c.path, Slashes()), c.expected) << "path \"" << c.path << "\"";
    }
    // Where "/" is no separator, it is an ordinary character.
    EXPECT_EQ(DirectoryPart("/home/p/x.exe"), "");
    EXPECT_EQ(DirectoryPart("Game\\x/y.exe"), "Game");
}

// Where a name may hold ":" (Linux), only a drive's colon, the second character after a
// letter, ends the folder part.
TEST(DirectoryPart, ColonsInNamesSeparateOnlyAsADrive) {
    const DirectoryCase cases[] = {
        {"Game\\x\\Varnholt:Gold.exe", "Game\\x"},
        {"Game/x/Varnholt:Gold.exe", "Game/x"},
        {"/home/p/a:b/zembra.exe", "/home/p/a:b"},
        {"\\home\\p\\a:b\\zembra.exe", "\\home\\p\\a:b"},
        {"a:b:c", "a:"},
        {"Varnholt:Gold.exe", ""},
        {"1:x.exe", ""},
        {":x.exe", ""},
        {"C:\\x.exe", "C:\\"},
        {"c:x.exe", "c:"},
        {"C:/x.exe", "C:/"},
    };
    for (const DirectoryCase& c : cases) {
        EXPECT_EQ(DirectoryPart(c.path, SlashesAndColonsInNames()), c.expected) << "path \"" << c.path << "\"";
    }
}

// The files that exist, as the launcher's working directory sees them.
bool SomeFiles(const std::string& path) {
    for (const char* file : {"C:\\Program Files\\g.exe", "Game Files\\the game.exe", "Game\\x.exe", "Game\\tool.exe",
                             "D:\\Program.exe", "D:\\Program Files\\g.exe", "/home/p/Far Away/g.exe"}) {
        if (path == file) return true;
    }
    return false;
}

TEST(FindProgram, ReadsTheCommandLineAsWindowsDoes) {
    struct Case {
        std::string commandLine;
        std::string path;
        std::size_t length;
    } cases[] = {
        {"\"C:\\Program Files\\g.exe\" NoSound", "C:\\Program Files\\g.exe", 24},
        {"\"unclosed quote", "unclosed quote", 15},
        {"C:\\Program Files\\g.exe -window NoSound", "C:\\Program Files\\g.exe", 22},
        {"Game Files\\the game.exe -window", "Game Files\\the game.exe", 23},
        {"Game\\x.exe -window", "Game\\x.exe", 10},
        {"Game\\tool -window", "Game\\tool", 9},
        // The shortest run that names a file wins, as on Windows.
        {"D:\\Program Files\\g.exe -window", "D:\\Program", 10},
        // Nothing names a file: the first word.
        {"C:\\Missing Folder\\g.exe -window", "C:\\Missing", 10},
        {"game.exe", "game.exe", 8},
        {" NoStartup", "", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        ProgramPart part = FindProgram(c.commandLine, SomeFiles);
        EXPECT_EQ(part.path, c.path) << "command line \"" << c.commandLine << "\"";
        EXPECT_EQ(part.length, c.length) << "command line \"" << c.commandLine << "\"";
    }
}

TEST(GameWorkingDirectory, IsTheFolderOfTheProgramStartedOrNothing) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Game\\dunmark_x1\\dunmark_x1.exe", "Game\\dunmark_x1"},
        {"Game\\dunmark_x1\\dunmark_x1.exe NoStartup MFill", "Game\\dunmark_x1"},
        {"\"C:\\Program Files\\g.exe\" NoSound", "C:\\Program Files"},
        {"\"D:\\Program Files\\g.exe\"", "D:\\Program Files"},
        // A location with the game's own arguments: the folder of the file it starts.
        {"C:\\Program Files\\g.exe -window NoSound", "C:\\Program Files"},
        {"Game Files\\the game.exe -window", "Game Files"},
        {"Game\\x.exe -window -save C:\\saves", "Game"},
        {"Game\\tool -window", "Game"},
        {"D:\\Program Files\\g.exe -window", "D:\\"},
        {"C:\\g.exe", "C:\\"},
        {"C:g.exe", "C:"},
        // No folder: the game starts where the launcher runs.
        {"game.exe", std::nullopt},
        {"\"game.exe\"", std::nullopt},
        {"game.exe -window C:\\saves", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [commandLine, expected] : cases) {
        EXPECT_EQ(GameWorkingDirectory(commandLine, SomeFiles), expected) << "command line \"" << commandLine << "\"";
    }
    EXPECT_EQ(GameWorkingDirectory("\"/home/p/Far Away/g.exe\" NoSound", SomeFiles, Slashes()), "/home/p/Far Away");
    EXPECT_EQ(GameWorkingDirectory("Game\\x\\Varnholt:Gold.exe NoSound", SomeFiles, SlashesAndColonsInNames()),
              "Game\\x");
    // Windows takes "/" as a separator too (a Location written with "/" would otherwise
    // start the game in the launcher's folder).
    const std::pair<std::string, std::string> slashCases[] = {
        {"Game/dunmark_x1/dunmark_x1.exe NoStartup", "Game/dunmark_x1"},
        {"C:/Games\\Far/g.exe", "C:/Games\\Far"},
        {"C:/g.exe", "C:/"},
    };
    for (const auto& [commandLine, expected] : slashCases) {
        EXPECT_EQ(GameWorkingDirectory(commandLine, SomeFiles, Slashes()), expected)
            << "command line \"" << commandLine << "\"";
    }
}

}  // namespace
