/*
 * Checks how BackgroundMusic drives a MusicPlayer, seen from the device's side. Scripted sequences
 * run against a fake that logs calls and can fail on request, and the resulting log is compared as
 * a whole. Random runs use a second fake that keeps the state of a real play, so what the device
 * is doing can be compared with Scroll Lock after each step. In both, the test stands in for the
 * screen and the device: it steps the music, supplies the clock, and sets the reported position
 * before it sends a notification. The remaining tests cover errors reaching the caller, the
 * reading of the key state, and the folder scan.
 */
#include "core/music.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The player's own error type: the music must let it through unchanged.
struct DeviceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Logs every call that reaches the device, e.g. "open Music\a.mp3", "rewind", "play", "stop".
// An operation on a file can be made to fail after a number of successful calls.
class FakePlayer : public MusicPlayer {
public:
    std::vector<std::string> log;
    // "open Music\b.mp3" -> how many calls succeed before every further one fails.
    std::map<std::string, int> failAfter;
    // Position and lengths are plain values a test sets. Asking for them is not logged and works
    // with nothing open, so the sequences do not fix when or how often the music asks.
    std::uint32_t position = 0;
    std::uint32_t length = 1000;
    std::optional<std::uint32_t> lengthMs = 1000;

    void SetFileName(const std::string& path) override { fileName_ = path; }
    void Open() override {
        // Forgotten before the attempt, so a failed open leaves nothing open, not the previous
        // file. A rewind, play or stop after it then throws.
        open_.clear();
        // The path is in the log entry and in the failure key alike; for the other operations only
        // the key carries it, so a failure can be tied to one file while the log stays short.
        Call("open " + fileName_, "open " + fileName_);
        open_ = fileName_;
    }
    void Rewind() override { Call("rewind", "rewind " + open_); }
    void Play() override { Call("play", "play " + open_); }
    void Stop() override { Call("stop", "stop " + open_); }
    std::uint32_t Position() override { return position; }
    std::uint32_t Length() override { return length; }
    std::optional<std::uint32_t> LengthMs() override { return lengthMs; }

private:
    void Call(const std::string& entry, const std::string& failureKey) {
        // Using the device with nothing open throws without a log entry of its own. RunSequence
        // still writes the error text into the log, so the comparison shows the mistake.
        if (open_.empty() && entry.rfind("open ", 0) != 0) throw DeviceError("nothing open for " + entry);
        auto failure = failAfter.find(failureKey);
        // The count drops on each matching call, and the call fails once it has reached 0. With 1,
        // the first call sees 1 and succeeds, the second sees 0 and fails, and so do the later
        // ones. With 0 the first call already fails.
        if (failure != failAfter.end() && failure->second-- <= 0) {
            log.push_back("FAILED " + entry);
            throw DeviceError("cannot " + failureKey);
        }
        log.push_back(entry);
    }
    std::string fileName_;
    // Path of the file opened last, empty after a failed open; it completes the failure keys, as
    // in "play Music\a.mp3".
    std::string open_;
};

// Key states as GetKeyState gives them: the lowest bit is the toggle, the highest says the key is
// down.
constexpr std::int16_t On = 0x0001;
constexpr std::int16_t Off = 0x0000;
// 0x8001 is 32769, beyond the largest 16-bit signed value, so the cast is needed; the result is
// negative, with the same bits.
constexpr std::int16_t HeldAndToggled = static_cast<std::int16_t>(0x8001);
constexpr std::int16_t Held = static_cast<std::int16_t>(0x8000);

// One struct serves the three kinds, and RunSequence reads just the fields of the kind at hand.
// The helpers below fill it by position, so a new or moved field must be matched there.
struct Event {
    enum Kind { Tick, Notify, Wait } kind;
    std::int16_t scrollLock = 0;
    bool playSucceeded = false;
    std::uint32_t position = 0;
    std::uint64_t ms = 0;
};

Event Tick(std::int16_t scrollLock) { return {Event::Tick, scrollLock}; }
// Time passes; only this moves the clock.
Event Wait(std::uint64_t ms) { return {Event::Wait, 0, false, 0, ms}; }
// A play request ended; the device then reports this position (the length is 1000).
Event Ended(bool playSucceeded, std::uint32_t position) { return {Event::Notify, 0, playSucceeded, position}; }
// Here only the success flag tells that the play ended, since position 0 looks like a play that
// has not begun.
const Event EndedWithSuccessAtZero = Ended(true, 0);  // mp3 under some devices
// The opposite case: only the position, equal to FakePlayer's length of 1000, tells that the play
// ended.
const Event EndedAtLength = Ended(false, 1000);       // no success reported, position at the end
// Neither sign of an end is present: no success, and 400 is short of 1000.
const Event CutShort = Ended(false, 400);             // stopped, superseded or failed midway

struct Sequence {
    const char* name;
    std::vector<std::string> files;
    std::map<std::string, int> failAfter;
    std::vector<Event> events;
    std::vector<std::string> expectedLog;  // device calls and "error: <text>" for each error that got out
    // Kept last with a default, so that a listing names it only when it differs; std::nullopt
    // stands for a device that cannot tell its length.
    std::optional<std::uint32_t> lengthMs = 1000;
};
// Keeps test listings readable: the name instead of the bytes.
void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

// Runs the events as the main screen would: errors escape a step and are shown, once each.
std::vector<std::string> RunSequence(const Sequence& sequence) {
    FakePlayer player;
    player.failAfter = sequence.failAfter;
    player.lengthMs = sequence.lengthMs;
    // The clock reads this variable by reference, so a Wait event changes what the music sees at
    // its next look. It is declared before the music, as is the player, so both outlive it.
    std::uint64_t now = 0;
    BackgroundMusic music(player, [&now] { return now; });
    music.ScanMusic([&](const std::string& pattern) {
        // Only the mp3 pattern returns the files. Answering each pattern would list them more than
        // once.
        return pattern == "Music\\*.mp3" ? sequence.files : std::vector<std::string>{};
    });
    for (const Event& event : sequence.events) {
        // The try is inside the loop, so an error ends only its own event and the rest of the
        // sequence still runs, as a game goes on after showing a message.
        try {
            if (event.kind == Event::Tick) {
                music.MusicStep(event.scrollLock);
            } else if (event.kind == Event::Wait) {
                now += event.ms;
            } else {
                // Set before the notification, so the music finds the position of the play that
                // ended if it asks during the call.
                player.position = event.position;
                music.MediaPlayerNotify(event.playSucceeded);
            }
        } catch (const DeviceError& error) {
            // Errors go into the same log as the device calls, so the comparison also checks where
            // each came in the order and that none came twice.
            player.log.push_back(std::string("error: ") + error.what());
        }
        // Both may be false, but never both true. EXPECT is used because ASSERT cannot be used in
        // a function that returns a value.
        EXPECT_FALSE(music.MusicPlaying() && music.MusicStopped()) << sequence.name;
    }
    return player.log;
}

class MusicSequence : public ::testing::TestWithParam<Sequence> {};

// The whole log must match, so an extra, missing or misplaced call fails the test even if the
// right file ends up playing.
TEST_P(MusicSequence, DeviceSeesExactlyTheseCalls) { EXPECT_EQ(RunSequence(GetParam()), GetParam().expectedLog); }

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The calls for a file started afresh. A restart after a stop shows only "rewind" and "play",
// because the file is still open.
std::vector<std::string> Starts(const std::string& name) { return {"open Music\\" + name, "rewind", "play"}; }

// Each entry reads: name, files, failures, events, expected log. In "off and on again", the first
// step logs open, rewind and play, the second stop; CutShort and the repeated off log nothing; the
// next on logs rewind and play, and the last on nothing. In "a play never notified", b.mp3 starts
// at 3000 ms, so it lasts past 5999 and gives way to a.mp3 at 6000.
INSTANTIATE_TEST_SUITE_P(
    Music, MusicSequence,
    ::testing::Values(
        Sequence{"three files loop a, b, c, a",
                 {"a.mp3", "b.mp3", "c.mp3"},
                 {},
                 {Tick(On), Tick(On), EndedWithSuccessAtZero, Tick(On), Tick(On), EndedAtLength, Tick(On),
                  EndedWithSuccessAtZero, Tick(On)},
                 Concat({Starts("a.mp3"), Starts("b.mp3"), Starts("c.mp3"), Starts("a.mp3")})},
        Sequence{"one file is opened and played again after its end",
                 {"a.mp3"},
                 {},
                 {Tick(On), EndedAtLength, Tick(On), EndedWithSuccessAtZero, Tick(On)},
                 Concat({Starts("a.mp3"), Starts("a.mp3"), Starts("a.mp3")})},
        Sequence{"no files: Scroll Lock does nothing",
                 {},
                 {},
                 {Tick(On), Tick(Off), Tick(On), EndedWithSuccessAtZero, Tick(On)},
                 {}},
        Sequence{"Scroll Lock off at the first step opens, starts and stops the first file",
                 {"a.mp3", "b.mp3"},
                 {},
                 {Tick(Off), CutShort, Tick(Off), Tick(On)},
                 Concat({Starts("a.mp3"), {"stop", "rewind", "play"}})},
        Sequence{"off and on again restarts the same file from its start",
                 {"a.mp3", "b.mp3"},
                 {},
                 {Tick(On), Tick(Off), CutShort, Tick(Off), Tick(On), Tick(On)},
                 Concat({Starts("a.mp3"), {"stop", "rewind", "play"}})},
        Sequence{"Scroll Lock held down reads as off until released",
                 {"a.mp3"},
                 {},
                 {Tick(On), Tick(HeldAndToggled), Tick(Held), Tick(On)},
                 Concat({Starts("a.mp3"), {"stop", "rewind", "play"}})},
        Sequence{"an end reported after a stop does not move on",
                 {"a.mp3", "b.mp3"},
                 {},
                 {Tick(On), Tick(Off), EndedWithSuccessAtZero, EndedAtLength, Tick(Off), Tick(On)},
                 Concat({Starts("a.mp3"), {"stop", "rewind", "play"}})},
        Sequence{"a play cut short by the device stays silent until Scroll Lock restarts it",
                 {"a.mp3", "b.mp3"},
                 {},
                 {Tick(On), CutShort, Tick(On), Tick(Off), Tick(On)},
                 Concat({Starts("a.mp3"), {"stop", "rewind", "play"}})},
        Sequence{"a file that cannot be opened is reported once and skipped from then on",
                 {"a.mp3", "b.mp3", "c.mp3"},
                 {{"open Music\\b.mp3", 0}},
                 {Tick(On), EndedAtLength, Tick(On), Tick(On), EndedAtLength, Tick(On), EndedAtLength, Tick(On)},
                 Concat({Starts("a.mp3"),
                         {"FAILED open Music\\b.mp3", "error: cannot open Music\\b.mp3"},
                         Starts("c.mp3"),
                         Starts("a.mp3"),
                         Starts("c.mp3")})},
        Sequence{"with Scroll Lock off a failed open is followed by the next file, not by errors",
                 {"a.mp3", "b.mp3"},
                 {{"open Music\\a.mp3", 0}},
                 {Tick(Off), Tick(Off), Tick(On)},
                 Concat({{"FAILED open Music\\a.mp3", "error: cannot open Music\\a.mp3"},
                         Starts("b.mp3"),
                         {"stop", "rewind", "play"}})},
        Sequence{"when every file fails, each is reported once and then nothing is tried",
                 {"a.mp3", "b.mp3"},
                 {{"open Music\\a.mp3", 0}, {"open Music\\b.mp3", 0}},
                 {Tick(On), Tick(On), Tick(On), Tick(Off), Tick(On), EndedWithSuccessAtZero, Tick(Off), Tick(On)},
                 {"FAILED open Music\\a.mp3", "error: cannot open Music\\a.mp3", "FAILED open Music\\b.mp3",
                  "error: cannot open Music\\b.mp3"}},
        Sequence{"a file that opened before and fails later is reported once and skipped",
                 {"a.mp3", "b.mp3"},
                 {{"open Music\\a.mp3", 1}},
                 {Tick(On), EndedAtLength, Tick(On), EndedAtLength, Tick(On), Tick(On), EndedAtLength, Tick(On)},
                 Concat({Starts("a.mp3"),
                         Starts("b.mp3"),
                         {"FAILED open Music\\a.mp3", "error: cannot open Music\\a.mp3"},
                         Starts("b.mp3"),
                         Starts("b.mp3")})},
        Sequence{"a file whose play fails is reported once and the next step moves on",
                 {"a.mp3", "b.mp3"},
                 {{"play Music\\a.mp3", 0}},
                 {Tick(On), Tick(On), Tick(Off), Tick(On)},
                 {"open Music\\a.mp3", "rewind", "FAILED play", "error: cannot play Music\\a.mp3", "open Music\\b.mp3",
                  "rewind", "play", "stop", "rewind", "play"}},
        Sequence{"a file whose stop fails is reported once and the next step moves on",
                 {"a.mp3", "b.mp3"},
                 {{"stop Music\\a.mp3", 0}},
                 {Tick(On), Tick(Off), Tick(Off), Tick(On)},
                 Concat({Starts("a.mp3"),
                         {"FAILED stop", "error: cannot stop Music\\a.mp3"},
                         Starts("b.mp3"),
                         {"stop", "rewind", "play"}})},
        // The length is 1000 ms: a play that is never notified counts as ended at 3000 ms.
        Sequence{"a play never notified counts as ended 2 s past its length, not before",
                 {"a.mp3", "b.mp3"},
                 {},
                 {Tick(On), Wait(2999), Tick(On), Wait(1), Tick(On), Wait(2999), Tick(On), Wait(1), Tick(On)},
                 Concat({Starts("a.mp3"), Starts("b.mp3"), Starts("a.mp3")})},
        Sequence{"an end notified after that time but before the step moves on once",
                 {"a.mp3", "b.mp3", "c.mp3"},
                 {},
                 {Tick(On), Wait(5000), EndedWithSuccessAtZero, Tick(On), Tick(On)},
                 Concat({Starts("a.mp3"), Starts("b.mp3")})},
        Sequence{"a stopped play never counts as ended; played again, its time starts over",
                 {"a.mp3", "b.mp3"},
                 {},
                 {Tick(On), Tick(Off), Wait(10000), Tick(Off), Tick(On), Wait(2999), Tick(On), Wait(1), Tick(On)},
                 Concat({Starts("a.mp3"), {"stop", "rewind", "play"}, Starts("b.mp3")})},
        Sequence{"a device that cannot tell the length waits for its notification",
                 {"a.mp3", "b.mp3"},
                 {},
                 {Tick(On), Wait(3600 * 1000), Tick(On), EndedAtLength, Tick(On)},
                 Concat({Starts("a.mp3"), Starts("b.mp3")}),
                 std::nullopt}),
    [](const ::testing::TestParamInfo<Sequence>& info) {
        // GoogleTest accepts no spaces or punctuation in a test name, so the words are joined with
        // capitals: "three files loop a, b, c, a" becomes ThreeFilesLoopABCA. The results must
        // differ between sequences; names that differ only in punctuation would clash.
        std::string name;
        bool upper = true;
        for (const char* c = info.param.name; *c; ++c) {
            // The cast matters because isalnum and toupper are undefined for negative values,
            // which a plain char can hold.
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                upper = false;
            } else {
                upper = true;
            }
        }
        return name;
    });

// A device that really plays: a play goes on until it ends by itself or is stopped, and
// each play ends with one notification. The end of a play comes with its notification; a
// stopped play's may come later, after the next steps. It records what a careless music
// would do to it: a play over a play in progress, a play that does not start from the
// beginning.
class PlayingDevice : public MusicPlayer {
public:
    bool playing = false;
    // A single flag, so two stopped plays still unreported give one late notification, not two.
    bool stoppedPlayUnreported = false;  // a stopped play whose notification is still to come
    // Set by Rewind and used up by Play, so each play needs a rewind of its own.
    bool rewound = false;
    std::vector<std::string> opened;
    std::vector<std::string> faults;

    void SetFileName(const std::string& path) override { fileName_ = path; }
    void Open() override {
        // Closing the file ends its play without a notification.
        playing = stoppedPlayUnreported = rewound = false;
        opened.push_back(fileName_);
    }
    void Rewind() override { rewound = true; }
    void Play() override {
        // The message names the file opened last, so Play relies on an Open having come before it.
        // Faults are collected, not thrown, so the music's course is not changed by the check.
        if (playing) faults.push_back("a play over a play in progress of " + opened.back());
        if (!rewound) faults.push_back("a play of " + opened.back() + " not from its beginning");
        playing = true;
        rewound = false;
    }
    void Stop() override {
        // Stopping a device that is already silent owes no notification.
        if (playing) stoppedPlayUnreported = true;
        playing = false;
    }
    std::uint32_t Position() override { return position; }
    std::uint32_t Length() override { return 1000; }
    std::optional<std::uint32_t> LengthMs() override { return 1000; }
    std::uint32_t position = 0;

private:
    std::string fileName_;
};

// Random runs of the game's life: Scroll Lock turned on and off, held down, plays ending by
// themselves (reported as a success, or by a position at the end), late notifications of
// stopped plays. After every step the device plays exactly when Scroll Lock is on, and the
// files are opened in list order, round and round.
TEST(Music, AfterEveryStepTheDevicePlaysExactlyWhenScrollLockIsOn) {
    // Only the first of the four counts as on, so about one step in four asks for music and the
    // rest ask for silence in different ways.
    const std::int16_t keyStates[] = {On, Off, HeldAndToggled, Held};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // mt19937 gives the same numbers for a seed on every platform, so the seed in a failure
        // message is enough to repeat the run. Adding or removing a draw below changes the runs of
        // all seeds.
        std::mt19937 random(seed);
        auto chance = [&random](unsigned in) { return random() % in == 0; };
        const std::vector<std::string> files{"a.mp3", "b.wav", "c.mid"};
        // One to three files, so the wrap from the last to the first is also tried where they are
        // the same file.
        const std::size_t fileCount = 1 + random() % files.size();
        PlayingDevice device;
        // The clock stands still: every end comes from the device.
        BackgroundMusic music(device, [] { return std::uint64_t{0}; });
        music.ScanMusic([&](const std::string& pattern) {
            return pattern == "Music\\*.mp3" ? std::vector<std::string>(files.begin(), files.begin() + fileCount)
                                             : std::vector<std::string>{};
        });
        ASSERT_TRUE(device.opened.empty()) << "nothing is opened before the first step";

        std::string history;
        for (int event = 0; event < 40; ++event) {
            // A play can end by itself only while one is going. The device falls silent before the
            // music is told, and stays so until the next step.
            if (device.playing && chance(3)) {
                const bool reportsSuccess = chance(2);
                device.playing = false;
                device.position = reportsSuccess ? 0 : 1000;
                history += reportsSuccess ? " ended(success)" : " ended(at length)";
                music.MediaPlayerNotify(reportsSuccess);
            } else if (device.stoppedPlayUnreported && chance(2)) {
                device.stoppedPlayUnreported = false;
                device.position = 400;
                history += " late notification";
                music.MediaPlayerNotify(false);
            } else {
                const std::int16_t state = keyStates[random() % std::size(keyStates)];
                history += " step(" + std::to_string(state) + ")";
                music.MusicStep(state);
                // Compares the device's own state, not the music's idea of it. It is checked only
                // after a step, since after an end the device is rightly silent until one; with
                // Scroll Lock on, that one step must start the next file.
                ASSERT_EQ(device.playing, BackgroundMusic::ScrollLockOn(state)) << "seed " << seed << ":" << history;
            }
            // Checked after notifications as well as steps, so a fault is reported with the event
            // that caused it last in the history.
            ASSERT_EQ(device.faults, std::vector<std::string>{}) << "seed " << seed << ":" << history;
        }
        for (std::size_t index = 0; index < device.opened.size(); ++index) {
            // With two files, opens 0, 1, 2 must be a.mp3, b.wav, a.mp3. A stop and restart must
            // not open anything, or the order would shift here.
            EXPECT_EQ(device.opened[index], "Music\\" + files[index % fileCount]) << "seed " << seed << ":" << history;
        }
    }
}

TEST(Music, ErrorOfTheOpenReachesTheCallerUnchanged) {
    FakePlayer player;
    player.failAfter["open Music\\a.mp3"] = 0;
    BackgroundMusic music(player, [] { return std::uint64_t{0}; });
    music.ScanMusic([](const std::string& pattern) {
        return pattern == "Music\\*.mp3" ? std::vector<std::string>{"a.mp3"} : std::vector<std::string>{};
    });
    EXPECT_THROW(music.MusicStep(On), DeviceError);
    EXPECT_TRUE(music.Failed(0));
    // The only file has failed, so nothing is left to play.
    EXPECT_TRUE(music.Silenced());
    // From here neither a step nor a direct call may throw or reach the device; the log at the end
    // still holds just the one failed open.
    EXPECT_NO_THROW(music.MusicStep(On));
    EXPECT_NO_THROW(music.MusicStep(Off));
    EXPECT_NO_THROW(music.MusicNext());
    EXPECT_NO_THROW(music.MusicPlay());
    EXPECT_NO_THROW(music.MusicStop());
    EXPECT_EQ(player.log, (std::vector<std::string>{"FAILED open Music\\a.mp3"}));
}

TEST(Music, ScrollLockIsOnOnlyWhenToggledAndNotHeld) {
    struct Case {
        std::int16_t state;
        bool on;
    };
    // The last two cases set bits between the lowest and the highest to show that they do not
    // count: 0x0081 is on, 0xFF81 is off because its highest bit is set.
    for (const Case& c : {Case{0x0000, false}, Case{0x0001, true}, Case{HeldAndToggled, false}, Case{Held, false},
                          Case{static_cast<std::int16_t>(0xFF81), false}, Case{0x0081, true}}) {
        EXPECT_EQ(BackgroundMusic::ScrollLockOn(c.state), c.on) << std::hex << c.state;
    }
}

TEST(Music, ScanListsMp3ThenWavThenMidIncludingFolders) {
    std::vector<std::string> asked;
    std::map<std::string, std::vector<std::string>> folder{
        {"Music\\*.mp3", {".", "..", "x.mp3", "folder.mp3"}},
        {"Music\\*.wav", {"y.wav"}},
        {"Music\\*.mid", {"z.mid", ".."}},
    };
    FakePlayer player;
    player.failAfter["open Music\\folder.mp3"] = 0;  // a folder does not open
    BackgroundMusic music(player, [] { return std::uint64_t{0}; });
    music.ScanMusic([&](const std::string& pattern) {
        asked.push_back(pattern);
        // A pattern not in the map gives an empty list here; the check of the asked patterns is
        // what catches it.
        return folder[pattern];
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"Music\\*.mp3", "Music\\*.wav", "Music\\*.mid"}));
    // "." and ".." are dropped, but folder.mp3 stays, as its name does not tell it from a file. It
    // drops out only when opening it fails.
    EXPECT_EQ(music.MusicFiles(), (std::vector<std::string>{"x.mp3", "folder.mp3", "y.wav", "z.mid"}));

    std::vector<std::string> errors;
    for (int tick = 0; tick < 5; ++tick) {
        try {
            music.MusicStep(On);
        } catch (const DeviceError& error) {
            errors.push_back(error.what());
        }
        // Sent after the failed open too, where no play has ended. It must not move the music on a
        // second time: the five steps go x.mp3, folder.mp3, y.wav, z.mid, x.mp3, with y.wav not
        // skipped.
        music.MediaPlayerNotify(true);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"cannot open Music\\folder.mp3"}));
    // The error texts are gathered separately in this test, so the log holds only the failed call.
    EXPECT_EQ(
        player.log,
        Concat(
            {Starts("x.mp3"), {"FAILED open Music\\folder.mp3"}, Starts("y.wav"), Starts("z.mid"), Starts("x.mp3")}));
}

}  // namespace
