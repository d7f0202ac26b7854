#pragma once
// Shared state of the headless backend; one instance per process, emptied by Reset.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/toolkit/backend.h"
#include "platform/toolkit/pixel_scale.h"
#include "platform/toolkit/window_list.h"
#include "platform/headless/headless.h"

namespace backend {

// Places and areas in device pixels, as a window system has them.
struct NativeWindow : WindowRecord {
    PixelScale scale;           // chosen when the window is made
    int left = 0, top = 0;      // where it was last shown
    TRect invalid{0, 0, 0, 0};  // waiting to be painted again; empty when nothing is
};

}  // namespace backend

namespace headless {

struct PendingPlay {
    std::function<void(TMPNotifyValue)> done;
    const void* device = nullptr;
};

// From the environment, for a whole run of the tests at one scale.
std::optional<double> StartingRatio();
int StartingScreen(int atRatioOne);

// What only the test's thread touches, with the values every test starts from.
struct UiState {
    std::uint64_t now = 0;
    bool quitRequested = false;
    // The desktop's ratio to 96 DPI (nothing: unknown) and its screen in device pixels; the
    // test runner's ZEMBRA_HEADLESS_RATIO sets the ratio every test starts from, with a
    // screen as much larger.
    std::optional<double> desktopRatio = StartingRatio();
    int screenWidth = StartingScreen(1024), screenHeight = StartingScreen(768);
    WindowList<backend::NativeWindow> windows;
    std::vector<ErrorBox> errorBoxes;
    std::function<void()> errorBoxHook;
    std::vector<DrawnPicture> drawnPictures;  // by the last Paint
    std::array<std::int16_t, 256> keys{};
    std::string executablePath = "C:\\Launcher\\zembra.exe";
    std::map<std::string, std::vector<std::string>> directoryEntries;
    std::set<std::string> files;  // lower-case paths
    std::vector<std::string> createdDirectories;
    std::vector<std::string> registeredFonts;
    std::map<std::string, std::string> fileBytes;  // settings files by lower-case path
    bool refuseProfileWrites = false;
    std::vector<std::string> refusedPlaces;  // lower-case folders, each ending in "\"
    std::string userCopyRoot = "C:\\Users\\Player\\AppData\\Local\\VirtualStore";
    std::vector<std::string> mediaLog;
    std::map<std::string, std::string> mediaOpenFailures;
    std::uint32_t mediaLength = 1000;
    std::uint32_t mediaPosition = 0;
    std::vector<PendingPlay> pendingPlays;
};

// What worker threads share with the test's thread (guarded by State::mutex), with the
// values every test starts from.
struct SharedState {
    std::deque<std::function<void()>> posted;
    std::vector<StartedProcess> started;
    std::string failNextStart;
    std::uint64_t gamesEnded = 0;
};

struct State : UiState, SharedState {
    std::mutex mutex;
    std::condition_variable changed;
    int liveWorkers = 0;
    bool discardPosted = false;  // set while Reset waits for the workers to finish
};

State& GetState();

// Runs work posted by workers, on the calling (UI) thread.
void RunPosted();

}  // namespace headless
