/*
 * Keeps the running timers in one unsorted list, with times in microseconds, and tells the backend
 * when to wake next. Start and Stop change the list, and FireDue runs what is due, earliest first.
 * Nothing here locks the list.
 */
#include "platform/toolkit/timer_queue.h"

#include <algorithm>
#include <vector>

#include "platform/toolkit/backend.h"
#include "platform/toolkit/toolkit.h"

namespace timers {

namespace {

struct Entry {
    TTimer* timer;
    Time interval;
    Time due;
    std::uint64_t order;  // start order, for equal due times
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::uint64_t startCount = 0;

void Changed() { backend::WakeAt(NextDue()); }

// True when the timer was running.
bool Remove(TTimer& timer) {
    auto& entries = Entries();
    const std::size_t before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.timer == &timer; }),
                  entries.end());
    return entries.size() != before;
}

}  // namespace

void Start(TTimer& timer, unsigned intervalMs) {
    // A timer has at most one entry; starting it again counts its interval from now.
    Remove(timer);
    // At least one microsecond, since FireDue divides by the interval.
    const Time interval = std::max<Time>(1, Time{intervalMs} * 1000);
    Entries().push_back({&timer, interval, backend::Now() + interval, ++startCount});
    Changed();
}

void Stop(TTimer& timer) {
    if (Remove(timer)) Changed();
}

std::optional<Time> NextDue() {
    std::optional<Time> earliest;
    for (const Entry& entry : Entries()) {
        if (!earliest || entry.due < *earliest) earliest = entry.due;
    }
    return earliest;
}

std::optional<unsigned> ShortestIntervalMs() {
    std::optional<Time> shortest;
    for (const Entry& entry : Entries()) {
        if (!shortest || entry.interval < *shortest) shortest = entry.interval;
    }
    if (!shortest) return std::nullopt;
    return static_cast<unsigned>(*shortest / 1000);
}

std::optional<std::uint32_t> MillisecondsUntilNextDue(Time now) {
    std::optional<Time> due = NextDue();
    if (!due) return std::nullopt;
    if (*due <= now) return 0;
    // Rounded up so that a wait does not end early: 1 to 1000 microseconds left give 1 ms.
    return static_cast<std::uint32_t>(std::min<Time>((*due - now + 999) / 1000, Time{1} << 30));
}

// Missed ticks merge into one: due at 1000 with interval 100, a call at 1250 fires once and sets
// 1300.
void FireDue(Time now) {
    for (;;) {
        // Searched afresh on each pass, because a handler may have changed the list and moved its
        // entries.
        Entry* next = nullptr;
        for (Entry& entry : Entries()) {
            if (entry.due > now) continue;
            if (!next || entry.due < next->due || (entry.due == next->due && entry.order < next->order)) next = &entry;
        }
        if (!next) break;
        // The first due time after now on the timer's own schedule.
        next->due += ((now - next->due) / next->interval + 1) * next->interval;
        // The handler may start, stop or destroy timers; the entry is not touched after.
        next->timer->Fire();
    }
    Changed();
}

void Clear() {
    Entries().clear();
    startCount = 0;
}

}  // namespace timers
