#pragma once
// Win32 backend: what its files share. Only the backend's own .cpp files include this;
// toolkit.h and os.h stay free of Windows types. Depends on <windows.h>.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/toolkit/backend.h"
#include "platform/toolkit/pixel_scale.h"
#include "platform/toolkit/window_list.h"

namespace backend {

// One form's window and its back buffer.
struct NativeWindow : WindowRecord {
    HWND hwnd = nullptr;
    PixelScale scale;        // the monitor's; the back buffer and pictures are drawn at it
    HDC bufferDc = nullptr;  // back buffer, kept between paints
    HBITMAP bufferBitmap = nullptr;
    HGDIOBJ bufferOldBitmap = nullptr;
    bool releasePending = false;  // the system took the capture; a release is owed
    // The scale the window's size was given for at a DPI (WM_GETDPISCALEDSIZE), until the
    // move to it (WM_DPICHANGED).
    std::pair<UINT, double> scaleForDpi{0, 1.0};
};

}  // namespace backend

namespace win32 {

// Everything the backend keeps, in one place; touched on the UI thread only. Initialize
// fills it, Shutdown lets go of what it holds and makes it new.
struct State {
    HINSTANCE instance = nullptr;
    std::wstring productName;  // as given to Initialize, in UTF-16
    std::wstring appWindowClass, helperWindowClass, formWindowClass;
    std::wstring mediaWindowClass;  // empty until the first media file is opened
    // The hidden owner of every form: holds the taskbar entry, the title and the icon.
    HWND appWindow = nullptr;
    bool appWindowShown = false;
    // Message-only: posted work, wake-ups, and ticks while a modal loop not ours runs.
    HWND helperWindow = nullptr;
    HICON largeIcon = nullptr, smallIcon = nullptr;
    bool quit = false;
    bool sessionEnded = false;
    int foreignModalDepth = 0;        // modal loops not ours running now
    LONGLONG frequency = 1;           // of the performance counter, per second
    bool timerPeriodSet = false;      // timeBeginPeriod(1) is in force
    bool firstFrameShown = false;     // precise ticks may be asked for from then on
    bool preciseTicksWanted = false;  // as FollowTickPrecision last found
    WindowList<backend::NativeWindow> windows;
    // Kept for the life of the process: fonts by face, height, character set and width,
    // and the average character width chosen for a caption condensed to its label.
    std::map<std::tuple<std::string, int, BYTE, int>, HFONT> fonts;
    std::map<std::tuple<std::string, int, std::wstring, int>, int> condensedWidths;
};
State& GetState();

// The calls that start the game, as the backend makes them; the in-process tests stand in
// for them there, since wine never refuses a start as Windows does (it has no UAC).
// CreateProcessW, and ShellExecuteExW (null: shell32.dll's, loaded when first needed: an
// import of it would cost the start of every run).
struct StartCalls {
    decltype(&CreateProcessW) createProcess = CreateProcessW;
    BOOL(WINAPI* shellExecuteEx)(SHELLEXECUTEINFOW*) = nullptr;
};
StartCalls& GameStartCalls();

// For failures the toolkit has no way to report: an error box, then the process ends.
[[noreturn]] void FatalError(const std::string& what);

// Runs a window procedure's body: exceptions must not cross Windows' own frames (the
// window procedure's callers), so one that escapes is fatal.
template <class Body>
LRESULT Guarded(Body body) {
    try {
        return body();
    } catch (const std::exception& error) {
        FatalError(error.what());
    } catch (...) {
        FatalError("Unexpected error");
    }
}

// A window class of this program: the product's name without blanks, then the role
// ("App", "Form"...), so that classes of two programs never meet.
std::wstring WindowClassName(const wchar_t* role);
// Registers the program's window class for a role (WindowClassName), with the program's
// icon and the arrow cursor, and returns its name; an empty one when the system refuses,
// with its error code in error.
std::wstring RegisterWindowClass(const wchar_t* role, WNDPROC windowProc, UINT style, DWORD& error);
// The same for a class the program cannot run without: failing is fatal.
std::wstring RegisterWindowClass(const wchar_t* role, WNDPROC windowProc, UINT style = 0);

// The program's UTF-8 text as the UTF-16 of the wide system calls, and back
// (win32_text.cpp); an empty string stays empty.
std::wstring Widen(std::string_view utf8);
// Text in a code page of the system's (CP_ACP: the ANSI code page) as UTF-16.
std::wstring WidenFrom(UINT codePage, std::string_view bytes);
std::string Narrow(std::wstring_view wide);

// The system's text for an error code (FormatMessageW), in UTF-8, trailing blanks and line
// ends removed.
std::string SystemErrorText(DWORD code);

// A modal loop that is not ours (a message box, a move or menu loop) has started or
// ended: while one runs, ticks are driven by a USER timer on the helper window.
void EnterForeignModalLoop();
void LeaveForeignModalLoop();
// Enters or leaves one for the window system's menu and move/size loop messages.
void TrackForeignModalLoop(UINT message);

// Shows the owner window, and so the taskbar's button, if it is not shown yet; called once
// a form is on screen.
void ShowAppWindow();

// Precise waits for the ticks (timeBeginPeriod), from the first frame on (winmm.dll, which
// is loaded when first called, need not delay it), and only while a timer runs as fast as
// the countdown's: the music's half-second steps behind the game need none, and before
// Windows 10 2004 the period was the whole system's, battery and all, for as long as the
// game ran. Called on the first frame and whenever the timers change.
void FollowTickPrecision();
// A timer shorter than this wants precise ticks (the system's own tick is about 16 ms).
constexpr unsigned PreciseTicksBelowMs = 100;

// The form window shown last that is still visible, or null.
HWND LastActiveFormWindow();

// The desktop's scale (win32_dpi.cpp): the ratio to 96 DPI of the window's monitor (or,
// without a window, the system's); nothing when Windows cannot tell.
std::optional<double> DesktopRatio(HWND window);
std::optional<double> RatioOfDpi(UINT dpi);
// The size of the monitor that holds most of the area.
SIZE MonitorSize(const RECT& area);
// The scale of the form's window at this ratio on the monitor of the area.
double ChooseScale(std::optional<double> ratio, const TForm& form, const RECT& area);

// Marks of the start up to the first frame (win32_start_marks.cpp), for bench/win32.sh.
void StartMark(const char* step);
void FirstFrameDone();

// Registers the form window class; called once from Initialize.
void RegisterFormClass();

}  // namespace win32
