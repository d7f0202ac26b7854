// SDL backend: SDL2_mixer found and loaded at run time (see sdl_mixer_library.h).
// Not implemented: any other library than SDL2_mixer 2.x. Depends on dlopen.

#include "platform/sdl/sdl_mixer_library.h"

#include <dlfcn.h>

#include "platform/sdl/sdl_state.h"

namespace sdl {

namespace {

// The soname of every SDL2_mixer 2.x.
constexpr const char* InstalledMixer = "libSDL2_mixer-2.0.so.0";

// The library must define the function; the call goes to the definition the process's
// global scope offers, as it would had the program been linked with the library, so a
// preloaded library that wraps the function still comes first.
template <class Function>
void Find(void* handle, const std::string& library, Function& function, const char* name, std::string& error) {
    if (!error.empty()) return;  // the first missing one is the one reported
    void* symbol = dlsym(handle, name) ? dlsym(RTLD_DEFAULT, name) : nullptr;
    if (!symbol) {
        error = library + " has no " + name;
        return;
    }
    function = reinterpret_cast<Function>(symbol);
}

}  // namespace

MixerLoad LoadMixer(const std::string& library) {
    MixerLoad load;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* reason = dlerror();
        load.error = reason ? reason : library + ": cannot be loaded";
        return load;
    }
    MixerLibrary& f = load.functions;
    std::string& e = load.error;
    Find(handle, library, f.SetSoundFonts, "Mix_SetSoundFonts", e);
    Find(handle, library, f.Init, "Mix_Init", e);
    Find(handle, library, f.OpenAudio, "Mix_OpenAudio", e);
    Find(handle, library, f.HookMusicFinished, "Mix_HookMusicFinished", e);
    Find(handle, library, f.LoadMUS, "Mix_LoadMUS", e);
    Find(handle, library, f.FreeMusic, "Mix_FreeMusic", e);
    Find(handle, library, f.PlayMusic, "Mix_PlayMusic", e);
    Find(handle, library, f.HaltMusic, "Mix_HaltMusic", e);
    Find(handle, library, f.PlayingMusic, "Mix_PlayingMusic", e);
    Find(handle, library, f.SetMusicPosition, "Mix_SetMusicPosition", e);
    Find(handle, library, f.GetMusicPosition, "Mix_GetMusicPosition", e);
    Find(handle, library, f.MusicDuration, "Mix_MusicDuration", e);
    Find(handle, library, f.CloseAudio, "Mix_CloseAudio", e);
    Find(handle, library, f.Quit, "Mix_Quit", e);
    // A library that is not the one wanted stays loaded: unloading libraries that may have
    // started threads or registered handlers is not safe.
    return load;
}

namespace {

State::Media& Installed() {
    State::Media& media = GetState().media;
    if (!media.mixer) {
        media.mixer = LoadMixer(InstalledMixer);
        if (!media.mixer->error.empty()) media.mixerError = "The sound library cannot be loaded: " + media.mixer->error;
    }
    return media;
}

}  // namespace

const MixerLibrary* Mixer() { return Installed().mixerError.empty() ? &Installed().mixer->functions : nullptr; }

const std::string& MixerLoadError() { return Installed().mixerError; }

}  // namespace sdl
