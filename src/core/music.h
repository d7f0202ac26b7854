#pragma once
// Background music while the game runs: the files of the Music folder play one after
// another in a loop while Scroll Lock is on, and stop when it is off.
//
// Two flags carry the state. MusicPlaying is true from the start of a play until it ends or
// is stopped; MusicStopped is true after a stop. They are equal only when nothing is open
// yet or the current track is finished with (it ended by itself, or it failed): the next
// step then opens the next file.
//
// A file that fails (its open, or any later call on the player while it is the current
// file) is marked failed and never touched again: its error reaches the caller once and the
// next step moves on to the next file. Once every file has failed, the music is silent for
// good and steps call nothing.
//
// A play that has run OverrunMs past the file's length counts as ended even though the
// device never said so (a wave driver can wait for ever on a buffer): the step that finds
// it so moves on to the next file, which closes the old one, so its notification can no
// longer come and count a second time. Plays are never paused (Scroll Lock off stops
// them), so the time since the play began is a sound measure.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The one media player the music uses. Open, Rewind, Play and Stop may throw; the music lets
// those errors through to its caller.
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    virtual void SetFileName(const std::string& path) = 0;  // used by the next Open
    virtual void Open() = 0;                                // closes the file open before, then opens the named one
    virtual void Rewind() = 0;                              // back to the start, waits
    virtual void Play() = 0;                                // returns at once; a completion notification follows
    virtual void Stop() = 0;                                // waits
    virtual std::uint32_t Position() = 0;
    virtual std::uint32_t Length() = 0;  // in the device's own unit, that of Position
    // The length in milliseconds; nothing when the device cannot tell.
    virtual std::optional<std::uint32_t> LengthMs() = 0;
};

// Milliseconds on a steady clock.
using MusicClock = std::function<std::uint64_t()>;

// Entry names matching a wildcard pattern such as "Music\*.mp3", in file-system order.
using DirectoryListing = std::function<std::vector<std::string>(const std::string& pattern)>;

class BackgroundMusic {
public:
    static constexpr const char* Folder = "Music";
    // Listed in this order, so all .mp3 files play before the .wav and .mid ones.
    static const std::vector<std::string>& Patterns();

    // How long a play may run past its file's length before it counts as ended.
    static constexpr std::uint32_t OverrunMs = 2000;

    BackgroundMusic(MusicPlayer& player, MusicClock clockMs) : player_(player), clockMs_(std::move(clockMs)) {}

    // Builds the list once, at start. Directories that match a pattern are listed too.
    void ScanMusic(const DirectoryListing& list);

    // One step while the game runs; scrollLockState is the key state as read from the system.
    void MusicStep(std::int16_t scrollLockState);

    void MusicNext();
    void MusicPlay();
    void MusicStop();

    // A play request ended; playSucceeded when it reports that it played to its end.
    void MediaPlayerNotify(bool playSucceeded);

    // On: toggled and not held down at this moment.
    static bool ScrollLockOn(std::int16_t keyState) { return keyState > 0; }

    const std::vector<std::string>& MusicFiles() const { return files_; }
    bool MusicPlaying() const { return playing_; }
    bool MusicStopped() const { return stopped_; }
    bool Failed(int index) const { return failed_.at(static_cast<std::size_t>(index)); }
    // Every file has failed: the music stays silent for the rest of the run.
    bool Silenced() const { return !files_.empty() && failedCount_ == files_.size(); }

private:
    // Runs a player call for the current file; if it throws, the file is given up on.
    template <class Call>
    void ForCurrentFile(Call call);
    bool PlayOverdue() const;

    MusicPlayer& player_;
    MusicClock clockMs_;
    // When the play in progress counts as ended without its notification; nothing when the
    // device could not tell its length.
    std::optional<std::uint64_t> overdueAt_;
    std::vector<std::string> files_;
    std::vector<bool> failed_;
    std::size_t failedCount_ = 0;
    int trackIndex_ = -1;
    bool playing_ = false;
    bool stopped_ = false;
};
