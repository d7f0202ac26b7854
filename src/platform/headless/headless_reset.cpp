// Headless backend: emptying the state between tests. Depends on the C++ standard library
// only.

#include <cmath>
#include <cstdlib>

#include "core/display_scale.h"
#include "platform/toolkit/timer_queue.h"
#include "platform/headless/state.h"

namespace headless {

std::optional<double> StartingRatio() {
    const char* given = std::getenv("ZEMBRA_HEADLESS_RATIO");
    return given ? display_scale::ParseNumber(given) : std::optional<double>(1.0);
}

int StartingScreen(int atRatioOne) { return static_cast<int>(std::lround(atRatioOne * StartingRatio().value_or(1.0))); }

void Reset() {
    State& state = GetState();
    {
        // Release workers still waiting on a game or on the UI thread, and wait for them.
        std::unique_lock<std::mutex> lock(state.mutex);
        state.discardPosted = true;
        state.changed.notify_all();
        state.changed.wait(lock, [&] { return state.liveWorkers == 0; });
        static_cast<SharedState&>(state) = SharedState{};
        state.discardPosted = false;
    }
    timers::Clear();
    static_cast<UiState&>(state) = UiState{};
}

}  // namespace headless
