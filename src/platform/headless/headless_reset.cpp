// Headless backend: emptying the state between tests. Depends on the C++ standard library
// only.

#include "platform/toolkit/timer_queue.h"
#include "platform/headless/state.h"

namespace headless {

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
