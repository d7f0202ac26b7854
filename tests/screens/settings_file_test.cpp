// zembra.ini as players save it: each value is UTF-8 or in the ANSI code page by its own
// bytes (Latin-1 on the headless backend), the game gets the text, and the file keeps the
// player's bytes when the launcher saves at its end.

#include <string>

#include "fixture.h"

namespace {

using namespace screens;

const std::string Utf8Mark = "\xEF\xBB\xBF";
// "Игры\Дунмарк\Дунмарк.exe" in UTF-8
const std::string Utf8Location =
    "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\\\xD0\x94\xD1\x83\xD0\xBD\xD0\xBC\xD0\xB0\xD1\x80\xD0\xBA\\"
    "\xD0\x94\xD1\x83\xD0\xBD\xD0\xBC\xD0\xB0\xD1\x80\xD0\xBA.exe";
const std::string Utf8Folder = Utf8Location.substr(0, Utf8Location.rfind('\\'));

// The file as the launcher writes it, with the location's bytes and NoStartup on.
std::string SavedFile(const std::string& locationBytes) {
    std::string file = "[GENERAL]\r\nsLocation=" + locationBytes + "\r\n[PARAMETRES]\r\n";
    for (int index = 0; index < ParamCount; ++index) {
        file += std::string("b") + ParamNames[index] + "=" + (index == 0 ? "1" : "0") + "\r\n";
    }
    return file;
}

struct FileCase {
    const char* name;
    std::string file;
    std::string commandLine;
    std::string workingDirectory;
};
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class SettingsFileBytes : public LauncherTest, public ::testing::WithParamInterface<FileCase> {
protected:
    void Arrange() override { headless::SetFileBytes(IniPath, GetParam().file); }
};

TEST_P(SettingsFileBytes, ReachTheGameAsTextAndAreSavedUnchanged) {
    Tick(LaunchTick);
    auto started = Started(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, GetParam().commandLine);
    EXPECT_EQ(started[0].workingDirectory, std::optional<std::string>(GetParam().workingDirectory));
    ShutDown();
    EXPECT_EQ(headless::FileBytes(IniPath), std::optional<std::string>(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileBytes,
    testing::Values(FileCase{"Notepad's UTF-8", SavedFile(Utf8Location), Utf8Location + " NoStartup", Utf8Folder},
                    FileCase{"UTF-8 with its mark before the first section", Utf8Mark + SavedFile(Utf8Location),
                             Utf8Location + " NoStartup", Utf8Folder},
                    FileCase{"the ANSI code page", SavedFile("Jeux\\Caf\xE9\\g.exe"),
                             "Jeux\\Caf\xC3\xA9\\g.exe NoStartup", "Jeux\\Caf\xC3\xA9"}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::to_string(info.index); });

const std::string AnsiLocation = "Jeux\\Caf\xE9\\g.exe";

class FlagToNormalise : public LauncherTest {
protected:
    void Arrange() override {
        headless::SetFileBytes(IniPath,
                               "[GENERAL]\r\nsLocation=" + AnsiLocation + "\r\n[PARAMETRES]\r\nbNoStartup=7\r\n");
    }
};

TEST_F(FlagToNormalise, IsSavedWhileTheLocationKeepsItsBytes) {
    ShutDown();
    EXPECT_EQ(Saved("GENERAL", "sLocation"), std::optional<std::string>(AnsiLocation));
    EXPECT_EQ(Saved("PARAMETRES", "bNoStartup"), std::optional<std::string>("1"));
    EXPECT_EQ(SavedFlags(), "100000000");
}

}  // namespace
