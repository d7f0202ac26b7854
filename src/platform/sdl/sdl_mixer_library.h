#pragma once
// SDL2_mixer, loaded when the first media file is opened rather than at program start:
// its decoders (FluidSynth and a dozen libraries behind it) are then paid for only by the
// runs that play music, not by every start.

#include <SDL_mixer.h>

#include <string>

namespace sdl {

// The functions of SDL2_mixer that the media player uses.
struct MixerLibrary {
    decltype(&Mix_SetSoundFonts) SetSoundFonts = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_HookMusicFinished) HookMusicFinished = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_SetMusicPosition) SetMusicPosition = nullptr;
    decltype(&Mix_GetMusicPosition) GetMusicPosition = nullptr;
    decltype(&Mix_MusicDuration) MusicDuration = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
};

struct MixerLoad {
    MixerLibrary functions;
    std::string error;  // why the library or one of its functions was not found; empty when all were
};

// Loads the shared library of that name and finds the functions in it.
MixerLoad LoadMixer(const std::string& library);

// The installed SDL2_mixer, loaded on the first call (kept in sdl_state.h); nullptr when
// it cannot be loaded.
const MixerLibrary* Mixer();
// Why Mixer() gives nothing, as the media player's error says it; empty when it loaded.
const std::string& MixerLoadError();

}  // namespace sdl
