#pragma once
// The splash countdown: the progress strip grows 6 pixels a tick up to 462, and the
// tick that fills it launches the game.

class Countdown {
public:
    static constexpr int Step = 6;
    static constexpr int Full = 462;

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
