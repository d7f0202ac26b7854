#pragma once
// Everything the Linux backend keeps, in one place: the SDL part's, the Unix part's
// (unix/unix_state.h) and the X11 key watch's (x11/key_state.h). One instance per process;
// backend::Shutdown lets go of what it holds and makes it new. Only the backend's own
// files include this. Unless a member says otherwise, only the UI thread touches it.

#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/icon/icon_image.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_mixer_library.h"
#include "platform/unix/unix_state.h"
#include "platform/x11/key_state.h"

namespace sdl {

struct ErrorBox;
class MixerDevice;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

struct State {
    // The loop and the forms' windows (sdl_app.cpp).
    struct Loop {
        std::string title;  // the product's, for the box of a fatal error
        bool quit = false;
        Uint32 postedEvent = static_cast<Uint32>(-1);  // work from other threads
        WindowList<backend::NativeWindow> windows;
        std::optional<std::optional<double>> desktopRatio;  // once read
    } loop;

    // The error boxes open now, the innermost last (sdl_error_box.cpp).
    std::vector<ErrorBox*> openBoxes;

    // Faces by family (sdl_fonts.cpp).
    struct Fonts {
        // fontconfig's configuration, loading on a thread of its own from the first use.
        std::shared_future<bool> configLoaded;
        // Opened once, by family, height and character set; null when none could be.
        std::map<std::tuple<std::string, int, bool>, TTF_Font*> open;
    } fonts;

    // The sound library (sdl_mixer_library.cpp) and the media player (sdl_media.cpp).
    struct Media {
        std::optional<MixerLoad> mixer;  // loaded at the first media file
        std::string mixerError;          // why it could not be, as the player's error says it
        bool audioTried = false;         // the sound output was opened, or that failed:
        std::string audioError;          // why
        bool soundErrorShown = false;    // that one of the two errors reached the player
        // The device whose play is pending, and the number of that play: a completion for
        // an older play, or after its device is gone, is dropped. The number is read on
        // the mixer's audio thread when a play ends.
        MixerDevice* playing = nullptr;
        std::atomic<std::uint64_t> playNumber{0};
        // Set around our own halts: SDL2_mixer reports a halt exactly as a natural end.
        std::atomic<bool> halting{false};
    } media;

    // The session's end (sdl_session_end.cpp).
    struct SessionEnd {
        std::thread signalWatch;  // takes SIGTERM, SIGHUP and SIGINT
        std::atomic<bool> stopSignalWatch{false};
        std::atomic<bool> displayGone{false};  // set in Xlib's I/O error handler
        bool ending = false;
    } session;

    // The launcher's icon, made for the first window (sdl_window_icon.cpp).
    struct WindowIcon {
        bool tried = false;
        icon::IconImage image;
        std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;  // over image's pixels
    } icon;

    unixos::State unixState;
    x11::KeyWatch keyWatch;
};

State& GetState();
// After backend::Shutdown has let go of what the state holds: a new, empty one.
void ResetState();

}  // namespace sdl
