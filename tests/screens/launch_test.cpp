// The countdown on the splash screen and the start of the game.

#include <string>

#include "fixture.h"

namespace {

using namespace screens;

// The strip grows 6 pixels a tick, so its full 462 pixels are 77 such steps. The loop stops one
// tick short of the launch.
TEST_F(LauncherTest, CountdownFillsTheStripThenStartsTheGameOnce) {
    EXPECT_EQ(frmMain->imgProgress->Width(), 0);
    for (int tick = 1; tick < LaunchTick; ++tick) {
        Tick();
        ASSERT_EQ(frmMain->imgProgress->Width(), 6 * tick) << "tick " << tick;
    }
    EXPECT_TRUE(Started().empty()) << "started before the strip was full";

    Tick();
    EXPECT_EQ(frmMain->imgProgress->Width(), 462);
    // Asking for one process allows up to 5 seconds for it to appear; the bare Started() above
    // asks for none.
    auto started = Started(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, GameLocation);
    EXPECT_EQ(started[0].workingDirectory, std::optional<std::string>(GameFolder));
    // The same timer goes on after the launch, slowed from 50 ms to 500 ms.
    EXPECT_EQ(frmMain->tmrProgress->Interval(), 500u);
    EXPECT_TRUE(frmMain->tmrProgress->Enabled());

    // The launcher stays behind the running game.
    Tick(200);
    // The ticks above are 10 seconds of clock time. Asking for a second process leaves a wrong
    // extra start 200 ms to show up before the count is checked.
    EXPECT_EQ(Started(2, 200).size(), 1u);
    EXPECT_EQ(frmMain->imgProgress->Width(), 462);
    EXPECT_TRUE(frmMain->tmrProgress->Enabled());
    EXPECT_TRUE(headless::IsShown(frmMain));
    EXPECT_FALSE(headless::QuitRequested());
}

struct StoredSettingsCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stored;  // key=value, flags in [PARAMETRES]
    std::string location;                                     // stored in [GENERAL] unless empty
    std::string commandLine;
    // Empty when the location names no folder.
    std::optional<std::string> workingDirectory;
    std::vector<std::string> files = {};  // that exist
};
void PrintTo(const StoredSettingsCase& c, std::ostream* out) { *out << c.name; }

class StoredSettingsLaunch : public LauncherTest, public ::testing::WithParamInterface<StoredSettingsCase> {
protected:
    // An empty location is not stored at all, so that case runs with the launcher's default path.
    void Arrange() override {
        for (const auto& [key, value] : GetParam().stored) Store("PARAMETRES", key, value);
        if (!GetParam().location.empty()) Store("GENERAL", "sLocation", GetParam().location);
        for (const std::string& file : GetParam().files) headless::AddFile(file);
    }
};

TEST_P(StoredSettingsLaunch, ReachTheCommandLine) {
    Tick(LaunchTick);
    auto started = Started(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, GetParam().commandLine);
    EXPECT_EQ(started[0].workingDirectory, GetParam().workingDirectory);
}

const std::string Game = GameLocation;

// Flags reach the command line in table order, not stored order, and count by number: "7", "$1"
// and "-1" switch one on, "yes" does not. So the first case, stored from bNoSC back to bNoStartup,
// gives "NoStartup MFill NoSC". A location that is itself an existing file is quoted for its
// blank; where only its first part is a file, the rest stays behind it as arguments, without
// quotes. The folder of that file becomes the working directory.
INSTANTIATE_TEST_SUITE_P(
    Launch, StoredSettingsLaunch,
    ::testing::Values(StoredSettingsCase{"StoredOutOfOrder",
                                         {{"bNoSC", "1"}, {"bMFill", "$1"}, {"bNoMusic", "yes"}, {"bNoStartup", "7"}},
                                         "",
                                         Game + " NoStartup MFill NoSC",
                                         GameFolder},
                      StoredSettingsCase{
                          "AllNine",
                          {{"bNoStartup", "1"},
                           {"bNoMusic", "1"},
                           {"bNoTerrainSound", "1"},
                           {"bNoSound", "1"},
                           {"bNormalMouse", "1"},
                           {"bAutoMpSave", "1"},
                           {"bMFill", "1"},
                           {"bMSync", "1"},
                           {"bNoSC", "1"}},
                          "",
                          Game + " NoStartup NoMusic NoTerrainSound NoSound NormalMouse AutoMpSave MFill MSync NoSC",
                          GameFolder},
                      StoredSettingsCase{"LocationWithABlank",
                                         {{"bNoSound", "-1"}},
                                         "C:\\Program Files\\Varnholt\\g.exe",
                                         "\"C:\\Program Files\\Varnholt\\g.exe\" NoSound",
                                         "C:\\Program Files\\Varnholt",
                                         {"C:\\Program Files\\Varnholt\\g.exe"}},
                      StoredSettingsCase{"LocationWithArguments",
                                         {{"bNoSound", "1"}},
                                         "Game Files\\the game.exe -window",
                                         "Game Files\\the game.exe -window NoSound",
                                         "Game Files",
                                         {"Game Files\\the game.exe"}},
                      StoredSettingsCase{"LocationWithoutFolder", {}, "g.exe", "g.exe", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, EnterReleasedLaunchesAtTheNextTick) {
    Tick(10);
    headless::KeyDown(vkReturn);
    Tick();
    // Ten ticks and this one make 11, at 6 pixels each.
    EXPECT_EQ(frmMain->imgProgress->Width(), 66) << "a held Enter does not skip";
    headless::KeyUp(vkReturn);
    // The release only arms the skip; the launch waits for the next tick, which fills the strip at
    // once.
    EXPECT_TRUE(Started().empty());

    Tick();
    EXPECT_EQ(frmMain->imgProgress->Width(), 462);
    auto started = Started(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, GameLocation);
    EXPECT_EQ(frmMain->tmrProgress->Interval(), 500u);
}

// Both keys are pending at the same tick: Enter's release has asked for the skip while Space is
// held, and Space wins.
TEST_F(LauncherTest, SpaceAfterEnterOpensOptionsInsteadOfLaunching) {
    Tick(10);
    headless::PressAndRelease(vkReturn);
    HoldSpace();
    Tick();
    EXPECT_TRUE(headless::IsShown(frmAdditional));
    EXPECT_FALSE(headless::IsShown(frmMain));
    ReleaseSpace();

    // The skip is gone: back on the splash the countdown starts over.
    Click(OkButton);
    Tick();
    EXPECT_EQ(frmMain->imgProgress->Width(), 6);
    // With the tick above this makes one less than a full countdown, so a start here would mean
    // that the skip or the old progress had survived. The single tick after it completes the
    // count.
    Tick(LaunchTick - 2);
    EXPECT_TRUE(Started(1, 100).empty());
    Tick();
    EXPECT_EQ(Started(1).size(), 1u);
}

// The parameter is the tick, counted from 1, that first finds Space held.
class SpaceAtTick : public LauncherTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpaceAtTick, OpensOptionsAndTheCountdownRestartsAfterwards) {
    Tick(GetParam() - 1);
    HoldSpace();
    Tick();
    EXPECT_TRUE(headless::IsShown(frmAdditional));
    EXPECT_FALSE(headless::IsShown(frmMain));
    EXPECT_EQ(headless::ActiveForm(), frmAdditional);
    EXPECT_FALSE(frmMain->tmrProgress->Enabled());

    // Ten seconds, well past a whole countdown, to show that the stopped timer launches nothing
    // behind the options screen.
    Tick(200);
    EXPECT_TRUE(Started(1, 100).empty());
    EXPECT_TRUE(headless::IsShown(frmAdditional));

    // Space must be up before the splash returns, or its next tick would open the options again.
    ReleaseSpace();
    Click(OkButton);
    EXPECT_TRUE(headless::IsShown(frmMain));
    EXPECT_TRUE(frmMain->tmrProgress->Enabled());
    Tick();
    EXPECT_EQ(frmMain->imgProgress->Width(), 6);
}

// The first tick has no progress behind it, and the last is the one that would launch the game:
// Space takes precedence even there.
INSTANTIATE_TEST_SUITE_P(Launch, SpaceAtTick, ::testing::Values(1, 5, LaunchTick));

}  // namespace
