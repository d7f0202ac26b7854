// SDL2_mixer is loaded at the first media open: not before it, and with the reason in
// the media player's error when it cannot be.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/toolkit/backend.h"
#include "platform/toolkit/toolkit.h"
#include "platform/sdl/sdl_mixer_library.h"

namespace {

// Half a second of silence: 8000 Hz, mono, 16-bit PCM.
std::string WriteHalfSecondWav() {
    const std::string path = "/tmp/zembra-mixer-test-" + std::to_string(getpid()) + ".wav";
    const std::uint32_t rate = 8000, samples = rate / 2, dataSize = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        for (int i = 0; i < 2; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    out << "RIFF";
    u32(36 + dataSize);
    out << "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataSize);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
    return path;
}

TEST(MixerLibrary, ALibraryThatCannotServeIsRefusedWithTheReason) {
    struct Case {
        const char* library;
        const char* error;
    } cases[] = {
        {"libzembra-no-such-library.so.0",
         "libzembra-no-such-library.so.0: cannot open shared object file: No such file or directory"},
        // A library that loads but is not SDL2_mixer.
        {"libSDL2-2.0.so.0", "libSDL2-2.0.so.0 has no Mix_SetSoundFonts"},
    };
    for (const Case& c : cases) {
        sdl::MixerLoad load = sdl::LoadMixer(c.library);
        EXPECT_EQ(load.error, c.error) << c.library;
    }
}

TEST(MixerLibrary, TheInstalledLibraryIsLoadedAtTheFirstOpen) {
    EXPECT_EQ(dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "SDL2_mixer is loaded before any media is opened";
    // No sound card is needed to open a file and read its length.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string wav = WriteHalfSecondWav();
    std::unique_ptr<backend::MediaDevice> device = backend::OpenMedia(wav);
    EXPECT_NE(dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(device->Length(), 500u);
    EXPECT_EQ(device->Position(), 0u);
    device.reset();
    std::remove(wav.c_str());
}

// Without a sound device the first open says so, once; every later open succeeds on a
// device that plays nothing, so the music is silent instead of one box per file.
TEST(MixerLibrary, AMissingSoundDeviceIsReportedOnceThenTheMusicIsSilent) {
    setenv("SDL_AUDIODRIVER", "zembra-no-such-driver", 1);
    const std::string wav = WriteHalfSecondWav();
    try {
        backend::OpenMedia(wav);
        ADD_FAILURE() << "opened without a sound device";
    } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(error.Message().rfind("No sound device: ", 0), 0u) << error.Message();
    }
    for (int open = 0; open < 3; ++open) {
        std::unique_ptr<backend::MediaDevice> device;
        ASSERT_NO_THROW(device = backend::OpenMedia(wav)) << "open " << open + 2;
        device->Seek(0);
        device->Stop();
        EXPECT_NE(device->Position(), device->Length()) << "a silent file never reads as played to its end";
    }
    std::remove(wav.c_str());
}

}  // namespace
