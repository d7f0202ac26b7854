// The contract test's driver on the SDL backend: its real loop and clock, SDL2_mixer
// playing a short wav through SDL's dummy audio output (in real time, no sound card), a
// settings file on disk (real_backend_driver.cpp). No display is needed: SDL's dummy video
// driver is used.

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "contract_driver.h"
#include "platform/sdl/sdl_internal.h"
#include "real_backend_driver.h"

namespace contract {

void SetUp() {
    sdl::VideoDriver = "dummy";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MakeTestFolder("varnholt-contract-" + std::to_string(getpid()));
}

void Busy(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace contract
