#pragma once
// The test driver of the headless backend: a test owns the clock, the keys, the mouse,
// the game's process, the media device, the files the launcher reads and the error boxes.
// Nothing here waits on real time except for the worker thread to reach a known point.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/pixel_scale.h"
#include "platform/toolkit/toolkit.h"

namespace headless {

// Forgets everything: windows, timers, keys, files, processes, boxes. Ends the game of a
// worker that is still waiting and waits for that worker to finish.
void Reset();

// --- Time: fires every timer whose tick falls due, in order, then runs posted work ---
void AdvanceMs(unsigned ms);
// The clock moves on by ms and nothing runs, as while a handler keeps the UI thread busy.
void StallMs(unsigned ms);
// The clock jumps ms ahead before the timers are looked at again, as when a real backend's
// wait overran: a timer that missed ticks fires once, late.
void AdvanceLateMs(unsigned ms);
std::uint64_t NowMs();

// --- Keys ---
// Sets the held state read by os::GetKeyState; a press also flips the toggle bit.
void SetKeyHeld(int virtualKey, bool held);
void SetKeyToggled(int virtualKey, bool on);
// Key events, delivered to the active form (the last one shown that is still visible).
void KeyDown(std::uint16_t key);
void KeyUp(std::uint16_t key);
void PressAndRelease(std::uint16_t key);

// --- Mouse, in device pixels of the active form's client area (a captured release goes
// to the form that holds the capture); WindowScale turns the form's own pixels into them ---
void MouseDown(TMouseButton button, int x, int y, bool doubleClick = false);
void MouseUp(TMouseButton button, int x, int y);
void Click(TMouseButton button, int x, int y);
// The window system takes the capture away (Alt+Tab with the button held) with the
// pointer at (x, y) of the capturing form.
void LoseMouseCapture(int x, int y);
// The window system's close request (Alt+F4) to the active form.
void RequestClose();
// The user's session ends (log off, shut down), as the window system tells the program.
void EndSession();

// --- Windows ---
bool IsShown(const TForm* form);
bool HasCapture(const TForm* form);
const TForm* ActiveForm();
// The screen in device pixels, for windows made from now on.
void SetScreenSize(int width, int height);
// The desktop's ratio to 96 DPI for windows made from now on; nothing: unknown.
void SetDesktopRatio(std::optional<double> ratio);
// The scale the form's window was made at (1 without a window).
PixelScale WindowScale(const TForm* form);
// Screen position, in device pixels, the form was last shown at.
int WindowLeft(const TForm* form);
int WindowTop(const TForm* form);
// Whether the event loop was asked to end.
bool QuitRequested();
// Paints the form as a window system would, on a canvas that records what it is asked to
// draw and, as a real one does, decodes each picture into its own copy when it first
// draws it (so a damaged picture fails there).
void Paint(const TForm* form);
// The pictures the form's last Paint drew, in order, with where (device pixels). Each
// picture's NativeCache holds its PicturePixels at the window's scale.
struct PicturePixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rows;  // RGB, top row first, no padding
};
struct DrawnPicture {
    const TPicture* picture;
    int x, y, width, height;
};
const std::vector<DrawnPicture>& DrawnPictures();
// The part of the form's window asked to be painted again since its last Paint, as one
// rectangle in device pixels; empty when none.
TRect InvalidArea(const TForm* form);

// --- Error boxes, in the order shown: the text as shown, title separately ---
struct ErrorBox {
    std::string title;
    std::string text;
};
const std::vector<ErrorBox>& ErrorBoxes();
// Runs while an error box is open, as the box's own modal loop would run timers and
// posted work; e.g. [] { headless::AdvanceMs(5000); }.
void WhileErrorBoxIsOpen(std::function<void()> hook);

// --- Worker threads and posted work ---
// Waits up to timeoutMs for work posted by a worker (its completion), then runs all of it.
// False when nothing arrived in time.
bool RunPostedWork(unsigned timeoutMs = 5000);

// --- The game's process ---
struct StartedProcess {
    std::string commandLine;
    std::optional<std::string> workingDirectory;
};
// Processes started so far; waits up to timeoutMs for the count to reach atLeast.
std::vector<StartedProcess> StartedProcesses(std::size_t atLeast = 0, unsigned timeoutMs = 5000);
// The next start fails with this reason.
void FailNextProcessStart(const std::string& reason);
// The running game ends; its worker's completion is then posted (see RunPostedWork).
void EndGame();

// --- Files and folders ---
void SetExecutablePath(const std::string& path);
void SetDirectoryEntries(const std::string& pattern, const std::vector<std::string>& names);
// A file that os::FileExists finds (by this path, without regard to letter case).
void AddFile(const std::string& path);
const std::vector<std::string>& CreatedDirectories();
const std::vector<std::string>& RegisteredFonts();
// Initialisation files: their bytes, and one key as the private-profile functions see it.
// The ANSI code page here is Latin-1: each byte is the character of the same number.
std::optional<std::string> FileBytes(const std::string& path);
void SetFileBytes(const std::string& path, const std::string& bytes);
std::optional<std::string> ProfileValue(const std::string& path, const std::string& section, const std::string& key);
void SetProfileValue(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value);
void RefuseProfileWrites(bool refuse);
// Every file in folder and below it is refused as a place refuses the launcher (a folder
// under Program Files, a read-only disk): its files may not be written or made.
void RefusePlace(const std::string& folder);
// The player's own copies of refused files go under root, each at its path without the
// drive (Windows' VirtualStore); none at all for an empty root. By default
// "C:\Users\Player\AppData\Local\VirtualStore".
void SetUserCopyRoot(const std::string& root);

// --- Media device ---
// Operations on the device as text, e.g. "open Music\a.mp3", "seek 0", "play", "stop", "close".
const std::vector<std::string>& MediaLog();
void ClearMediaLog();
// Opening this file fails with the given text.
void FailMediaOpen(const std::string& path, const std::string& message);
void SetMediaLength(std::uint32_t length);
void SetMediaPosition(std::uint32_t position);
// Ends the pending play request with this result; false when none is pending.
bool FinishPlay(TMPNotifyValue value);
// How many play requests wait for their end (those of a closed file are dropped with it).
std::size_t PendingPlays();

}  // namespace headless
