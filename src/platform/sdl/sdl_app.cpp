// SDL backend: the event loop, windows, input routing, the timers' clock, the error box
// and threads.
//
// backend.h: Initialize, Shutdown, RunLoop, QuitLoop, CreateNativeWindow,
//   DestroyNativeWindow, ScreenSize, ShowNativeWindow, HideNativeWindow,
//   InvalidateNativeWindow, SetMouseCapture, Now, WakeAt, StartThread, Synchronize
// os.h: none
//
// Implemented here: one SDL window per form, made when the form is first shown; mouse
// and keys routed to the form of the window they came to (a captured release to the
// capturing form, in its coordinates); Alt+F4 as a close request when the window manager
// leaves it to us; the session's end (sdl_session_end.cpp) brought to the loop; work
// from other threads (Synchronize, the mixer's completions) as SDL user events; what the
// error box's loop (sdl_error_box.cpp) shares with this one; the shutdown of every part.
// What the backend keeps is in sdl_state.h.
// Windows at the desktop's scale (x11/desktop_scale.h): sized, placed and painted in
// device pixels, the mouse mapped back to the forms' own.
// Not implemented: keyboard modifiers (the screens ignore them), resizing, more than one
// display. Depends on SDL2; the timer schedule is timer_queue.cpp's, the window
// bookkeeping window_list.h's.

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/unix/report.h"
#include "core/display_scale.h"
#include "platform/x11/desktop_scale.h"
#include "platform/x11/key_state.h"
#include "platform/x11/x_errors.h"
#include "platform/os.h"
#include "platform/toolkit/timer_queue.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_keys.h"

using backend::NativeWindow;

const char* sdl::VideoDriver = "x11";

namespace {

// A worker's request to run something on the UI thread and be told when it has run.
struct SyncRequest {
    const std::function<void()>* work = nullptr;
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
};

enum PostedKind : Sint32 { SyncKind = 1, PostKind = 2, SessionEndKind = 3 };

// The loop's part of the backend's state (sdl_state.h).
sdl::State::Loop& LoopState() { return sdl::GetState().loop; }

// Without windows of our own the system's box says it, where it can.
[[noreturn]] void Fatal(const char* what) {
    unixos::Report(std::string(what) + ": " + SDL_GetError());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, LoopState().title.c_str(), SDL_GetError(), nullptr);
    std::exit(1);
}

NativeWindow* WindowById(Uint32 id) {
    return LoopState().windows.Find(
        [id](const NativeWindow* window) { return window->window && SDL_GetWindowID(window->window) == id; });
}

std::optional<TMouseButton> ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return TMouseButton::mbLeft;
    case SDL_BUTTON_RIGHT: return TMouseButton::mbRight;
    case SDL_BUTTON_MIDDLE: return TMouseButton::mbMiddle;
    default: return std::nullopt;
    }
}

void HandleMouseButton(const SDL_MouseButtonEvent& event) {
    auto button = ButtonOf(event.button);
    NativeWindow* window = WindowById(event.windowID);
    if (!button) return;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // As on Windows, the second press of a pair is the double click; the third is a
        // plain press again.
        if (window && window->shown) {
            window->form->MouseDown(*button, window->scale.ToLogical(event.x), window->scale.ToLogical(event.y),
                                    event.clicks % 2 == 0);
        }
        return;
    }
    NativeWindow* target = window;
    int x = event.x, y = event.y;
    TForm* holder = TForm::MouseCaptureHolder();
    NativeWindow* captured = holder ? LoopState().windows.Of(holder) : nullptr;
    if (*button == TMouseButton::mbLeft && captured) {
        // The release belongs to the window holding the capture, in its own coordinates.
        if (window && window != captured) {
            int fromX, fromY, toX, toY;
            SDL_GetWindowPosition(window->window, &fromX, &fromY);
            SDL_GetWindowPosition(captured->window, &toX, &toY);
            x += fromX - toX;
            y += fromY - toY;
        }
        target = captured;
    }
    if (target && (target->shown || target == captured)) {
        target->form->MouseUp(*button, target->scale.ToLogical(x), target->scale.ToLogical(y));
    }
}

void HandleKey(const SDL_KeyboardEvent& event) {
    NativeWindow* window = WindowById(event.windowID);
    if (!window || !window->shown) return;
    std::uint16_t key = sdl::VirtualKey(event.keysym.sym);
    TShiftState shift = 0;
    if (event.type == SDL_KEYDOWN) {
        if (key != 0) window->form->KeyDown(key, shift);
        // The window manager usually takes Alt+F4 for itself and sends a close request;
        // without one the key arrives here.
        if (event.keysym.sym == SDLK_F4 && (event.keysym.mod & KMOD_ALT) && !event.repeat) {
            window->form->CloseRequested();
        }
    } else if (key != 0) {
        window->form->KeyUp(key, shift);
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    NativeWindow* window = WindowById(event.windowID);
    if (!window) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        if (window->shown) sdl::InvalidateWhole(*window);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (window->shown) window->form->CloseRequested();
        break;
    default: break;
    }
}

void HandlePosted(const SDL_UserEvent& event) {
    if (event.code == SyncKind) {
        auto* request = static_cast<SyncRequest*>(event.data1);
        (*request->work)();
        std::lock_guard<std::mutex> lock(request->mutex);
        request->done = true;
        request->ran.notify_all();
    } else if (event.code == PostKind) {
        std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(event.data1));
        (*work)();
    } else if (event.code == SessionEndKind) {
        sdl::EndSession();
    }
}

void Handle(const SDL_Event& event) {
    if (event.type == LoopState().postedEvent) {
        HandlePosted(event.user);
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        // The system ends the program: as a logoff on Windows, no close, the settings
        // saved at once.
        sdl::EndSession();
        break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    default: break;
    }
}

void PushPosted(Sint32 kind, void* data) {
    SDL_Event event{};
    event.type = LoopState().postedEvent;
    event.user.code = kind;
    event.user.data1 = data;
    // A full queue empties as the UI thread runs; keep trying rather than lose the work.
    while (SDL_PushEvent(&event) < 0) SDL_Delay(5);
}

}  // namespace

namespace sdl {

void Post(std::function<void()> work) { PushPosted(PostKind, new std::function<void()>(std::move(work))); }

void RepaintDirtyWindows() {
    if (!WindowsLive()) return;
    for (NativeWindow* window : LoopState().windows.All()) {
        if (window->shown && !window->invalid.Empty()) PaintWindow(*window);
    }
}

bool WaitForEvent(SDL_Event& event) {
    std::optional<std::uint32_t> timeout = timers::MillisecondsUntilNextDue(backend::Now());
    return timeout ? SDL_WaitEventTimeout(&event, static_cast<int>(*timeout)) == 1 : SDL_WaitEvent(&event) == 1;
}

void HandleWhileModal(const SDL_Event& event) {
    if (event.type == LoopState().postedEvent) {
        HandlePosted(event.user);
    } else if (event.type == SDL_QUIT) {
        EndSession();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        HandleWindowEvent(event.window);
    }
}

std::optional<double> DesktopRatio() {
    auto& ratio = LoopState().desktopRatio;
    if (!ratio) ratio = x11::DesktopRatio();
    return *ratio;
}

SDL_Window* ActiveFormWindow() {
    NativeWindow* active = LoopState().windows.Active();
    return active ? active->window : nullptr;
}

}  // namespace sdl

namespace backend {

void Initialize(const std::string& title) {
    LoopState().title = title;
    // The ending signals go to a thread of their own, so every thread started from here
    // on, SDL's among them, leaves them alone; SDL's own handlers would only post a quit
    // that an open error box never reads.
    sdl::BlockEndingSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // One process, two windows that take turns: closing the last one must not end the
    // loop by itself, and the application title names the program to the window manager.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, title.c_str());
    // Software drawing straight to the X server (shared memory), with no GL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The windows' class carries the application title, which taskbars and docks show for
    // the program. SDL reads it from the environment in SDL_Init, and only there; it is set
    // just for that call, so that the game does not inherit it, while this is the only
    // thread (the environment must not change while another thread may read it).
    const bool classGiven = std::getenv("SDL_VIDEO_X11_WMCLASS") != nullptr;
    if (!classGiven) setenv("SDL_VIDEO_X11_WMCLASS", title.c_str(), 1);
    // X alone, on a Wayland desktop through XWayland: the keys are read from the X server
    // (Scroll Lock while the game has the focus) and the windows placed through it. SDL's
    // Wayland driver gives a borderless window no surface to draw on, and without a display
    // SDL would take a driver that shows nothing and wait there unseen; so this wins over
    // an SDL_VIDEODRIVER in the environment, which players often set for their SDL games.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, sdl::VideoDriver, SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // Nothing read or written yet: zembra.ini stays as it is.
        if (std::optional<std::string> why = x11::DisplayUnreachable()) {
            unixos::Report(*why);
            std::exit(1);
        }
        Fatal("cannot start the video system");
    }
    if (!classGiven) unsetenv("SDL_VIDEO_X11_WMCLASS");
    // After SDL_Init, whose own handler would end the program on the first refusal.
    x11::ReportProtocolErrors();
    // After SDL_Init, not beside it: both keep the X server busy and would only slow each
    // other. From here it overlaps making the screens and mapping the first window.
    sdl::StartFontLoading();
    LoopState().postedEvent = SDL_RegisterEvents(1);
    if (LoopState().postedEvent == static_cast<Uint32>(-1)) Fatal("cannot register an event type");
    sdl::WatchSessionEnd([] { PushPosted(SessionEndKind, nullptr); });
}

void Shutdown() {
    sdl::StopWatchingSessionEnd();
    sdl::CloseSound();
    sdl::CloseFonts();
    x11::CloseKeyWatch();
    // Work still queued for the UI thread is not run: the toolkit is gone. A worker that
    // waits in Synchronize keeps waiting, as after the loop's end.
    if (LoopState().postedEvent != static_cast<Uint32>(-1)) {
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, LoopState().postedEvent, LoopState().postedEvent) == 1) {
            if (event.user.code == PostKind) delete static_cast<std::function<void()>*>(event.user.data1);
        }
    }
    for (NativeWindow* window : std::vector<NativeWindow*>(LoopState().windows.All())) DestroyNativeWindow(window);
    sdl::ResetState();
    SDL_Quit();
}

void RunLoop() {
    sdl::State::Loop& loop = LoopState();
    loop.quit = false;
    // Once the main form is on screen rather than before: nothing asks for a key's state
    // before the loop runs its first timer tick.
    os::WatchKeyState([] { return SDL_GetKeyboardFocus() != nullptr; });
    while (!loop.quit) {
        timers::FireDue(Now());
        sdl::RepaintDirtyWindows();
        if (loop.quit) break;
        SDL_Event event;
        if (!sdl::WaitForEvent(event)) continue;
        Handle(event);
        while (!loop.quit && SDL_PollEvent(&event)) Handle(event);
    }
}

void QuitLoop() { LoopState().quit = true; }

// The X window itself is made when its form is first shown, in place: a screen that is
// never shown costs no window, and the splash does not wait for the options screen's.
NativeWindow* CreateNativeWindow(TForm& form) {
    NativeWindow* window = LoopState().windows.Add(form);
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &screen) != 0) screen = {0, 0, 0, 0};
    window->scale = PixelScale(
        display_scale::Choose(sdl::DesktopRatio(), form.ClientWidth(), form.ClientHeight(), screen.w, screen.h));
    return window;
}

void DestroyNativeWindow(NativeWindow* window) {
    if (window->window && sdl::WindowsLive()) SDL_DestroyWindow(window->window);
    LoopState().windows.Remove(window);
}

// The whole screen, panels included, as the Windows build centres on it; not the work
// area, which a desktop panel shrinks.
void ScreenSize(NativeWindow* window, int& width, int& height) {
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(0, &screen) != 0) {
        unixos::Report(std::string("screen size unknown, assuming 1024 x 768: ") + SDL_GetError());
        screen = {0, 0, 1024, 768};
    }
    width = window->scale.ToLogical(screen.w);
    height = window->scale.ToLogical(screen.h);
}

void ShowNativeWindow(NativeWindow* window, int left, int top) {
    if (!sdl::WindowsLive()) return;
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &area) != 0) area = {0, 0, 0, 0};
    const PixelScale& scale = window->scale;
    const int x = area.x + scale.ToDevice(left), y = area.y + scale.ToDevice(top);
    if (window->window) {
        SDL_SetWindowPosition(window->window, x, y);
    } else {
        const TForm& form = *window->form;
        window->window =
            SDL_CreateWindow(form.Caption().c_str(), x, y, scale.ToDevice(form.ClientWidth()),
                             scale.ToDevice(form.ClientHeight()), SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
        if (!window->window) Fatal("cannot create a window");
        sdl::SetLauncherIcon(window->window);
    }
    LoopState().windows.MarkShown(window);
    SDL_ShowWindow(window->window);
    SDL_RaiseWindow(window->window);
    sdl::InvalidateWhole(*window);
    sdl::PaintWindow(*window);
}

void HideNativeWindow(NativeWindow* window) {
    LoopState().windows.MarkHidden(window);
    window->invalid = {0, 0, 0, 0};
    if (window->window && sdl::WindowsLive()) SDL_HideWindow(window->window);
}

void InvalidateNativeWindow(NativeWindow* window, const TRect& area) { window->invalid = window->invalid.United(area); }

void SetMouseCapture(NativeWindow*, bool captured) {
    if (!sdl::WindowsLive()) return;
    // Routing goes by TForm::MouseCaptureHolder(); the system capture also brings releases
    // from outside every window. SDL captures a held button by itself too, so a failure here
    // is reported once and otherwise changes nothing.
    if (SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE) != 0 && captured) {
        unixos::ReportOnce("mouse capture unavailable", SDL_GetError());
    }
}

std::uint64_t Now() { return SDL_GetTicks64() * 1000; }

// The loop asks the queue for the next due time before each wait.
void WakeAt(std::optional<std::uint64_t>) {}

void StartThread(std::function<void()> body) { std::thread(std::move(body)).detach(); }

void Synchronize(const std::function<void()>& work) {
    SyncRequest request;
    request.work = &work;
    PushPosted(SyncKind, &request);
    // After the loop has ended nobody runs it: the worker waits until the process ends,
    // as a Windows thread does.
    std::unique_lock<std::mutex> lock(request.mutex);
    request.ran.wait(lock, [&] { return request.done; });
}

}  // namespace backend
