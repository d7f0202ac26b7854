// SDL backend: the media player over SDL2_mixer (mp3, wav, mid).
//
// backend.h: OpenMedia
// os.h: none
//
// Implemented here: backend::OpenMedia and its device: open, seek to the start, play with
// one completion per play, stop, position and length. The mixer has one music channel,
// so one device plays at a time, as the launcher's single player needs. Not implemented:
// anything but music files. What it keeps (the pending play, the sound output's fate) is
// in sdl_state.h; backend::Shutdown closes the output (CloseSound). Depends on SDL2_mixer,
// loaded on first use (sdl_mixer_library.h).

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/os.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_mixer_library.h"
#include "platform/sdl/sdl_state.h"
#include "platform/unix/letter_case.h"
#include "platform/unix/unix_path.h"

namespace sdl {

namespace {

State::Media& Media() { return GetState().media; }

void OnMusicFinished();

// Opens the sound output once; the reason it could not be opened, or nothing.
const std::string& AudioError(const MixerLibrary& mixer) {
    State::Media& media = Media();
    std::string& error = media.audioError;
    if (media.audioTried) return error;
    media.audioTried = true;
    // MIDI goes through FluidSynth, which needs a General MIDI sound font: the one the
    // release archive carries in lib/ next to the program, else one the system has.
    if (!std::getenv("SDL_SOUNDFONTS")) {
        const std::string program = UnixPath(os::ExecutablePath());
        const std::string bundled = program.substr(0, program.rfind('/') + 1) + "lib/TimGM6mb.sf2";
        for (const std::string& font : {bundled, std::string("/usr/share/sounds/sf2/TimGM6mb.sf2"),
                                        std::string("/usr/share/sounds/sf2/default-GM.sf2"),
                                        std::string("/usr/share/sounds/sf2/FluidR3_GM.sf2")}) {
            struct stat info {};
            if (stat(font.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
                mixer.SetSoundFonts(font.c_str());
                break;
            }
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("No sound device: ") + SDL_GetError();
        return error;
    }
    mixer.Init(MIX_INIT_MP3 | MIX_INIT_MID);
    // 8192 frames (186 ms) a buffer: a quarter of the wake-ups of 2048 and a third of the
    // CPU while music plays beside a game; what is buffered still plays after a stop.
    if (mixer.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 8192) != 0) {
        error = std::string("No sound device: ") + Mix_GetError();
        return error;
    }
    mixer.HookMusicFinished(OnMusicFinished);
    return error;
}

}  // namespace

class MixerDevice : public backend::MediaDevice {
public:
    MixerDevice(const MixerLibrary& mixer, Mix_Music* music) : mixer_(mixer), music_(music) {}

    ~MixerDevice() override {
        *alive_ = false;
        if (Media().playing == this) {
            done_ = nullptr;
            Halt();
            Media().playing = nullptr;
        }
        mixer_.FreeMusic(music_);
    }

    void Seek(std::uint32_t position) override {
        startAt_ = position;
        ended_ = false;
        if (Media().playing == this && mixer_.PlayingMusic()) mixer_.SetMusicPosition(position / 1000.0);
    }

    void Play(std::function<void(TMPNotifyValue)> done) override {
        // One music channel: a pending play of this device is superseded, one of another
        // device is stopped. Either still gets its one completion.
        State::Media& media = Media();
        if (media.playing) {
            MixerDevice* previous = media.playing;
            std::function<void(TMPNotifyValue)> pending = std::move(previous->done_);
            previous->done_ = nullptr;
            Halt();
            if (pending) {
                Deliver(previous->alive_, std::move(pending),
                        previous == this ? TMPNotifyValue::nvSuperseded : TMPNotifyValue::nvAborted);
            }
        }
        const std::uint64_t number = ++media.playNumber;
        media.playing = this;
        done_ = std::move(done);
        ended_ = false;
        if (mixer_.PlayMusic(music_, 0) != 0) {
            Finish(number, TMPNotifyValue::nvFailure);
            return;
        }
        if (startAt_ > 0) mixer_.SetMusicPosition(startAt_ / 1000.0);
    }

    void Stop() override {
        if (Media().playing != this) return;
        // Where it stopped is where the next play starts, as with a paused device.
        startAt_ = Position();
        Halt();
    }

    std::uint32_t Position() override {
        if (ended_) return Length();
        if (Media().playing != this || !mixer_.PlayingMusic()) return startAt_;
        double seconds = mixer_.GetMusicPosition(music_);
        return seconds < 0 ? 0 : static_cast<std::uint32_t>(std::lround(seconds * 1000));
    }

    std::uint32_t Length() override { return LengthMs().value_or(0); }

    // Milliseconds are this device's only format. Some decoders cannot tell a duration.
    std::optional<std::uint32_t> LengthMs() override {
        double seconds = mixer_.MusicDuration(music_);
        if (seconds < 0) return std::nullopt;
        return static_cast<std::uint32_t>(std::lround(seconds * 1000));
    }

    // On the UI thread: the play numbered number has ended.
    static void Finish(std::uint64_t number, TMPNotifyValue value) {
        State::Media& media = Media();
        if (!media.playing || number != media.playNumber) return;
        MixerDevice* device = media.playing;
        media.playing = nullptr;
        if (value == TMPNotifyValue::nvSuccessful) {
            device->ended_ = true;
            device->startAt_ = 0;
        }
        auto done = std::move(device->done_);
        device->done_ = nullptr;
        if (done) Deliver(device->alive_, std::move(done), value);
    }

private:
    // Later, from the event loop, as a notification message arrives on Windows; never
    // once the device is closed.
    static void Deliver(const std::shared_ptr<bool>& alive, std::function<void(TMPNotifyValue)> done,
                        TMPNotifyValue value) {
        Post([alive = std::weak_ptr<bool>(alive), done = std::move(done), value] {
            auto token = alive.lock();
            if (token && *token) done(value);
        });
    }

    void Halt() {
        Media().halting = true;
        mixer_.HaltMusic();
        Media().halting = false;
    }

    const MixerLibrary& mixer_;
    Mix_Music* music_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<void(TMPNotifyValue)> done_;
    std::uint32_t startAt_ = 0;
    bool ended_ = false;
};

// Stands in for every file once the missing sound library or device has been reported:
// it opens, and each play fails at once, short of the end, so the music stays where it
// is, silent, without a box for every file.
class SilentDevice : public backend::MediaDevice {
public:
    void Seek(std::uint32_t) override {}
    void Play(std::function<void(TMPNotifyValue)> done) override {
        Post([alive = std::weak_ptr<bool>(alive_), done = std::move(done)] {
            if (alive.lock()) done(TMPNotifyValue::nvFailure);
        });
    }
    void Stop() override {}
    std::uint32_t Position() override { return 0; }
    std::uint32_t Length() override { return 1; }
    // Not known: the failed plays are not counted as ended, so the music stays put.
    std::optional<std::uint32_t> LengthMs() override { return std::nullopt; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

namespace {

// Runs on the mixer's audio thread for a natural end, or inside Mix_HaltMusic on ours.
void OnMusicFinished() {
    const bool halting = Media().halting;
    const TMPNotifyValue value = halting ? TMPNotifyValue::nvAborted : TMPNotifyValue::nvSuccessful;
    const std::uint64_t number = Media().playNumber;
    if (halting) {
        MixerDevice::Finish(number, value);
    } else {
        Post([number, value] { MixerDevice::Finish(number, value); });
    }
}

}  // namespace

void CloseSound() {
    State::Media& media = Media();
    const MixerLibrary* mixer = media.mixer && media.mixerError.empty() ? &media.mixer->functions : nullptr;
    if (!media.audioTried) return;
    if (mixer && media.audioError.empty()) {
        // No completion comes from the audio thread after this.
        mixer->HookMusicFinished(nullptr);
        mixer->CloseAudio();
        mixer->Quit();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace sdl

namespace backend {

std::unique_ptr<MediaDevice> OpenMedia(const std::string& path) {
    const std::string file = SystemPath(path);
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) throw EMCIDeviceError("Cannot open \"" + path + "\": " + std::strerror(errno));
    // SDL2_mixer crashes on a folder named like a MIDI file: only files go to it.
    if (!S_ISREG(info.st_mode)) throw EMCIDeviceError("Cannot open \"" + path + "\": it is not a file");
    const sdl::MixerLibrary* mixer = sdl::Mixer();
    const std::string& soundError = mixer ? sdl::AudioError(*mixer) : sdl::MixerLoadError();
    if (!soundError.empty()) {
        // No sound library or no sound device: the player's open error shows it, once
        // per run; then the music is silent.
        bool& shown = sdl::GetState().media.soundErrorShown;
        if (shown) return std::make_unique<sdl::SilentDevice>();
        shown = true;
        throw EMCIDeviceError(soundError);
    }
    Mix_Music* music = mixer->LoadMUS(file.c_str());
    if (!music) throw EMCIDeviceError("Cannot play \"" + path + "\": " + Mix_GetError());
    return std::make_unique<sdl::MixerDevice>(*mixer, music);
}

}  // namespace backend
