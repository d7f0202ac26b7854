#pragma once
// What the toolkit contract test needs from the backend it runs on: one implementation per
// backend (headless, SDL, Win32), the test itself is the same for all.

#include <functional>
#include <string>

namespace contract {

// Before the backend starts for a test, and after it has stopped: what the test needs
// around the backend made ready, and everything of the test gone after it.
void SetUp();
void TearDown();

// Runs the backend's loop (timers, posted work, media completions) until done() holds or
// timeoutMs of the backend's clock have passed. False on the time-out.
bool RunUntil(const std::function<bool()>& done, unsigned timeoutMs);

// Keeps the UI thread busy for ms of the backend's clock, as a slow handler would.
void Busy(unsigned ms);

// A short sound file that plays to its end within about 200 ms, and another like it for a
// second device: a file is open on one device at a time (MCI refuses a second open).
std::string SoundFile();
std::string OtherSoundFile();

// A settings-file path in a folder of the test's own.
std::string SettingsPath();

}  // namespace contract
