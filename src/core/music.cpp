#include "core/music.h"

const std::vector<std::string>& BackgroundMusic::Patterns() {
    static const std::vector<std::string> patterns{"Music\\*.mp3", "Music\\*.wav", "Music\\*.mid"};
    return patterns;
}

void BackgroundMusic::ScanMusic(const DirectoryListing& list) {
    for (const std::string& pattern : Patterns()) {
        for (const std::string& name : list(pattern)) {
            if (name == "." || name == "..") continue;
            files_.push_back(name);
        }
    }
    failed_.assign(files_.size(), false);
    failedCount_ = 0;
}

template <class Call>
void BackgroundMusic::ForCurrentFile(Call call) {
    try {
        call();
    } catch (...) {
        // The error goes on to the caller, which shows it; this file is done with, and
        // equal flags make the next step open the next one.
        failed_[static_cast<std::size_t>(trackIndex_)] = true;
        ++failedCount_;
        playing_ = false;
        stopped_ = false;
        throw;
    }
}

bool BackgroundMusic::PlayOverdue() const { return playing_ && overdueAt_ && clockMs_() >= *overdueAt_; }

void BackgroundMusic::MusicStep(std::int16_t scrollLockState) {
    if (files_.empty() || Silenced()) return;
    // The device never reported the end: count it ended, and the flags say move on.
    if (PlayOverdue()) playing_ = false;
    if (playing_ == stopped_) MusicNext();
    if (ScrollLockOn(scrollLockState)) {
        MusicPlay();
    } else {
        MusicStop();
    }
}

void BackgroundMusic::MusicNext() {
    if (files_.empty() || Silenced()) return;
    playing_ = false;
    stopped_ = true;
    const int count = static_cast<int>(files_.size());
    do {
        trackIndex_ = trackIndex_ + 1 > count - 1 ? 0 : trackIndex_ + 1;
    } while (failed_[static_cast<std::size_t>(trackIndex_)]);
    ForCurrentFile([this] {
        player_.SetFileName(std::string(Folder) + "\\" + files_[static_cast<std::size_t>(trackIndex_)]);
        player_.Open();
    });
    MusicPlay();
}

void BackgroundMusic::MusicPlay() {
    // Nothing is open before the first file, nor after the current one failed.
    if (trackIndex_ < 0 || failed_[static_cast<std::size_t>(trackIndex_)]) return;
    if (playing_) return;
    playing_ = true;
    stopped_ = false;
    overdueAt_.reset();
    // No resume: a play always starts from the beginning of the file.
    ForCurrentFile([this] {
        player_.Rewind();
        std::optional<std::uint32_t> lengthMs = player_.LengthMs();
        player_.Play();
        if (lengthMs) overdueAt_ = clockMs_() + *lengthMs + OverrunMs;
    });
}

void BackgroundMusic::MusicStop() {
    if (trackIndex_ < 0 || failed_[static_cast<std::size_t>(trackIndex_)]) return;
    if (stopped_) return;
    // The flags change before the stop, so the notification of the cut-short play, which
    // may come while the stop is still under way, finds the play already over.
    stopped_ = true;
    playing_ = false;
    ForCurrentFile([this] { player_.Stop(); });
}

void BackgroundMusic::MediaPlayerNotify(bool playSucceeded) {
    // Only a play in progress can end by itself; a stopped or superseded one already has.
    if (!playing_) return;
    // Some devices put the position back to 0 at the end of a file, so a successful end
    // counts on its own; a position at the end counts too.
    bool ended = playSucceeded;
    if (!ended) ForCurrentFile([this, &ended] { ended = player_.Position() == player_.Length(); });
    if (ended) playing_ = false;
}
