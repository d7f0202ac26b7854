#include "platform/toolkit/backend.h"
#include "platform/toolkit/timer_queue.h"
#include "platform/toolkit/toolkit.h"

TTimer::TTimer(TForm* owner, std::string name, unsigned intervalMs)
    : TComponent(owner, std::move(name)), interval_(intervalMs) {}

TTimer::~TTimer() {
    if (enabled_) timers::Stop(*this);
    if (destroyedWhileFiring_) *destroyedWhileFiring_ = true;
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(unsigned intervalMs) {
    if (intervalMs == interval_) return;
    interval_ = intervalMs;
    Restart();
}

void TTimer::Restart() {
    timers::Stop(*this);
    if (enabled_ && interval_ > 0) timers::Start(*this, interval_);
}

// Called by the timer queue (timer_queue.cpp), which keeps the schedule.
void TTimer::Fire() {
    // A tick whose handler is still running (an error box is open in it) is skipped. Once
    // the loop has ended no tick runs: an error box shown while the screens are destroyed
    // must not let the countdown start the game after the player quit.
    if (firing_ || !enabled_ || Application->Terminated()) return;
    // The handler may destroy this timer: it then runs from a copy, and nothing of the
    // timer is touched after it.
    bool destroyed = false;
    destroyedWhileFiring_ = &destroyed;
    firing_ = true;
    Application->Dispatch([this] {
        if (TNotifyEvent handler = OnTimer) handler(this);
    });
    if (destroyed) return;
    firing_ = false;
    destroyedWhileFiring_ = nullptr;
}

std::uint64_t SteadyClockMs() { return backend::Now() / 1000; }
