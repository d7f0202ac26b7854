#pragma once
// The splash countdown: a tick every TickMs, the progress strip grows Step pixels a tick up
// to Full, and the tick that fills it launches the game. After the launch the same timer
// follows the music, every MusicStepMs.

class Countdown {
public:
    static constexpr unsigned TickMs = 50;
    static constexpr int Step = 6;
    static constexpr int Full = 462;
    static constexpr int Ticks = (Full + Step - 1) / Step;  // the launching tick's number
    static constexpr unsigned LengthMs = Ticks * TickMs;    // from the first frame to the launch
    static constexpr unsigned MusicStepMs = 500;

    enum class TickResult {
        OpenOptions,  // Space was held: the options screen takes over, progress back to 0
        Advanced,     // the strip grew
        Launch,       // the strip is full: start the game (happens once)
    };

    // One timer tick before the launch.
    TickResult Tick(bool spaceHeld);

    // Enter: the next tick launches. No effect once launched.
    void Skip();

    int Progress() const { return progress_; }
    bool Launched() const { return launched_; }

private:
    int progress_ = 0;
    bool launched_ = false;
};
