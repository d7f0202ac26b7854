// Win32 backend: the desktop's scale for a window. The manifest declares the program
// per-monitor DPI aware (v2), and system aware where Windows knows no per-monitor
// awareness, so Windows does not stretch its windows as bitmaps: the backend draws them
// at the monitor's DPI itself (win32_window.cpp). Under wine this is wine's DPI setting.
//
// backend.h: none
// os.h: none
// Depends on user32 (GetDpiForWindow where Windows has it, from Windows 10 1607) and
// gdi32 (the system DPI before that).

#include "platform/win32/win32_backend.h"

#include "core/display_scale.h"

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up once: the call is not there before Windows 10 1607.
GetDpiForWindowFunction DpiForWindowCall() {
    static const auto call = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return call;
}

// The system DPI, which a system-aware program is given on every monitor.
UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

}  // namespace

namespace win32 {

std::optional<double> RatioOfDpi(UINT dpi) {
    if (dpi == 0) return std::nullopt;
    return dpi / display_scale::BaseDpi;
}

std::optional<double> DesktopRatio(HWND window) {
    UINT dpi = 0;
    if (GetDpiForWindowFunction call = DpiForWindowCall(); call && window) dpi = call(window);
    if (dpi == 0) dpi = SystemDpi();
    return RatioOfDpi(dpi);
}

SIZE MonitorSize(const RECT& area) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (HMONITOR monitor = MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY);
        monitor && GetMonitorInfoW(monitor, &info)) {
        return {info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top};
    }
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

double ChooseScale(std::optional<double> ratio, const TForm& form, const RECT& area) {
    const SIZE monitor = MonitorSize(area);
    return display_scale::Choose(ratio, form.ClientWidth(), form.ClientHeight(), monitor.cx, monitor.cy);
}

}  // namespace win32
