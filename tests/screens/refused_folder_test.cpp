// A launcher installed where it may not write (under Program Files, on a read-only disk):
// its settings go to the player's own copy, which is read first from then on, and the
// file beside it stays as it was.

#include <optional>
#include <string>

#include "core/settings.h"
#include "fixture.h"

namespace {

using namespace screens;

// The place under the player's VirtualStore follows the program's own path without the drive:
// C:\Launcher\zembra.ini gives VirtualStore\Launcher\zembra.ini.
constexpr const char* CopyPath = "C:\\Users\\Player\\AppData\\Local\\VirtualStore\\Launcher\\zembra.ini";
// A comment line and a [VIDEO] section that no switch belongs to show whether a save keeps what it
// does not own. bNoSound=1 is a switch the tests never click, so where it turns up tells which
// file was read.
const std::string PlayersFile = "; the player's own\r\n[VIDEO]\r\nwidth=800\r\n[PARAMETRES]\r\nbNoSound=1\r\n";

void ExpectNoErrorBox() {
    // ADD_FAILURE does not end the test, so every box is reported with its text and the checks
    // after the call still run.
    for (const auto& box : headless::ErrorBoxes()) ADD_FAILURE() << "error box: " << box.text;
}

std::optional<std::string> InCopy(const std::string& section, const std::string& key) {
    // Gives nullopt when the copy has no such key, which the tests tell apart from a saved "0".
    return headless::ProfileValue(CopyPath, section, key);
}

class SettingsTest : public LauncherTest {
protected:
    // Turns on the first switch (NoStartup) on the options screen and goes back with OK.
    void ChangeASwitch() {
        OpenOptions();
        Click(Row(1));
        Click(OkButton);
    }
};

class RefusedFolder : public SettingsTest {
protected:
    // The refusal is set on the folder and holds for the file inside it; the place for the copy
    // stays open.
    void Arrange() override { headless::RefusePlace("C:\\Launcher"); }
};

TEST_F(RefusedFolder, AFirstRunKeepsAllTheSettingsInThePlayersCopy) {
    ChangeASwitch();
    headless::PressAndRelease(vkEscape);
    ShutDown();

    ExpectNoErrorBox();
    // nullopt means there is no file at all; an empty one left behind would fail here.
    EXPECT_EQ(headless::FileBytes(IniPath), std::nullopt);
    // Neither the location nor bNoSC was touched on the options screen. With no file to start
    // from, the save has to write the full set and not just the switch that changed.
    EXPECT_EQ(InCopy("GENERAL", "sLocation"), std::optional<std::string>(GameLocation));
    EXPECT_EQ(InCopy("PARAMETRES", "bNoStartup"), std::optional<std::string>("1"));
    EXPECT_EQ(InCopy("PARAMETRES", "bNoSC"), std::optional<std::string>("0"));
}

class RefusedFolderWithAFile : public RefusedFolder {
protected:
    void Arrange() override {
        // The file is laid down before the folder is refused: it is there to be read, but a save
        // cannot replace it.
        headless::SetFileBytes(IniPath, PlayersFile);
        RefusedFolder::Arrange();
    }
};

TEST_F(RefusedFolderWithAFile, AChangeLeavesTheFileAsItWasAndTheCopyKeepsItsOtherSections) {
    ChangeASwitch();
    ShutDown();

    ExpectNoErrorBox();
    EXPECT_EQ(headless::FileBytes(IniPath), std::optional<std::string>(PlayersFile));
    const std::optional<std::string> copy = headless::FileBytes(CopyPath);
    // Stops the test when there is no copy, since the next check dereferences it.
    ASSERT_TRUE(copy);
    // rfind from position 0 can only match at the very start, so this is a "begins with" check:
    // the comment and [VIDEO] must come first, in their old order.
    EXPECT_EQ(copy->rfind("; the player's own\r\n[VIDEO]\r\nwidth=800\r\n", 0), 0u) << *copy;
    // Carried over from the file beside the program; only bNoStartup was clicked.
    EXPECT_EQ(InCopy("PARAMETRES", "bNoSound"), std::optional<std::string>("1"));
    EXPECT_EQ(InCopy("PARAMETRES", "bNoStartup"), std::optional<std::string>("1"));
}

// Nothing to keep: no copy is made, and no box comes.
class RefusedFolderWithTheSettingsAsSaved : public RefusedFolder {
protected:
    void Arrange() override {
        std::string file = "[GENERAL]\r\nsLocation=" + std::string(GameLocation) + "\r\n[PARAMETRES]\r\n";
        // Each switch is spelled out as 0, so the save at shutdown finds no value that differs
        // from the file.
        for (int index = 0; index < ParamCount; ++index) file += ParamKey(index) + "=0\r\n";
        headless::SetFileBytes(IniPath, file);
        RefusedFolder::Arrange();
    }
};

TEST_F(RefusedFolderWithTheSettingsAsSaved, ASaveThatChangesNothingWritesNothing) {
    const std::optional<std::string> before = headless::FileBytes(IniPath);
    ShutDown();
    ExpectNoErrorBox();
    EXPECT_EQ(headless::FileBytes(IniPath), before);
    EXPECT_EQ(headless::FileBytes(CopyPath), std::nullopt);
}

// Made by an earlier run: it holds the settings, and the file beside the program is not
// read.
class CopyFromAnEarlierRun : public RefusedFolderWithAFile {
protected:
    void Arrange() override {
        RefusedFolderWithAFile::Arrange();
        // The two files disagree on purpose: this one has a location and bMFill=1, the other has
        // no location and bNoSound=1. The command line then shows which of them was read.
        headless::SetFileBytes(CopyPath, "[GENERAL]\r\nsLocation=Other\\game.exe\r\n[PARAMETRES]\r\nbMFill=1\r\n");
    }
};

TEST_F(CopyFromAnEarlierRun, GivesTheGamesCommandLineAndTakesTheNextSave) {
    Tick(LaunchTick);
    auto started = Started(1);
    ASSERT_EQ(started.size(), 1u);
    // The location, then each switch that is on, without its leading "b". Had the file beside the
    // program been read or merged in, NoSound would appear here.
    EXPECT_EQ(started[0].commandLine, "Other\\game.exe MFill");
    headless::EndGame();
    // The launcher's answer to the game's end waits as posted work, which has to run before the
    // shutdown and its save.
    ASSERT_TRUE(headless::RunPostedWork());
    ShutDown();

    ExpectNoErrorBox();
    EXPECT_EQ(headless::FileBytes(IniPath), std::optional<std::string>(PlayersFile));
    EXPECT_EQ(InCopy("PARAMETRES", "bMFill"), std::optional<std::string>("1"));
    // The copy came without this key, so the save filled it in as 0.
    EXPECT_EQ(InCopy("PARAMETRES", "bNoSound"), std::optional<std::string>("0")) << "the copy's, not the file's";
}

// Also where the folder itself would take the file: the copy is the settings now.
class CopyBesideAWritableFile : public SettingsTest {
protected:
    // No place is refused here, unlike in the fixtures above, so an untouched file can only come
    // from the choice of the copy.
    void Arrange() override {
        headless::SetFileBytes(IniPath, PlayersFile);
        headless::SetFileBytes(CopyPath, "[PARAMETRES]\r\nbNoMusic=1\r\n");
    }
};

TEST_F(CopyBesideAWritableFile, IsReadAndWrittenInstead) {
    ChangeASwitch();
    ShutDown();
    EXPECT_EQ(headless::FileBytes(IniPath), std::optional<std::string>(PlayersFile));
    EXPECT_EQ(InCopy("PARAMETRES", "bNoMusic"), std::optional<std::string>("1"));
    EXPECT_EQ(InCopy("PARAMETRES", "bNoStartup"), std::optional<std::string>("1"));
}

// arrange is a plain function pointer, so the lambdas given for it cannot capture anything. box is
// the whole expected text, compared exactly.
struct BothRefuseCase {
    const char* name;
    void (*arrange)();
    const char* box;
};
// GoogleTest finds this by argument lookup and shows the case's name in a failure instead of its
// raw bytes.
void PrintTo(const BothRefuseCase& c, std::ostream* out) { *out << c.name; }

class WhenTheCopyIsRefusedToo : public SettingsTest, public ::testing::WithParamInterface<BothRefuseCase> {
protected:
    void Arrange() override { GetParam().arrange(); }
};

// One box, naming every place that refused; nothing is written anywhere.
TEST_P(WhenTheCopyIsRefusedToo, OneBoxNamesThePlacesTried) {
    ChangeASwitch();
    ShutDown();
    // Must be fatal: the next line indexes the first box.
    ASSERT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_EQ(headless::ErrorBoxes()[0].text, GetParam().box);
    EXPECT_EQ(headless::FileBytes(IniPath), std::nullopt);
    EXPECT_EQ(InCopy("PARAMETRES", "bNoStartup"), std::nullopt);
}

// Test names may not hold the spaces and apostrophes of the case names, so the suite numbers its
// cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhenTheCopyIsRefusedToo,
    testing::Values(BothRefuseCase{"the player's folder refuses too",
                                   [] {
                                       headless::RefusePlace("C:\\Launcher");
                                       // Refusing a folder further up is enough: the copy's path
                                       // lies below it.
                                       headless::RefusePlace("C:\\Users\\Player\\AppData");
                                   },
                                   "Unable to write to C:\\Launcher\\zembra.ini or to "
                                   "C:\\Users\\Player\\AppData\\Local\\VirtualStore\\Launcher\\zembra.ini."},
                    BothRefuseCase{"the system keeps no copies",
                                   [] {
                                       // Only one place is left to try, so the expected text has
                                       // no "or to" part.
                                       headless::RefusePlace("C:\\Launcher");
                                       headless::SetUserCopyRoot("");
                                   },
                                   "Unable to write to C:\\Launcher\\zembra.ini."}),
    [](const testing::TestParamInfo<BothRefuseCase>& info) { return std::to_string(info.index); });

}  // namespace
