// The contract driver's part for a backend with a real loop and clock: the loop runs until
// the test's condition holds, the files are real files in a folder of the test's own.

#include "real_backend_driver.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "contract_driver.h"
#include "platform/toolkit/backend.h"
#include "platform/toolkit/toolkit.h"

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

void MakeTestFolder(const std::string& name) {
    folder = fs::temp_directory_path() / name;
    fs::create_directories(folder);
    WriteWav(folder / "tone.wav");
    WriteWav(folder / "other.wav");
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

std::string SoundFile() { return (folder / "tone.wav").u8string(); }

std::string OtherSoundFile() { return (folder / "other.wav").u8string(); }

std::string SettingsPath() { return (folder / "zembra.ini").u8string(); }

}  // namespace contract
