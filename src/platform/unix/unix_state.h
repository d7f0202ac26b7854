#pragma once
// What the Unix part of the Linux backend keeps between calls, from any thread. One
// instance, inside the backend's state (sdl/sdl_state.h), which defines GetState and
// empties it when the backend shuts down.
// Calls beyond POSIX: none.

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace unixos {

struct State {
    std::mutex mutex;                          // guards what follows: the UI thread and the game's worker use it
    std::set<std::string> reportedTopics;      // ReportOnce (report.h)
    std::vector<std::string> gameFontFolders;  // game_fonts.h, in the order of registration
};

State& GetState();

}  // namespace unixos
