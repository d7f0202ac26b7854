// How the launcher ends: Escape, the game's end, a game that cannot start, and the
// settings written on the way out.

#include <optional>
#include <string>

#include "fixture.h"

namespace {

using namespace screens;

// Stored loosely; saved back as "1" and "0".
class StoredFlags : public LauncherTest {
protected:
    void Arrange() override {
        Store("PARAMETRES", "bNoStartup", "7");
        Store("PARAMETRES", "bNoMusic", "yes");
        Store("PARAMETRES", "bMSync", "$1");
    }
    static constexpr const char* SavedBack = "100000010";
};

void ExpectNoErrorBox() {
    for (const auto& box : headless::ErrorBoxes()) ADD_FAILURE() << "error box: " << box.text;
}

TEST_F(LauncherTest, EscapeBeforeLaunchQuitsAndSavesTheDefaults) {
    Tick(10);
    headless::PressAndRelease(vkEscape);
    EXPECT_TRUE(headless::QuitRequested());

    ShutDown();
    headless::AdvanceMs(10000);
    EXPECT_TRUE(Started(1, 100).empty());
    EXPECT_EQ(Saved("GENERAL", "sLocation"), std::optional<std::string>(GameLocation));
    EXPECT_EQ(SavedFlags(), "000000000");
    ExpectNoErrorBox();
}

TEST_F(StoredFlags, EscapeAfterLaunchQuitsWhileTheGameKeepsRunning) {
    Tick(LaunchTick);
    ASSERT_EQ(Started(1).size(), 1u);
    headless::PressAndRelease(vkEscape);
    EXPECT_TRUE(headless::QuitRequested());

    ShutDown();
    EXPECT_FALSE(headless::RunPostedWork(100)) << "the worker is still waiting for the game";
    EXPECT_EQ(SavedFlags(), SavedBack);
    EXPECT_EQ(Saved("GENERAL", "sLocation"), std::optional<std::string>(GameLocation));
    ExpectNoErrorBox();
}

TEST_F(StoredFlags, GameEndingClosesTheLauncher) {
    Tick(LaunchTick);
    ASSERT_EQ(Started(1).size(), 1u);
    Tick(100);
    EXPECT_FALSE(headless::QuitRequested());

    headless::EndGame();
    ASSERT_TRUE(headless::RunPostedWork());
    EXPECT_TRUE(headless::QuitRequested());
    EXPECT_FALSE(frmMain->tmrProgress->Enabled());
    ExpectNoErrorBox();

    ShutDown();
    EXPECT_EQ(SavedFlags(), SavedBack);
    EXPECT_EQ(Saved("GENERAL", "sLocation"), std::optional<std::string>(GameLocation));
}

TEST_F(StoredFlags, GameThatCannotStartIsReportedThenTheLauncherCloses) {
    headless::FailNextProcessStart("The system cannot find the path specified.");
    Tick(LaunchTick);
    RunWorkerCompletion();

    ASSERT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_EQ(headless::ErrorBoxes()[0].title, Title);
    EXPECT_EQ(headless::ErrorBoxes()[0].text,
              "Unable to start the game \"Game\\dunmark_x1\\dunmark_x1.exe\": "
              "The system cannot find the path specified.");
    EXPECT_TRUE(headless::QuitRequested());
    EXPECT_FALSE(frmMain->tmrProgress->Enabled());
    EXPECT_TRUE(Started().empty());

    ShutDown();
    EXPECT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_EQ(SavedFlags(), SavedBack);
}

TEST_F(LauncherTest, RefusedSettingsWriteIsReportedOnceAndTheProgramStillEnds) {
    headless::PressAndRelease(vkEscape);
    headless::RefuseProfileWrites(true);
    ShutDown();

    ASSERT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_EQ(headless::ErrorBoxes()[0].title, Title);
    EXPECT_EQ(headless::ErrorBoxes()[0].text, "Unable to write to C:\\Launcher\\zembra.ini.");
    EXPECT_EQ(frmMain, nullptr);
    EXPECT_EQ(frmAdditional, nullptr);
    EXPECT_EQ(headless::ActiveForm(), nullptr);
    EXPECT_EQ(Saved("GENERAL", "sLocation"), std::nullopt);
}

TEST_F(LauncherTest, NoCountdownTickRunsWhileTheExitErrorBoxIsOpen) {
    Tick(10);
    headless::PressAndRelease(vkEscape);
    headless::RefuseProfileWrites(true);
    // The box's own loop keeps timers running; the countdown must not go on to launch.
    headless::WhileErrorBoxIsOpen([] { headless::AdvanceMs(10000); });
    ShutDown();

    ASSERT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_TRUE(Started(1, 100).empty());
}

// Windows may end the process as soon as its end-of-session message has been handled,
// even while an error box is still open: the settings are written by then, and only once.
TEST_F(LauncherTest, SessionEndingUnderAnOpenErrorBoxSavesBeforeItsHandlerReturns) {
    headless::FailNextProcessStart("The system cannot find the file specified.");
    std::optional<std::string> savedWhenHandled;
    // Set before the launch: the worker's completion, and so the box, may come while the
    // launching tick is still being run.
    headless::WhileErrorBoxIsOpen([&] {
        headless::WhileErrorBoxIsOpen(nullptr);
        headless::EndSession();
        savedWhenHandled = Saved("GENERAL", "sLocation");
        EXPECT_TRUE(headless::QuitRequested());
    });
    Tick(LaunchTick);
    RunWorkerCompletion();
    ASSERT_EQ(headless::ErrorBoxes().size(), 1u) << "the game's start error";
    EXPECT_EQ(savedWhenHandled, std::optional<std::string>(GameLocation));
    EXPECT_EQ(SavedFlags(), "000000000");

    // The loop ends as usual once the box is closed; nothing is written a second time.
    Store("GENERAL", "sLocation", "changed since");
    ShutDown();
    EXPECT_EQ(Saved("GENERAL", "sLocation"), std::optional<std::string>("changed since"));
    EXPECT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_EQ(frmMain, nullptr);
}

TEST_F(LauncherTest, SessionEndingWithTheWriteRefusedShowsItsOneBox) {
    OpenOptions();
    headless::RefuseProfileWrites(true);
    headless::EndSession();
    EXPECT_FALSE(headless::IsShown(frmAdditional));
    ASSERT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_EQ(headless::ErrorBoxes()[0].text, "Unable to write to C:\\Launcher\\zembra.ini.");

    Tick(100);
    ShutDown();
    EXPECT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_TRUE(Started(1, 100).empty());
}

}  // namespace
