/*
 * Forwards each MusicPlayer call to one TMediaPlayer, so that code written against the interface
 * can drive a form's player without depending on the toolkit.
 */
#pragma once
// The main screen's media player as the music's player. Its errors pass through unchanged.

#include "core/music.h"
#include "platform/toolkit/toolkit.h"

class TMusicPlayerAdapter : public MusicPlayer {
public:
    explicit TMusicPlayerAdapter(TMediaPlayer& player) : player_(player) {}
    void SetFileName(const std::string& path) override { player_.FileName = path; }
    void Open() override { player_.Open(); }
    void Rewind() override { player_.Rewind(); }
    void Play() override { player_.Play(); }
    void Stop() override { player_.Stop(); }
    std::uint32_t Position() override { return player_.Position(); }
    std::uint32_t Length() override { return player_.Length(); }
    std::optional<std::uint32_t> LengthMs() override { return player_.LengthMs(); }

private:
    // Held by reference and not owned, so the player must outlive this adapter.
    TMediaPlayer& player_;
};
