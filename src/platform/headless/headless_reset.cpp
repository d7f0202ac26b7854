// Headless backend: emptying the state between tests. Depends on the C++ standard library
// only.

#include "platform/timer_queue.h"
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
        state.posted.clear();
        state.started.clear();
        state.failNextStart.clear();
        state.gamesEnded = 0;
        state.discardPosted = false;
    }
    state.now = 0;
    state.quitRequested = false;
    state.screenWidth = 1024;
    state.screenHeight = 768;
    timers::Clear();
    state.errorBoxes.clear();
    state.errorBoxHook = nullptr;
    state.keys = {};
    state.executablePath = "C:\\Launcher\\zembra.exe";
    state.directoryEntries.clear();
    state.files.clear();
    state.createdDirectories.clear();
    state.registeredFonts.clear();
    state.profiles.clear();
    state.refuseProfileWrites = false;
    state.mediaLog.clear();
    state.mediaOpenFailures.clear();
    state.mediaLength = 1000;
    state.mediaPosition = 0;
    state.pendingPlays.clear();
}

}  // namespace headless
