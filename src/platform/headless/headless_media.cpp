// Headless backend: a scripted media device that logs what it is asked to do; a test ends
// each play with the result it chooses. Not implemented: any sound.
// Depends on the C++ standard library only.
//
// backend.h: OpenMedia
// os.h: none

#include "platform/headless/state.h"

using headless::GetState;

namespace {

// Position, length, log and pending plays live in the shared state, so two open devices report the
// same position; a pending play is tied to its device by address.
class ScriptedDevice : public backend::MediaDevice {
public:
    explicit ScriptedDevice(std::string path) : path_(std::move(path)) {}
    // Drops this device's pending play without calling its callback, so no entry keeps the address
    // of a destroyed device.
    ~ScriptedDevice() override {
        auto& plays = GetState().pendingPlays;
        for (auto it = plays.begin(); it != plays.end();) it = it->device == this ? plays.erase(it) : it + 1;
        GetState().mediaLog.push_back("close " + path_);
    }
    void Seek(std::uint32_t position) override {
        GetState().mediaPosition = position;
        GetState().mediaLog.push_back("seek " + std::to_string(position));
    }
    void Play(std::function<void(TMPNotifyValue)> done) override {
        auto& plays = GetState().pendingPlays;
        // A new play supersedes the one still pending.
        std::vector<headless::PendingPlay> superseded;
        // Moves this device's entry out before erasing it; plays of other devices stay queued in
        // their order.
        for (auto it = plays.begin(); it != plays.end();) {
            if (it->device == this) {
                superseded.push_back(std::move(*it));
                it = plays.erase(it);
            } else {
                ++it;
            }
        }
        // The new play is queued and logged before the old callback runs, because that callback
        // may call Play or Stop again and must find the list complete.
        plays.push_back({std::move(done), this});
        GetState().mediaLog.push_back("play");
        for (auto& play : superseded) play.done(TMPNotifyValue::nvSuperseded);
    }
    void Stop() override {
        GetState().mediaLog.push_back("stop");
        auto& plays = GetState().pendingPlays;
        // Play leaves at most one entry per device, so the first match is the one. The callback is
        // moved out before the erase destroys it, and the loop ends after the call, which may have
        // changed the list and made the iterator invalid.
        for (auto it = plays.begin(); it != plays.end();) {
            if (it->device == this) {
                auto done = std::move(it->done);
                plays.erase(it);
                done(TMPNotifyValue::nvAborted);
                return;
            }
            ++it;
        }
    }
    std::uint32_t Position() override { return GetState().mediaPosition; }
    std::uint32_t Length() override { return GetState().mediaLength; }
    // The scripted device counts in milliseconds.
    std::optional<std::uint32_t> LengthMs() override { return GetState().mediaLength; }

private:
    std::string path_;
};

}  // namespace

namespace backend {

std::unique_ptr<MediaDevice> OpenMedia(const std::string& path) {
    auto& state = GetState();
    // Matches the path exactly, letter case included. The entry is not used up, so opening this
    // path keeps failing until Reset.
    auto failure = state.mediaOpenFailures.find(path);
    if (failure != state.mediaOpenFailures.end()) {
        state.mediaLog.push_back("open failed " + path);
        throw EMCIDeviceError(failure->second);
    }
    state.mediaLog.push_back("open " + path);
    return std::make_unique<ScriptedDevice>(path);
}

}  // namespace backend

namespace headless {

const std::vector<std::string>& MediaLog() { return GetState().mediaLog; }
void ClearMediaLog() { GetState().mediaLog.clear(); }
void FailMediaOpen(const std::string& path, const std::string& message) {
    GetState().mediaOpenFailures[path] = message;
}
void SetMediaLength(std::uint32_t length) { GetState().mediaLength = length; }
void SetMediaPosition(std::uint32_t position) { GetState().mediaPosition = position; }

// Ends the oldest pending play, whichever device it belongs to, and returns false when none is
// pending. The entry goes before the callback runs, so a callback that starts the next play leaves
// that one pending for a later call.
bool FinishPlay(TMPNotifyValue value) {
    auto& plays = GetState().pendingPlays;
    if (plays.empty()) return false;
    auto done = std::move(plays.front().done);
    plays.erase(plays.begin());
    done(value);
    return true;
}

std::size_t PendingPlays() { return GetState().pendingPlays.size(); }

}  // namespace headless
