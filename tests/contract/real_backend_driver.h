#pragma once
// The part of the contract driver that the backends with a real loop, clock and files
// share (SDL, Win32): RunUntil, TearDown, SoundFile and SettingsPath are defined by
// real_backend_driver.cpp; each backend's own driver defines SetUp and Busy.

#include <string>

namespace contract {

// Makes the test's folder under the system's temporary one, named after name (unique per
// process), with the two sound files in it: 150 ms of silence each.
void MakeTestFolder(const std::string& name);

}  // namespace contract
