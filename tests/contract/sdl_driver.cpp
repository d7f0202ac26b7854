// The contract test's driver on the SDL backend: its real loop and clock, SDL2_mixer
// playing a short wav through SDL's dummy audio output (in real time, no sound card), a
// settings file on disk. No display is needed: SDL's dummy video driver is used.

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "contract_driver.h"
#include "platform/backend.h"
#include "platform/toolkit.h"

namespace fs = std::filesystem;

namespace contract {

namespace {

fs::path folder;

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 150 ms of 16-bit mono silence at 22050 Hz.
void WriteWav(const fs::path& path) {
    const std::uint32_t rate = 22050, samples = rate * 150 / 1000, dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, 1, 2);  // mono
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, rate * 2, 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < dataBytes; ++i) out.put('\0');
}

}  // namespace

void SetUp() {
    static const bool initialized = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend::Initialize("Varnholt Launcher");
        return true;
    }();
    (void)initialized;
    folder = fs::temp_directory_path() / ("varnholt-contract-" + std::to_string(getpid()));
    fs::create_directories(folder);
    WriteWav(folder / "tone.wav");
}

void TearDown() { fs::remove_all(folder); }

bool RunUntil(const std::function<bool()>& done, unsigned timeoutMs) {
    const std::uint64_t deadline = backend::Now() + std::uint64_t{timeoutMs} * 1000;
    TTimer poll(nullptr, "poll", 5);
    poll.OnTimer = [&](TObject*) {
        if (done() || backend::Now() >= deadline) backend::QuitLoop();
    };
    poll.SetEnabled(true);
    backend::RunLoop();
    return done();
}

void Busy(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string SoundFile() { return (folder / "tone.wav").string(); }

std::string SettingsPath() { return (folder / "zembra.ini").string(); }

}  // namespace contract
