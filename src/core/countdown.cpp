/*
 * Adds a fixed step per tick and latches the launch so that it is reported once.
 */
#include "core/countdown.h"

Countdown::TickResult Countdown::Tick(bool spaceHeld) {
    if (spaceHeld) {
        progress_ = 0;
        return TickResult::OpenOptions;
    }
    progress_ += Step;
    // After Skip, 462 + 6 is cut back to 462.
    if (progress_ > Full) progress_ = Full;
    if (progress_ >= Full && !launched_) {
        launched_ = true;
        return TickResult::Launch;
    }
    return TickResult::Advanced;
}

void Countdown::Skip() {
    if (!launched_) progress_ = Full;
}
