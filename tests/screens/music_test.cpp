// Background music on the main screen, driven by its timer after the launch.

#include <string>
#include <vector>

#include "fixture.h"

namespace {

using Log = std::vector<std::string>;

constexpr unsigned MusicTickMs = Countdown::MusicStepMs;

class MusicScreen : public LauncherTest {
protected:
    void Arrange() override {
        headless::SetDirectoryEntries("Music\\*.mp3", {"a.mp3", "b.mp3"});
        headless::SetDirectoryEntries("Music\\*.wav", {"c.wav"});
        headless::SetDirectoryEntries("Music\\*.mid", {"d.mid"});
    }

    // Runs the countdown up to and including the tick that launches the game.
    void RunToLaunch() {
        Tick(screens::LaunchTick);
        ASSERT_TRUE(frmMain->CountdownState().Launched());
        ASSERT_EQ(screens::Started(1).size(), 1u);
    }
};

Log Starts(const std::string& name) { return {"open Music\\" + name, "seek 0", "play"}; }

TEST_F(MusicScreen, ListsTheMusicFolderAtStartMp3ThenWavThenMid) {
    EXPECT_EQ(frmMain->MusicState().MusicFiles(), (Log{"a.mp3", "b.mp3", "c.wav", "d.mid"}));
    EXPECT_EQ(headless::CreatedDirectories(), (Log{"Fonts", "Music"}));
    EXPECT_TRUE(headless::MediaLog().empty());  // nothing is opened at start
}

TEST_F(MusicScreen, FirstStepComesHalfASecondAfterTheLaunchNotBefore) {
    headless::SetKeyToggled(vkScroll, true);
    Tick(screens::LaunchTick - 1);
    EXPECT_FALSE(frmMain->CountdownState().Launched());
    EXPECT_TRUE(headless::MediaLog().empty());

    Tick();  // the launch tick
    ASSERT_TRUE(frmMain->CountdownState().Launched());
    EXPECT_TRUE(headless::MediaLog().empty());

    headless::AdvanceMs(MusicTickMs - 1);
    EXPECT_TRUE(headless::MediaLog().empty());
    headless::AdvanceMs(1);
    EXPECT_EQ(headless::MediaLog(), Starts("a.mp3"));
    EXPECT_TRUE(headless::ErrorBoxes().empty());
}

TEST_F(MusicScreen, NeverStepsWhileTheOptionsScreenIsShown) {
    headless::SetKeyToggled(vkScroll, true);
    Tick(20);
    OpenOptions();

    Tick(20 * screens::LaunchTick);
    EXPECT_TRUE(headless::IsShown(frmAdditional));
    EXPECT_FALSE(frmMain->CountdownState().Launched());
    EXPECT_TRUE(headless::MediaLog().empty());

    // Back on the main screen the countdown starts over; music comes only after the launch.
    headless::PressAndRelease(vkEscape);
    ASSERT_TRUE(headless::IsShown(frmMain));
    RunToLaunch();
    EXPECT_TRUE(headless::MediaLog().empty());
    headless::AdvanceMs(MusicTickMs);
    EXPECT_EQ(headless::MediaLog(), Starts("a.mp3"));
}

TEST_F(MusicScreen, PlaysInOrderAndScrollLockStopsAndRestarts) {
    headless::SetKeyToggled(vkScroll, true);
    RunToLaunch();
    headless::AdvanceMs(MusicTickMs);
    ASSERT_EQ(headless::MediaLog(), Starts("a.mp3"));
    headless::ClearMediaLog();

    // The device reports success with its position back at 0: that is the end of the file.
    headless::SetMediaPosition(0);
    ASSERT_TRUE(headless::FinishPlay(TMPNotifyValue::nvSuccessful));
    headless::AdvanceMs(MusicTickMs);
    EXPECT_EQ(headless::MediaLog(), (Log{"close Music\\a.mp3", "open Music\\b.mp3", "seek 0", "play"}));
    headless::ClearMediaLog();

    // Off: the stop aborts the play, and that notification must not move on to c.wav.
    headless::SetKeyToggled(vkScroll, false);
    headless::AdvanceMs(3 * MusicTickMs);
    EXPECT_EQ(headless::MediaLog(), (Log{"stop"}));
    headless::ClearMediaLog();

    headless::SetKeyToggled(vkScroll, true);
    headless::AdvanceMs(MusicTickMs);
    EXPECT_EQ(headless::MediaLog(), (Log{"seek 0", "play"}));
    headless::ClearMediaLog();

    // A position at the length ends the file even without a success.
    headless::SetMediaPosition(1000);
    ASSERT_TRUE(headless::FinishPlay(TMPNotifyValue::nvFailure));
    headless::AdvanceMs(MusicTickMs);
    EXPECT_EQ(headless::MediaLog(), (Log{"close Music\\b.mp3", "open Music\\c.wav", "seek 0", "play"}));
    EXPECT_TRUE(headless::ErrorBoxes().empty());
}

// A device can wait for ever on a buffer and never report the end of a play (wine's wave
// driver): the play counts as ended 2 s past the file's length, and the next file plays.
TEST_F(MusicScreen, PlayNeverNotifiedEndsTwoSecondsPastItsLength) {
    headless::SetMediaLength(1200);
    headless::SetKeyToggled(vkScroll, true);
    RunToLaunch();
    headless::AdvanceMs(MusicTickMs);
    ASSERT_EQ(headless::MediaLog(), Starts("a.mp3"));
    headless::ClearMediaLog();

    // Ended 3.2 s after the play began: the steps up to 3 s leave it playing.
    headless::AdvanceMs(6 * MusicTickMs);
    EXPECT_TRUE(headless::MediaLog().empty());
    EXPECT_TRUE(frmMain->MusicState().MusicPlaying());
    headless::AdvanceMs(MusicTickMs);
    EXPECT_EQ(headless::MediaLog(), (Log{"close Music\\a.mp3", "open Music\\b.mp3", "seek 0", "play"}));
    // a.mp3's play went with its file: no late notification of it can count again.
    EXPECT_EQ(headless::PendingPlays(), 1u);
    headless::ClearMediaLog();

    // b.mp3's own end moves on once, to c.wav.
    ASSERT_TRUE(headless::FinishPlay(TMPNotifyValue::nvSuccessful));
    headless::AdvanceMs(2 * MusicTickMs);
    EXPECT_EQ(headless::MediaLog(), (Log{"close Music\\b.mp3", "open Music\\c.wav", "seek 0", "play"}));
    EXPECT_TRUE(headless::ErrorBoxes().empty());
}

TEST_F(MusicScreen, FileThatCannotBeOpenedIsShownOnceAndTheNextOnePlays) {
    const std::string deviceText = "The specified file cannot be played on the specified MCI device";
    headless::FailMediaOpen("Music\\a.mp3", deviceText);
    headless::SetKeyToggled(vkScroll, true);
    RunToLaunch();

    headless::AdvanceMs(MusicTickMs);
    ASSERT_EQ(headless::ErrorBoxes().size(), 1u);
    EXPECT_EQ(headless::ErrorBoxes()[0].title, screens::Title);
    EXPECT_EQ(headless::ErrorBoxes()[0].text, TApplication::ErrorBoxText(deviceText));
    EXPECT_EQ(headless::MediaLog(), (Log{"open failed Music\\a.mp3"}));
    headless::ClearMediaLog();

    headless::AdvanceMs(MusicTickMs);
    EXPECT_EQ(headless::MediaLog(), Starts("b.mp3"));

    // Scroll Lock off and on, then round the list: a.mp3 is not tried again.
    headless::SetKeyToggled(vkScroll, false);
    headless::AdvanceMs(MusicTickMs);
    headless::SetKeyToggled(vkScroll, true);
    headless::AdvanceMs(MusicTickMs);
    for (int file = 0; file < 3; ++file) {
        ASSERT_TRUE(headless::FinishPlay(TMPNotifyValue::nvSuccessful));
        headless::AdvanceMs(MusicTickMs);
    }
    EXPECT_EQ(headless::MediaLog(), (Log{"open Music\\b.mp3", "seek 0", "play", "stop", "seek 0", "play",  //
                                         "close Music\\b.mp3", "open Music\\c.wav", "seek 0", "play",      //
                                         "close Music\\c.wav", "open Music\\d.mid", "seek 0", "play",      //
                                         "close Music\\d.mid", "open Music\\b.mp3", "seek 0", "play"}));
    EXPECT_EQ(headless::ErrorBoxes().size(), 1u);
}

TEST_F(MusicScreen, WhenNoFileOpensTheMusicFallsSilentAfterOneBoxEach) {
    const Log paths{"Music\\a.mp3", "Music\\b.mp3", "Music\\c.wav", "Music\\d.mid"};
    for (const std::string& path : paths) headless::FailMediaOpen(path, "cannot open " + path);
    headless::SetKeyToggled(vkScroll, true);
    RunToLaunch();
    headless::AdvanceMs(4 * MusicTickMs);
    ASSERT_EQ(headless::ErrorBoxes().size(), 4u);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(headless::ErrorBoxes()[i].text, TApplication::ErrorBoxText("cannot open " + paths[i]));
    }
    headless::ClearMediaLog();

    for (bool on : {false, true, false, true}) {
        headless::SetKeyToggled(vkScroll, on);
        headless::AdvanceMs(2 * MusicTickMs);
    }
    EXPECT_TRUE(headless::MediaLog().empty());
    EXPECT_EQ(headless::ErrorBoxes().size(), 4u);
}

TEST_F(MusicScreen, MusicEndsWithTheProgram) {
    headless::SetKeyToggled(vkScroll, true);
    RunToLaunch();
    headless::AdvanceMs(MusicTickMs);
    headless::ClearMediaLog();

    headless::EndGame();
    RunWorkerCompletion();
    ASSERT_TRUE(headless::QuitRequested());
    EXPECT_TRUE(headless::MediaLog().empty());  // nothing is stopped before the screens go
    ShutDown();
    EXPECT_EQ(headless::MediaLog(), (Log{"close Music\\a.mp3"}));
}

}  // namespace
