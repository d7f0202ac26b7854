/*
 * The yardstick for the launcher's start-up time: the least a Windows program
 * does to show a 640 x 480 borderless window centred on the screen and paint
 * it, here in one flat colour (RGB 200,120,40). It ends by itself 300 ms
 * after its first paint.
 *
 *   i686-w64-mingw32-gcc -O2 -mwindows -static -o minimal_win32.exe minimal_win32.c
 */
#include <windows.h>

#define WIDTH 640
#define HEIGHT 480
#define QUIT_TIMER 1

static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(200, 120, 40));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        SetTimer(window, QUIT_TIMER, 300, NULL);
        return 0;
    }
    case WM_TIMER: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show) {
    (void)previous;
    (void)cmdline;
    WNDCLASSW window_class = {0};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    window_class.lpszClassName = L"MinimalWin32";
    if (!RegisterClassW(&window_class)) return 1;
    int x = (GetSystemMetrics(SM_CXSCREEN) - WIDTH) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - HEIGHT) / 2;
    HWND window =
        CreateWindowExW(0, L"MinimalWin32", L"Minimal", WS_POPUP, x, y, WIDTH, HEIGHT, NULL, NULL, instance, NULL);
    if (window == NULL) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
