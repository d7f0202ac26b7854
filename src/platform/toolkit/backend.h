#pragma once
// The contract between the toolkit (the other files of src/platform/toolkit) and a platform
// backend. One folder per platform implements the namespace below; CMake picks exactly
// one. Screens never include this. docs/architecture.md draws the whole picture.
//
// What a backend may call back, on the UI thread; beyond these it only reads (a form's
// size and caption, the main form):
//  - form input: TForm::Paint, MouseDown, MouseUp, MouseCaptureLost (the system took the
//    capture away), KeyDown, KeyUp, CloseRequested (the window system asked to close a
//    form);
//  - timer fire: timers::FireDue (timer_queue.h) when NextDue has come;
//  - media notification: the `done` callback given to MediaDevice::Play;
//  - terminate: Application->Terminate when the system ends the program (a signal),
//    Application->EndSession when the user's session ends and the system will not wait
//    for the loop to return, and the main form's CloseRequested for the taskbar's Close;
//  - worker completion: the work handed to Synchronize.
// Backend files include backend.h, toolkit.h, os.h, timer_queue.h and core headers; never
// the screens (src/app).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/toolkit.h"

namespace backend {

// --- Application and event loop ---
// Before anything else: title is the product's name, for error boxes, the window class
// and whatever else names the program to the system.
void Initialize(const std::string& title);
// Undoes Initialize once every form, media device and timer is gone: what the backend
// holds is let go and its state is new, so Initialize may run again (the tests start
// and stop the backend for each test). The program itself never calls it: its process's
// end takes everything, and a worker still waiting on the game must not find the
// backend gone.
void Shutdown();
// Runs until QuitLoop; the toolkit calls it once, with the main form shown.
void RunLoop();
void QuitLoop();
// Modal error box: application title, the text, an error icon and one OK button.
void ShowErrorBox(const std::string& title, const std::string& text);

// --- Windows ---
// Everything the toolkit hands a backend about a window is in the form's logical pixels:
// its size, places to paint, screen positions. A backend shows a window at the desktop's
// scale (core/display_scale.h), enlarges it by that and maps the mouse back
// (pixel_scale.h, scaled_canvas.h), so the forms never see a device pixel.
// Makes the window at the scale of the desktop it will show on.
NativeWindow* CreateNativeWindow(TForm& form);
void DestroyNativeWindow(NativeWindow* window);
// Size of the whole screen (not the work area a desktop panel leaves) in the window's
// logical pixels, used to centre a form when it is first shown.
void ScreenSize(NativeWindow* window, int& width, int& height);
void ShowNativeWindow(NativeWindow* window, int left, int top);
void HideNativeWindow(NativeWindow* window);
// Schedules a repaint of the area (inside the client area, never empty); the platform then
// calls TForm::Paint with a canvas of its own for that area, or a larger one.
void InvalidateNativeWindow(NativeWindow* window, const TRect& area);
// Primary-button capture: mouse releases reach the window wherever the pointer is.
void SetMouseCapture(NativeWindow* window, bool captured);

// --- The timers' clock (the schedule is timer_queue.cpp's) ---
// Microseconds on a steady clock.
std::uint64_t Now();
// The earliest due time changed (nothing: no timer runs). The loop must call
// timers::FireDue by then; a loop that reads timers::NextDue before every wait has
// nothing to do here.
void WakeAt(std::optional<std::uint64_t> due);

// --- Threads ---
void StartThread(std::function<void()> body);
// From a worker: runs work on the UI thread and returns when it has run.
void Synchronize(const std::function<void()>& work);

// --- Resources built into the program ---
// Their bytes stay where they are, unchanged, for the life of the process.
using ResourceBytes = ByteView;
ResourceBytes LoadResourceData(const std::string& name);

// --- Initialisation files (TIniFile reads and writes them by core/profile_text's rules) ---
// The file's bytes; nothing when it cannot be read, with missing set when it does not exist.
std::optional<std::string> ReadWholeFile(const std::string& path, bool& missing);
// Whether the file may be written: false for one that exists and may not (read-only,
// immutable, denied), even where its folder would let it be replaced.
bool FileWritable(const std::string& path);
// Makes the file hold bytes, in one change where the system allows, so that a crash leaves
// the old text or the new one. False when refused.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);
// After a refused write: whether the refusal is the place's rather than the file's own. No
// new file may be made in the file's folder (access denied, a read-only or write-protected
// disk), and the file there, if any, may not be written either and is not one the player
// marked read-only. Settings refused so go to the player's own copy.
bool PlaceRefuses(const std::string& path);
// Where the player's own copy of a file is kept when its place refuses it, or nothing where
// the system gives none: on Windows where Windows keeps a refused 32-bit program's
// (%LOCALAPPDATA%\VirtualStore\<the folder without its drive>\<name>), on Linux under the
// XDG config folder (<config>/zembra/<the folder's absolute path>/<name>).
std::optional<std::string> UserCopyPath(const std::string& path);
// Makes the folders that lead to a file, those that are missing; false when one could not
// be made.
bool MakeFoldersFor(const std::string& path);
// Text in the system's ANSI code page, as UTF-8.
std::string AnsiToUtf8(std::string_view bytes);

// A path as the player knows it on this system, for messages.
std::string DisplayPath(const std::string& path);

// --- Media ---
// One open media file. Errors are thrown as EMCIDeviceError with the platform's text.
class MediaDevice {
public:
    // Closes the file; no completion of this device runs after it is destroyed.
    virtual ~MediaDevice() = default;
    virtual void Seek(std::uint32_t position) = 0;  // waits; a refused seek raises nothing
    // Starts playing and returns at once; done runs later on the UI thread, once per play,
    // however the play ended (to the end, stopped, superseded by another play, failed).
    virtual void Play(std::function<void(TMPNotifyValue)> done) = 0;
    virtual void Stop() = 0;  // waits; a refused stop raises nothing
    virtual std::uint32_t Position() = 0;
    virtual std::uint32_t Length() = 0;  // in the device's default time format
    // The length in milliseconds, whatever the default time format (which stays as it is);
    // nothing when the device cannot tell.
    virtual std::optional<std::uint32_t> LengthMs() = 0;
};
// Opens the file on the device for its extension and waits until it is open. A file is
// open on one device at a time: MCI refuses a second open of it.
std::unique_ptr<MediaDevice> OpenMedia(const std::string& path);

}  // namespace backend
