// Win32 backend: start-up, the event loop, timers, the error box, worker threads and the
// end of a Windows session.
//
// Implemented here:
//  - The timers' clock: QueryPerformanceCounter in microseconds (the schedule itself is
//    timer_queue.cpp's). The loop sleeps in MsgWaitForMultipleObjectsEx until the earliest
//    due time or a message, with timeBeginPeriod(1) in force so it wakes within about a
//    millisecond.
//  - Modal loops that are not ours (the MessageBoxW of ShowErrorBox, a menu or move loop)
//    dispatch window messages but never return to our wait. While one runs, a USER timer
//    on the message-only helper window is armed for the earliest due time and its
//    WM_TIMER runs the same due-timer pass. A USER timer is only good to 10-16 ms, but due
//    times stay absolute, so ticks inside a box come a little late and never shift the
//    schedule. (TTimer::Fire skips the tick whose handler has the box open.)
//  - Synchronize posts the work to the helper window and waits on an event; modal loops
//    dispatch posted window messages, so the work runs while an error box is open too.
//  - The taskbar entry: an owner window for all forms (see CreateAppWindow).
//  - WM_ENDSESSION ends the loop and runs the forms' destroy handlers, settings saved,
//    before the handler returns, error box open or not: Windows may end the process any
//    time after (TApplication::EndSession).
// Not implemented: timers or windows on any thread but the UI thread.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "../timer_queue.h"
#include "win32_backend.h"

#include <mmsystem.h>

namespace {

constexpr UINT_PTR ModalTickTimerId = 1;
// Private messages. Helper window: run a SyncRequest (lParam); only end a wait.
constexpr UINT WM_ZEMBRA_SYNCHRONIZE = WM_APP + 1;
constexpr UINT WM_ZEMBRA_WAKE = WM_APP + 2;
// App window: pass its activation on to the form.
constexpr UINT WM_ZEMBRA_FORWARD_ACTIVATION = WM_APP + 10;

HINSTANCE g_instance = nullptr;
std::wstring g_productName;
std::wstring g_appWindowClass;
std::wstring g_helperWindowClass;
HWND g_appWindow = nullptr;
HWND g_helperWindow = nullptr;
HICON g_largeIcon = nullptr;
HICON g_smallIcon = nullptr;
bool g_appWindowShown = false;
bool g_quit = false;
bool g_sessionEnded = false;
int g_foreignModalDepth = 0;

// --- Timers (the schedule is timer_queue.cpp's) ---

LONGLONG g_frequency = 1;

// Milliseconds until the earliest due time, rounded up; INFINITE without timers.
DWORD MillisecondsUntilNextDue() {
    std::optional<std::uint32_t> ms = timers::MillisecondsUntilNextDue(backend::Now());
    return ms ? static_cast<DWORD>(*ms) : INFINITE;
}

void RearmModalTick() {
    if (g_foreignModalDepth == 0 || !g_helperWindow) return;
    DWORD ms = MillisecondsUntilNextDue();
    if (ms == INFINITE) {
        KillTimer(g_helperWindow, ModalTickTimerId);
        return;
    }
    SetTimer(g_helperWindow, ModalTickTimerId, std::max<DWORD>(ms, USER_TIMER_MINIMUM), nullptr);
}

void FireDueTimers() { timers::FireDue(backend::Now()); }

// --- Posted work ---

struct SyncRequest {
    const std::function<void()>* work;
    HANDLE done;
};

void RunSyncRequest(SyncRequest* request) {
    struct SignalOnExit {
        HANDLE event;
        ~SignalOnExit() { SetEvent(event); }
    } signal{request->done};
    (*request->work)();
}

// The settings are saved before this returns, since Windows may end the process as soon
// as it has; also when an error box is open and its handler has not returned yet.
void EndSession() {
    if (g_sessionEnded || !Application) return;
    g_sessionEnded = true;
    Application->EndSession();
}


LRESULT CALLBACK HelperWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == ModalTickTimerId) {
                return win32::Guarded([] {
                    FireDueTimers();
                    return LRESULT{0};
                });
            }
            break;
        case WM_ZEMBRA_SYNCHRONIZE:
            return win32::Guarded([lParam] {
                RunSyncRequest(reinterpret_cast<SyncRequest*>(lParam));
                return LRESULT{0};
            });
        case WM_ZEMBRA_WAKE:
            return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK AppWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return win32::Guarded([=]() -> LRESULT {
        win32::TrackForeignModalLoop(message);
        switch (message) {
            case WM_ACTIVATE:
                // The owner can be activated (taskbar button, window manager): pass it on
                // to the form on show, once this activation has settled.
                if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(hwnd, WM_ZEMBRA_FORWARD_ACTIVATION, 0, 0);
                break;
            case WM_ZEMBRA_FORWARD_ACTIVATION:
                if (GetActiveWindow() == hwnd) {
                    // The form, or the error box it (or this window) has open.
                    HWND form = win32::LastActiveFormWindow();
                    HWND target = GetLastActivePopup(form ? form : hwnd);
                    if (target && target != hwnd && IsWindowVisible(target) && IsWindowEnabled(target)) {
                        SetForegroundWindow(target);
                        SetActiveWindow(target);
                        SetFocus(target);
                    }
                }
                return 0;
            case WM_CLOSE:
                // The taskbar entry's Close: as closing the main form.
                if (Application && Application->MainForm()) Application->MainForm()->CloseRequested();
                return 0;
            case WM_QUERYENDSESSION:
                return TRUE;
            case WM_ENDSESSION:
                if (wParam) EndSession();
                return 0;
            case WM_ERASEBKGND:
                return 1;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    });
}

// The taskbar entry. Forms are owned by this window, and owned windows get no taskbar
// button; this one, unowned and visible, gets the only one, with the application title
// and icon whichever form is on show. It is WS_POPUP with no size, at the centre of the
// screen: on Windows a zero-size visible window keeps its button without showing
// anything, and wine maps it as a single pixel that the centred form covers (wine does
// not map a window that lies off-screen, which would lose the entry under X). WS_SYSMENU
// gives the taskbar entry its Close command.
void CreateAppWindow(const std::wstring& title) {
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    g_appWindow = CreateWindowExW(0, g_appWindowClass.c_str(), title.c_str(), WS_POPUP | WS_SYSMENU, x, y, 0, 0, nullptr,
                                  nullptr, g_instance, nullptr);
    if (!g_appWindow) win32::FatalError("Unable to create the application window: " + win32::SystemErrorText(GetLastError()));
    SendMessageW(g_appWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(g_largeIcon));
    SendMessageW(g_appWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(g_smallIcon));
}

void EndTimerPeriod() { timeEndPeriod(1); }

}  // namespace

namespace win32 {

void FatalError(const std::string& what) {
    std::wstring text = Widen(what);
    std::fprintf(stderr, "%s\n", what.c_str());
    MessageBoxW(nullptr, text.c_str(), g_productName.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ExitProcess(1);
}

HINSTANCE Instance() { return g_instance; }
const std::wstring& ProductName() { return g_productName; }

std::wstring WindowClassName(const wchar_t* role) {
    std::wstring name;
    for (wchar_t c : g_productName) {
        if (c != L' ') name += c;
    }
    return name + role;
}

void RegisterWindowClass(const WNDCLASSEXW& windowClass) {
    if (!RegisterClassExW(&windowClass)) {
        FatalError("Unable to register a window class: " + SystemErrorText(GetLastError()));
    }
}
HWND AppWindow() { return g_appWindow; }
HICON LargeIcon() { return g_largeIcon; }
HICON SmallIcon() { return g_smallIcon; }

std::string SystemErrorText(DWORD code) {
    wchar_t buffer[1024];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                  buffer, sizeof buffer / sizeof buffer[0], nullptr);
    std::string text = Narrow(std::wstring_view(buffer, length));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.pop_back();
    }
    // Never empty: an empty reason would read as no failure at all.
    if (text.empty()) text = "System error " + std::to_string(code);
    return text;
}

void EnterForeignModalLoop() {
    ++g_foreignModalDepth;
    RearmModalTick();
}

void LeaveForeignModalLoop() {
    if (g_foreignModalDepth > 0 && --g_foreignModalDepth == 0 && g_helperWindow) {
        KillTimer(g_helperWindow, ModalTickTimerId);
    }
}

void TrackForeignModalLoop(UINT message) {
    switch (message) {
        case WM_ENTERMENULOOP:
        case WM_ENTERSIZEMOVE:
            EnterForeignModalLoop();
            break;
        case WM_EXITMENULOOP:
        case WM_EXITSIZEMOVE:
            LeaveForeignModalLoop();
            break;
    }
}

void ShowAppWindow() {
    if (g_appWindowShown || !g_appWindow) return;
    g_appWindowShown = true;
    ShowWindow(g_appWindow, SW_SHOWNA);
}

}  // namespace win32

namespace backend {

void Initialize(const std::string& title) {
    g_instance = GetModuleHandleW(nullptr);
    g_productName = win32::Widen(title);
    g_appWindowClass = win32::WindowClassName(L"App");
    g_helperWindowClass = win32::WindowClassName(L"Helper");
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    g_frequency = frequency.QuadPart;
    // Precise waits for the ticks; undone when the process ends.
    if (timeBeginPeriod(1) == TIMERR_NOERROR) std::atexit(EndTimerPeriod);

    g_largeIcon = static_cast<HICON>(LoadImageW(g_instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    g_smallIcon = static_cast<HICON>(LoadImageW(g_instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));

    WNDCLASSEXW appClass{};
    appClass.cbSize = sizeof appClass;
    appClass.lpfnWndProc = AppWindowProc;
    appClass.hInstance = g_instance;
    appClass.hIcon = g_largeIcon;
    appClass.hIconSm = g_smallIcon;
    appClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    appClass.lpszClassName = g_appWindowClass.c_str();
    win32::RegisterWindowClass(appClass);

    WNDCLASSEXW helperClass{};
    helperClass.cbSize = sizeof helperClass;
    helperClass.lpfnWndProc = HelperWindowProc;
    helperClass.hInstance = g_instance;
    helperClass.lpszClassName = g_helperWindowClass.c_str();
    win32::RegisterWindowClass(helperClass);

    win32::RegisterFormClass();

    CreateAppWindow(g_productName);
    g_helperWindow = CreateWindowExW(0, g_helperWindowClass.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, g_instance,
                                     nullptr);
    if (!g_helperWindow) win32::FatalError("Unable to create a window: " + win32::SystemErrorText(GetLastError()));
}

void RunLoop() {
    MSG message;
    while (!g_quit) {
        FireDueTimers();
        while (!g_quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                if (Application) Application->Terminate();
                g_quit = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
            // A stream of input must not hold back the ticks.
            FireDueTimers();
        }
        if (g_quit) break;
        MsgWaitForMultipleObjectsEx(0, nullptr, MillisecondsUntilNextDue(), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    // A request made before the loop ends it at once; one that has ended it is used up.
    g_quit = false;
}

void QuitLoop() {
    g_quit = true;
    if (g_helperWindow) PostMessageW(g_helperWindow, WM_ZEMBRA_WAKE, 0, 0);
}

void ShowErrorBox(const std::string& title, const std::string& text) {
    std::wstring wideText = win32::Widen(text);
    std::wstring wideTitle = win32::Widen(title);
    HWND owner = GetActiveWindow();
    if (!owner || (owner != g_appWindow && GetWindow(owner, GW_OWNER) != g_appWindow)) {
        owner = win32::LastActiveFormWindow();
    }
    if (!owner) owner = g_appWindow;
    win32::EnterForeignModalLoop();
    int result = MessageBoxW(owner, wideText.c_str(), wideTitle.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
    DWORD error = GetLastError();
    win32::LeaveForeignModalLoop();
    if (result == 0) {
        // Nowhere else to show it.
        std::string line = text + " (the error box failed: " + win32::SystemErrorText(error) + ")\n";
        std::fputs(line.c_str(), stderr);
        OutputDebugStringW(win32::Widen(line).c_str());
    }
}

void ScreenSize(int& width, int& height) {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
}

std::uint64_t Now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // In two steps, so that the product cannot overflow.
    const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
    const auto frequency = static_cast<std::uint64_t>(g_frequency);
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

// The loop reads the next due time before each wait; a modal loop that is not ours needs
// its USER timer moved.
void WakeAt(std::optional<std::uint64_t>) { RearmModalTick(); }

namespace {

DWORD WINAPI ThreadMain(void* parameter) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
    (*body)();
    return 0;
}

}  // namespace

void StartThread(std::function<void()> body) {
    auto* parameter = new std::function<void()>(std::move(body));
    HANDLE thread = CreateThread(nullptr, 0, ThreadMain, parameter, 0, nullptr);
    if (!thread) {
        DWORD error = GetLastError();
        delete parameter;
        throw Exception(win32::SystemErrorText(error));
    }
    CloseHandle(thread);
}

void Synchronize(const std::function<void()>& work) {
    SyncRequest request{&work, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    if (!request.done) throw Exception(win32::SystemErrorText(GetLastError()));
    if (!PostMessageW(g_helperWindow, WM_ZEMBRA_SYNCHRONIZE, 0, reinterpret_cast<LPARAM>(&request))) {
        DWORD error = GetLastError();
        CloseHandle(request.done);
        throw Exception(win32::SystemErrorText(error));
    }
    WaitForSingleObject(request.done, INFINITE);
    CloseHandle(request.done);
}

}  // namespace backend
