#pragma once
// The running timers and their due times, for every backend. The clock is the backend's
// (backend::Now, microseconds); a backend's loop only asks when the next tick is due,
// waits until then, and calls FireDue.
//
// The rules, here and nowhere else:
//  - No drift: the next due time is the previous due time plus the interval.
//  - A late timer fires once and skips the ticks it missed, keeping its phase: no burst.
//  - Timers due at the same moment fire in the order they were started.
// TTimer::Fire (timer.cpp) adds the rest: no nested tick, no tick after the loop ended.

#include <cstdint>
#include <optional>

class TTimer;

namespace timers {

// Microseconds on the backend's steady clock.
using Time = std::uint64_t;

// Due one interval from now; a running timer starts over.
void Start(TTimer& timer, unsigned intervalMs);
void Stop(TTimer& timer);

// The earliest due time of the running timers; nothing when none runs.
std::optional<Time> NextDue();

// The shortest interval of the running timers, in milliseconds; nothing when none runs.
std::optional<unsigned> ShortestIntervalMs();

// Whole milliseconds from now until NextDue, rounded up and at most about 12 days (a
// backend's wait takes milliseconds); nothing when no timer runs.
std::optional<std::uint32_t> MillisecondsUntilNextDue(Time now);

// Fires every timer due at now or before, earliest first, each at most once. A handler may
// start, stop or destroy timers.
void FireDue(Time now);

// Forgets every timer (the headless backend's reset between tests).
void Clear();

}  // namespace timers
