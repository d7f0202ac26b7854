// SDL backend: the ends the system brings, handled as Windows handles the end of a
// session (TApplication::EndSession): the settings saved once, at once, error box open
// or not, then the program ends.
//
// Implemented here: SIGTERM, SIGHUP and SIGINT taken by a thread of their own (sigwait,
// the signals blocked everywhere else), which hands them to the event loop, or to an
// open error box's loop; the loss of the X connection, handled in Xlib's I/O error
// handler, where nothing may touch the display any more: the settings are saved and the
// process ends there. From the ending on, windows are left as they are (shown, hidden,
// painted, destroyed: the process's end takes them all), so that no window call can fail
// halfway through the save. backend::Shutdown stops the signals' thread. Not implemented:
// the X session manager's protocol. Depends on POSIX signals, pthreads and Xlib.

#include <X11/Xlib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/unix/report.h"
#include "platform/sdl/sdl_state.h"

namespace {

sdl::State::SessionEnd& Session() { return sdl::GetState().session; }

sigset_t EndingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&signals, signal);
    return signals;
}

[[noreturn]] int DisplayLost(Display*) {
    // Called inside the Xlib call that found the connection gone, which must not return
    // here. The ending makes no window call (sdl::WindowsLive), so it cannot come back
    // into Xlib; once the settings are saved there is nothing left to do.
    Session().displayGone = true;
    unixos::Report("the connection to the display was lost");
    sdl::EndSession();
    _exit(0);
}

}  // namespace

namespace sdl {

void BlockEndingSignals() {
    sigset_t signals = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void WatchSessionEnd(std::function<void()> postEnd) {
    State::SessionEnd& session = Session();
    session.stopSignalWatch = false;
    session.signalWatch = std::thread([postEnd = std::move(postEnd), &stop = session.stopSignalWatch] {
        sigset_t signals = EndingSignals();
        for (;;) {
            int signal = 0;
            if (sigwait(&signals, &signal) != 0) continue;
            if (stop) return;
            postEnd();
        }
    });
    XSetIOErrorHandler(DisplayLost);
}

void StopWatchingSessionEnd() {
    State::SessionEnd& session = Session();
    XSetIOErrorHandler(nullptr);
    if (!session.signalWatch.joinable()) return;
    // One of the signals it waits for, sent to it alone, with the word to stop.
    session.stopSignalWatch = true;
    const int error = pthread_kill(session.signalWatch.native_handle(), SIGTERM);
    if (error != 0) {
        unixos::Report(std::string("the signal watch cannot be stopped: ") + std::strerror(error));
        session.signalWatch.detach();
        return;
    }
    session.signalWatch.join();
}

void EndSession() {
    State::SessionEnd& session = Session();
    if (session.ending) return;
    session.ending = true;
    if (Application) Application->EndSession();
}

bool SessionEnding() { return Session().ending; }

bool WindowsLive() { return !Session().ending && !Session().displayGone; }

}  // namespace sdl
