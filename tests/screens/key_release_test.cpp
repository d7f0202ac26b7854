// A key's release counts only on the screen its press reached: a key that closes an error
// box on its press comes up on the screen below, which must not take it as its own.

#include "fixture.h"

namespace {

using namespace screens;

constexpr unsigned MusicTickMs = Countdown::MusicStepMs;

class ErrorBoxWhileTheGameRuns : public LauncherTest {
protected:
    void Arrange() override {
        headless::SetDirectoryEntries("Music\\*.mp3", {"bad.mp3", "good.mp3"});
        headless::FailMediaOpen("Music\\bad.mp3", "cannot open Music\\bad.mp3");
        headless::SetKeyToggled(vkScroll, true);
    }

    // Runs to the launch; the first music step then opens the bad file and its box.
    // keyOnTheBox: the key the player presses while the box is open, which closes it.
    void RunToTheMusicBox(std::uint16_t keyOnTheBox) {
        Tick(LaunchTick);
        ASSERT_EQ(Started(1).size(), 1u);
        // The box has the keyboard: the press goes to it, and it closes.
        headless::WhileErrorBoxIsOpen([keyOnTheBox] { headless::SetKeyHeld(keyOnTheBox, true); });
        headless::AdvanceMs(MusicTickMs);
        ASSERT_EQ(headless::ErrorBoxes().size(), 1u);
        headless::WhileErrorBoxIsOpen(nullptr);
    }
};

TEST_F(ErrorBoxWhileTheGameRuns, EscapeThatClosesTheBoxDoesNotEndTheLauncher) {
    RunToTheMusicBox(vkEscape);
    headless::KeyUp(vkEscape);  // comes up on the splash
    EXPECT_FALSE(headless::QuitRequested());

    // The launcher goes on: the next file plays, and it waits for the game.
    headless::ClearMediaLog();
    headless::AdvanceMs(MusicTickMs);
    EXPECT_EQ(headless::MediaLog(), (std::vector<std::string>{"open Music\\good.mp3", "seek 0", "play"}));
    EXPECT_FALSE(headless::QuitRequested());

    // Escape pressed and released on the splash still quits.
    headless::PressAndRelease(vkEscape);
    EXPECT_TRUE(headless::QuitRequested());
}

// A key held on the splash when the box opens is released in the box: its press is
// forgotten, so a later release on the splash does not count either.
TEST_F(ErrorBoxWhileTheGameRuns, KeyHeldWhenTheBoxOpensDoesNotCountAfterIt) {
    Tick(LaunchTick);
    ASSERT_EQ(Started(1).size(), 1u);
    headless::KeyDown(vkEscape);
    headless::AdvanceMs(MusicTickMs);
    ASSERT_EQ(headless::ErrorBoxes().size(), 1u);
    headless::KeyUp(vkEscape);
    EXPECT_FALSE(headless::QuitRequested());
}

// Escape pressed on the options screen, the splash shown before it comes up: the release
// reaches the splash, which never saw the press.
TEST_F(LauncherTest, ReleaseOfAKeyPressedOnAnotherScreenIsNotTaken) {
    OpenOptions();
    headless::KeyDown(vkEscape);
    frmMain->Show();  // the splash takes the keyboard before the key comes up
    ASSERT_TRUE(headless::IsShown(frmMain));
    headless::KeyUp(vkEscape);
    EXPECT_FALSE(headless::QuitRequested());
}

}  // namespace
