// Win32 backend: start-up, the event loop, timers, the error box, worker threads and the
// end of a Windows session.
//
// backend.h: Initialize, Shutdown, RunLoop, QuitLoop, ShowErrorBox, ScreenSize, Now,
//   WakeAt, StartThread, Synchronize
// os.h: none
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
// Depends on user32 (windows, messages, MessageBoxW), kernel32 (threads, events, the
// performance counter) and winmm (timeBeginPeriod, loaded at the first call:
// win32_winmm.h).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/toolkit/timer_queue.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_winmm.h"

namespace {

constexpr UINT_PTR ModalTickTimerId = 1;
// Private messages. Helper window: run a SyncRequest (lParam); only end a wait.
constexpr UINT WM_ZEMBRA_SYNCHRONIZE = WM_APP + 1;
constexpr UINT WM_ZEMBRA_WAKE = WM_APP + 2;
// App window: pass its activation on to the form.
constexpr UINT WM_ZEMBRA_FORWARD_ACTIVATION = WM_APP + 10;

// The backend's one state (win32_backend.h).
win32::State& BackendState() { return win32::GetState(); }

// --- Timers (the schedule is timer_queue.cpp's) ---

// Milliseconds until the earliest due time, rounded up; INFINITE without timers.
DWORD MillisecondsUntilNextDue() {
    std::optional<std::uint32_t> ms = timers::MillisecondsUntilNextDue(backend::Now());
    return ms ? static_cast<DWORD>(*ms) : INFINITE;
}

void RearmModalTick() {
    const win32::State& state = BackendState();
    if (state.foreignModalDepth == 0 || !state.helperWindow) return;
    DWORD ms = MillisecondsUntilNextDue();
    if (ms == INFINITE) {
        KillTimer(state.helperWindow, ModalTickTimerId);
        return;
    }
    SetTimer(state.helperWindow, ModalTickTimerId, std::max<DWORD>(ms, USER_TIMER_MINIMUM), nullptr);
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
    if (BackendState().sessionEnded || !Application) return;
    BackendState().sessionEnded = true;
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
    case WM_ZEMBRA_WAKE: return 0;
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
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            if (wParam) EndSession();
            return 0;
        case WM_ERASEBKGND: return 1;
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
    win32::State& state = BackendState();
    state.appWindow = CreateWindowExW(0, state.appWindowClass.c_str(), title.c_str(), WS_POPUP | WS_SYSMENU, x, y, 0, 0,
                                      nullptr, nullptr, state.instance, nullptr);
    if (!state.appWindow) {
        win32::FatalError("Unable to create the application window: " + win32::SystemErrorText(GetLastError()));
    }
    SendMessageW(state.appWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(state.largeIcon));
    SendMessageW(state.appWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(state.smallIcon));
}

void EndTimerPeriod() {
    win32::State& state = BackendState();
    if (!state.timerPeriodSet) return;
    state.timerPeriodSet = false;
    win32::TimeEndPeriod(1);
}

void DestroyWindowOrReport(HWND& window, const char* what) {
    if (window && !DestroyWindow(window)) {
        std::fprintf(stderr, "the %s window cannot be destroyed: %s\n", what,
                     win32::SystemErrorText(GetLastError()).c_str());
    }
    window = nullptr;
}

void UnregisterOrReport(const std::wstring& windowClass) {
    if (!windowClass.empty() && !UnregisterClassW(windowClass.c_str(), BackendState().instance)) {
        std::fprintf(stderr, "the window class %s cannot be unregistered: %s\n", win32::Narrow(windowClass).c_str(),
                     win32::SystemErrorText(GetLastError()).c_str());
    }
}

}  // namespace

namespace win32 {

void FatalError(const std::string& what) {
    std::wstring text = Widen(what);
    std::fprintf(stderr, "%s\n", what.c_str());
    MessageBoxW(nullptr, text.c_str(), BackendState().productName.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ExitProcess(1);
}

State& GetState() {
    static State state;
    return state;
}

std::wstring WindowClassName(const wchar_t* role) {
    std::wstring name;
    for (wchar_t c : BackendState().productName) {
        if (c != L' ') name += c;
    }
    return name + role;
}

std::wstring RegisterWindowClass(const wchar_t* role, WNDPROC windowProc, UINT style, DWORD& error) {
    const State& state = GetState();
    std::wstring name = WindowClassName(role);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = state.instance;
    windowClass.hIcon = state.largeIcon;
    windowClass.hIconSm = state.smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = name.c_str();
    if (!RegisterClassExW(&windowClass)) {
        error = GetLastError();
        return {};
    }
    return name;
}

std::wstring RegisterWindowClass(const wchar_t* role, WNDPROC windowProc, UINT style) {
    DWORD error = 0;
    std::wstring name = RegisterWindowClass(role, windowProc, style, error);
    if (name.empty()) FatalError("Unable to register a window class: " + SystemErrorText(error));
    return name;
}

std::string SystemErrorText(DWORD code) {
    wchar_t buffer[1024];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                  sizeof buffer / sizeof buffer[0], nullptr);
    std::string text = Narrow(std::wstring_view(buffer, length));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.pop_back();
    }
    // Never empty: an empty reason would read as no failure at all.
    if (text.empty()) text = "System error " + std::to_string(code);
    return text;
}

void EnterForeignModalLoop() {
    ++BackendState().foreignModalDepth;
    RearmModalTick();
}

void LeaveForeignModalLoop() {
    State& state = GetState();
    if (state.foreignModalDepth > 0 && --state.foreignModalDepth == 0 && state.helperWindow) {
        KillTimer(state.helperWindow, ModalTickTimerId);
    }
}

void TrackForeignModalLoop(UINT message) {
    switch (message) {
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE: EnterForeignModalLoop(); break;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE: LeaveForeignModalLoop(); break;
    }
}

void ShowAppWindow() {
    State& state = GetState();
    if (state.appWindowShown || !state.appWindow) return;
    state.appWindowShown = true;
    ShowWindow(state.appWindow, SW_SHOWNA);
}

void FollowTickPrecision() {
    State& state = GetState();
    if (!state.firstFrameShown) return;
    const std::optional<unsigned> shortest = timers::ShortestIntervalMs();
    const bool wanted = shortest && *shortest < PreciseTicksBelowMs;
    if (wanted == state.preciseTicksWanted) return;
    state.preciseTicksWanted = wanted;
    if (!wanted) return EndTimerPeriod();
    // Undone when no fast timer runs, by Shutdown, or when the process ends (the program
    // never shuts the backend down). Once per process: the handler outlives any one start
    // of the backend.
    state.timerPeriodSet = win32::TimeBeginPeriod(1) == TIMERR_NOERROR;
    static const bool endsAtExit = std::atexit(EndTimerPeriod) == 0;
    (void)endsAtExit;
}

}  // namespace win32

namespace backend {

void Initialize(const std::string& title) {
    win32::StartMark("backend starting");
    win32::State& state = BackendState();
    state.instance = GetModuleHandleW(nullptr);
    state.productName = win32::Widen(title);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    state.frequency = frequency.QuadPart;

    state.largeIcon = static_cast<HICON>(LoadImageW(state.instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    state.smallIcon = static_cast<HICON>(LoadImageW(state.instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    win32::StartMark("icons loaded");

    state.appWindowClass = win32::RegisterWindowClass(L"App", AppWindowProc);
    state.helperWindowClass = win32::RegisterWindowClass(L"Helper", HelperWindowProc);

    win32::RegisterFormClass();
    win32::StartMark("window classes registered");

    CreateAppWindow(state.productName);
    win32::StartMark("application window made");
    state.helperWindow = CreateWindowExW(0, state.helperWindowClass.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         state.instance, nullptr);
    if (!state.helperWindow) win32::FatalError("Unable to create a window: " + win32::SystemErrorText(GetLastError()));
    win32::StartMark("backend ready (helper window made)");
}

void Shutdown() {
    win32::State& state = BackendState();
    for (NativeWindow* window : std::vector<NativeWindow*>(state.windows.All())) DestroyNativeWindow(window);
    if (state.helperWindow) KillTimer(state.helperWindow, ModalTickTimerId);
    DestroyWindowOrReport(state.helperWindow, "helper");
    DestroyWindowOrReport(state.appWindow, "application");
    // Posted work for windows that are gone is dropped with them; a worker that waits in
    // Synchronize keeps waiting, as after the loop's end.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    for (const std::wstring* windowClass :
         {&state.formWindowClass, &state.appWindowClass, &state.helperWindowClass, &state.mediaWindowClass}) {
        UnregisterOrReport(*windowClass);
    }
    for (auto& [key, font] : state.fonts) {
        if (font) DeleteObject(font);
    }
    if (state.largeIcon) DestroyIcon(state.largeIcon);
    if (state.smallIcon) DestroyIcon(state.smallIcon);
    EndTimerPeriod();
    state = win32::State{};
}

void RunLoop() {
    win32::State& state = BackendState();
    MSG message;
    while (!state.quit) {
        FireDueTimers();
        while (!state.quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                if (Application) Application->Terminate();
                state.quit = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
            // A stream of input must not hold back the ticks.
            FireDueTimers();
        }
        if (state.quit) break;
        MsgWaitForMultipleObjectsEx(0, nullptr, MillisecondsUntilNextDue(), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    // A request made before the loop ends it at once; one that has ended it is used up.
    state.quit = false;
}

void QuitLoop() {
    win32::State& state = BackendState();
    state.quit = true;
    if (state.helperWindow) PostMessageW(state.helperWindow, WM_ZEMBRA_WAKE, 0, 0);
}

void ShowErrorBox(const std::string& title, const std::string& text) {
    std::wstring wideText = win32::Widen(text);
    std::wstring wideTitle = win32::Widen(title);
    const HWND appWindow = BackendState().appWindow;
    HWND owner = GetActiveWindow();
    if (!owner || (owner != appWindow && GetWindow(owner, GW_OWNER) != appWindow))
        owner = win32::LastActiveFormWindow();
    if (!owner) owner = appWindow;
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

void ScreenSize(NativeWindow* window, int& width, int& height) {
    width = window->scale.ToLogical(GetSystemMetrics(SM_CXSCREEN));
    height = window->scale.ToLogical(GetSystemMetrics(SM_CYSCREEN));
}

std::uint64_t Now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // In two steps, so that the product cannot overflow.
    const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
    const auto frequency = static_cast<std::uint64_t>(BackendState().frequency);
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

// The loop reads the next due time before each wait; a modal loop that is not ours needs
// its USER timer moved.
void WakeAt(std::optional<std::uint64_t>) {
    RearmModalTick();
    win32::FollowTickPrecision();
}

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
    if (!PostMessageW(BackendState().helperWindow, WM_ZEMBRA_SYNCHRONIZE, 0, reinterpret_cast<LPARAM>(&request))) {
        DWORD error = GetLastError();
        CloseHandle(request.done);
        throw Exception(win32::SystemErrorText(error));
    }
    WaitForSingleObject(request.done, INFINITE);
    CloseHandle(request.done);
}

}  // namespace backend
