// Headless backend: worker threads (real ones), their completions posted to the test's
// thread, and the game's process, which runs until the test ends it. Not implemented: any
// real process. Depends on the C++ standard library's threads.
//
// backend.h: StartThread, Synchronize
// os.h: StartProcess, WaitForProcess

#include <chrono>
#include <thread>

#include "platform/os.h"
#include "platform/headless/state.h"

using headless::GetState;

namespace backend {

void StartThread(std::function<void()> body) {
    auto& state = GetState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        ++state.liveWorkers;
    }
    std::thread([body = std::move(body)] {
        body();
        auto& state = GetState();
        std::lock_guard<std::mutex> lock(state.mutex);
        --state.liveWorkers;
        state.changed.notify_all();
    }).detach();
}

void Synchronize(const std::function<void()>& work) {
    auto& state = GetState();
    std::unique_lock<std::mutex> lock(state.mutex);
    // After a reset the screens are gone: like a process that has ended, run nothing.
    if (state.discardPosted) return;
    bool done = false;
    state.posted.push_back([&] {
        work();
        std::lock_guard<std::mutex> doneLock(state.mutex);
        done = true;
        state.changed.notify_all();
    });
    state.changed.notify_all();
    state.changed.wait(lock, [&] { return done || state.discardPosted; });
}

}  // namespace backend

namespace headless {

void RunPosted() {
    auto& state = GetState();
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.posted.empty()) return;
            work = std::move(state.posted.front());
            state.posted.pop_front();
        }
        work();
    }
}

bool RunPostedWork(unsigned timeoutMs) {
    auto& state = GetState();
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        if (!state.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return !state.posted.empty(); })) {
            return false;
        }
    }
    RunPosted();
    return true;
}

std::vector<StartedProcess> StartedProcesses(std::size_t atLeast, unsigned timeoutMs) {
    auto& state = GetState();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state.started.size() >= atLeast; });
    return state.started;
}

void FailNextProcessStart(const std::string& reason) {
    std::lock_guard<std::mutex> lock(GetState().mutex);
    GetState().failNextStart = reason;
}

void EndGame() {
    auto& state = GetState();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.gamesEnded;
    state.changed.notify_all();
}

}  // namespace headless

namespace os {

ProcessStart StartProcess(const std::string& commandLine, const std::optional<std::string>& workingDirectory) {
    auto& state = GetState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.changed.notify_all();
    if (!state.failNextStart.empty()) {
        std::string reason = std::move(state.failNextStart);
        state.failNextStart.clear();
        return {false, reason, {}};
    }
    state.started.push_back({commandLine, workingDirectory});
    // The handle counts games: this one runs until the count of ended games passes it.
    return {true, "", {state.started.size()}};
}

void WaitForProcess(Process process) {
    if (process.handle == 0) return;
    auto& state = GetState();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.changed.wait(lock, [&] { return state.gamesEnded >= process.handle || state.discardPosted; });
}

}  // namespace os
