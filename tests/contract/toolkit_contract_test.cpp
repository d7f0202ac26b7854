// The toolkit's promises, checked the same way on every backend this file is built for:
// one completion per media play, the timer schedule, a settings save read back, and a
// backend that starts again after its shutdown. The backend starts and stops around each
// test.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "contract_driver.h"
#include "platform/toolkit/backend.h"
#include "platform/toolkit/toolkit.h"

// Failures name the completions rather than dump their bytes.
void PrintTo(TMPNotifyValue value, std::ostream* out) {
    static const char* const names[] = {"nvSuccessful", "nvSuperseded", "nvAborted", "nvFailure"};
    *out << names[static_cast<int>(value)];
}

namespace {

class ToolkitContract : public ::testing::Test {
protected:
    void SetUp() override {
        contract::SetUp();
        Application = &application;
        application.Title = "Varnholt Launcher";
        application.Initialize();
        application.StartRunning();
    }
    void TearDown() override {
        application.Shutdown();
        Application = nullptr;
        backend::Shutdown();
        contract::TearDown();
    }
    TApplication application;
};

// Plays the sound file once; its completion, or none within five seconds.
std::vector<TMPNotifyValue> PlayOnce() {
    TMediaPlayer player(nullptr, "player");
    std::vector<TMPNotifyValue> ends;
    player.OnNotify = [&](TObject*) { ends.push_back(player.NotifyValue()); };
    player.FileName = contract::SoundFile();
    player.Open();
    player.Rewind();
    player.Play();
    contract::RunUntil([&] { return !ends.empty(); }, 5000);
    return ends;
}

// Every play request gets exactly one completion, however it ends: superseded by a play
// of the same device, ended by a play of another, or played to its end.
TEST_F(ToolkitContract, EveryPlayGetsOneCompletion) {
    TMediaPlayer first(nullptr, "first");
    TMediaPlayer second(nullptr, "second");
    std::vector<TMPNotifyValue> firstEnds, secondEnds;
    first.OnNotify = [&](TObject*) { firstEnds.push_back(first.NotifyValue()); };
    second.OnNotify = [&](TObject*) { secondEnds.push_back(second.NotifyValue()); };
    first.FileName = contract::SoundFile();
    second.FileName = contract::OtherSoundFile();
    first.Open();
    second.Open();

    // Each play from the start, as the music plays (wine's wave device never ends a play
    // that starts where a pending one has got to).
    first.Rewind();
    first.Play();
    first.Rewind();
    first.Play();  // supersedes the first play
    second.Rewind();
    second.Play();  // the other player: the first's second play ends one way or another
    ASSERT_TRUE(contract::RunUntil([&] { return firstEnds.size() >= 2 && !secondEnds.empty(); }, 5000))
        << "completions: first " << firstEnds.size() << ", second " << secondEnds.size();
    // nothing more arrives
    EXPECT_FALSE(contract::RunUntil([&] { return firstEnds.size() > 2 || secondEnds.size() > 1; }, 400));

    ASSERT_EQ(firstEnds.size(), 2u);
    // Interrupted: superseded, or aborted where the rewind stops the play first (MCI).
    EXPECT_TRUE(firstEnds[0] == TMPNotifyValue::nvSuperseded || firstEnds[0] == TMPNotifyValue::nvAborted)
        << ::testing::PrintToString(firstEnds[0]);
    EXPECT_NE(firstEnds[1], TMPNotifyValue::nvSuperseded);
    ASSERT_EQ(secondEnds.size(), 1u);
    EXPECT_EQ(secondEnds[0], TMPNotifyValue::nvSuccessful);
}

// Ticks come on the timer's own schedule: a handler that overruns delays the next tick but
// brings no burst of the missed ones.
TEST_F(ToolkitContract, ALateTickFiresOnceAndTheScheduleGoesOn) {
    TTimer timer(nullptr, "timer", 20);
    std::vector<std::uint64_t> ticksUs;
    timer.OnTimer = [&](TObject*) {
        ticksUs.push_back(backend::Now());
        if (ticksUs.size() == 1) contract::Busy(45);  // past the ticks due at 40 and 60 ms
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(contract::RunUntil([&] { return ticksUs.size() >= 3; }, 5000));
    timer.SetEnabled(false);
    // The missed ticks come as one, at about 65 ms, and the one after it keeps the 20 ms
    // phase, at 80 ms: 15 ms apart where a burst would bring them back to back. The margin
    // leaves room for a late wake-up on a busy or emulated machine.
    EXPECT_GE(ticksUs[2] - ticksUs[1], 5'000u) << "a burst of missed ticks";
    EXPECT_LE(ticksUs[2] - ticksUs[1], 20'000u + 15'000u);
}

// A second start in the same process finds nothing of the first in its way (window
// classes, the sound output, the loop's wake-ups), and everything works again.
TEST_F(ToolkitContract, TheBackendStartsAgainAfterItsShutdown) {
    ASSERT_EQ(PlayOnce(), std::vector<TMPNotifyValue>{TMPNotifyValue::nvSuccessful});
    backend::Shutdown();
    application.Initialize();
    EXPECT_EQ(PlayOnce(), std::vector<TMPNotifyValue>{TMPNotifyValue::nvSuccessful}) << "after the second start";
}

TEST_F(ToolkitContract, ASaveIsReadBack) {
    const std::string path = contract::SettingsPath();
    {
        TIniFile ini(path);
        ini.WriteStrings(
            {{"GENERAL", "sLocation", "Game\\dunmark_x1\\dunmark_x1.exe"}, {"PARAMETRES", "bNoStartup", "1"}});
        ini.WriteString("PARAMETRES", "bNoMusic", "0");
    }
    TIniFile again(path);
    EXPECT_EQ(again.ReadString("GENERAL", "sLocation", "?"), "Game\\dunmark_x1\\dunmark_x1.exe");
    EXPECT_EQ(again.ReadString("parametres", "BNOSTARTUP", "?"), "1");
    EXPECT_EQ(again.ReadString("PARAMETRES", "bNoMusic", "?"), "0");
    EXPECT_EQ(again.ReadString("PARAMETRES", "bMissing", "default"), "default");
}

}  // namespace
