// Win32 backend: form windows, painting and input.
//
// backend.h: CreateNativeWindow, DestroyNativeWindow, ShowNativeWindow, HideNativeWindow,
//   InvalidateNativeWindow, SetMouseCapture
// os.h: none
//
// Implemented here: one borderless WS_POPUP window per form, made when the form is first
// shown, owned by the application window (so it has no taskbar button of its own), with
// the form's caption as its text.
// Every paint goes through a back buffer the size of the client area and reaches the
// screen in one BitBlt; pictures become 24-bit DIB sections once, cached on the picture;
// text is drawn with the wide-character API from UTF-8, so Cyrillic shows whatever the
// ANSI code page is. Keys, mouse buttons, the close request and mouse capture go to the
// form. When the system takes the capture away (another window activated, a box opened),
// the form is owed the release it will never see: one is delivered, posted, at the
// pointer's position, as if the button had been let go there.
// Each window is drawn at its monitor's scale (win32_dpi.cpp): sized and placed in device
// pixels, painted through a ScaledCanvas, pictures enlarged once, fonts made at the
// scaled height; a move to a monitor of another DPI (WM_DPICHANGED) resizes it there.
// Not implemented: non-client areas, resizing, keyboard modifiers (the screens ignore
// them).
// Depends on user32 (windows, input, capture) and gdi32 (DIB sections, fonts, text).

#include <windowsx.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/toolkit/scaled_canvas.h"
#include "platform/win32/win32_backend.h"

namespace {

constexpr UINT WM_ZEMBRA_CAPTURE_LOST = WM_APP + 20;

// The backend's one state (win32_backend.h).
win32::State& BackendState() { return win32::GetState(); }

backend::NativeWindow* WindowData(HWND hwnd) {
    return reinterpret_cast<backend::NativeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

COLORREF Resolve(TColor color) {
    if ((color & 0xFF000000u) == 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

// --- Canvas ---

using FontKey = std::tuple<std::string, int, BYTE, int>;

// averageWidth 0 is the face's own width; a smaller one gives condensed glyphs, from an
// outline face (a bitmap face cannot be condensed).
HFONT FontFor(const TFont& font, int averageWidth = 0) {
    const BYTE charset = font.Cyrillic ? RUSSIAN_CHARSET : DEFAULT_CHARSET;
    FontKey key{font.Name, font.Height, charset, averageWidth};
    auto& fonts = BackendState().fonts;
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    std::wstring face = win32::Widen(font.Name);
    if (face.size() >= LF_FACESIZE) face.resize(LF_FACESIZE - 1);
    HFONT handle = CreateFontW(-font.Height, averageWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset,
                               averageWidth ? OUT_TT_ONLY_PRECIS : OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    fonts.emplace(key, handle);
    win32::StartMark("a font made");
    return handle;
}

void FreePictureBitmap(void* bitmap) { DeleteObject(static_cast<HBITMAP>(bitmap)); }

HBITMAP NewSection(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first, as the picture holds it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP described{};
    GetObjectW(bitmap, sizeof described, &described);
    return {described.bmWidth, described.bmHeight};
}

// The cached bitmap enlarged or shrunk smoothly to a new size, after a move to a monitor of
// another DPI, for a picture with no data left to decode from (one not built into the
// program): its pixels are all there is.
HBITMAP Resized(HBITMAP bitmap, int width, int height) {
    void* bits = nullptr;
    HBITMAP resized = NewSection(width, height, &bits);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    if (resized && from && to) {
        HGDIOBJ oldFrom = SelectObject(from, bitmap);
        HGDIOBJ oldTo = SelectObject(to, resized);
        const SIZE size = BitmapSize(bitmap);
        SetStretchBltMode(to, HALFTONE);
        SetBrushOrgEx(to, 0, 0, nullptr);
        StretchBlt(to, 0, 0, width, height, from, 0, 0, size.cx, size.cy, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    return resized;
}

// The picture as a top-down 24-bit DIB section at the window's scale, made on first use:
// decoded straight into the section's bits (enlarged once above scale 1), in GDI's byte
// order, and kept there only. At another scale (a move to a monitor of another DPI) it is
// decoded afresh from its resource, never made from the last scaled copy, so going back
// gives the first pixels exactly. Null for a picture with no pixels (damaged: said once,
// when that was found).
HBITMAP BitmapFor(const TPicture& picture, const PixelScale& scale) {
    const int width = scale.ToDevice(picture.Width());
    const int height = scale.ToDevice(picture.Height());
    if (picture.NativeCache) {
        auto cached = static_cast<HBITMAP>(picture.NativeCache.get());
        const SIZE size = BitmapSize(cached);
        if (size.cx == width && size.cy == height) return cached;
        if (!picture.Decodable()) {
            if (HBITMAP resized = Resized(cached, width, height)) {
                picture.NativeCache = std::shared_ptr<void>(resized, FreePictureBitmap);
                return resized;
            }
            return cached;
        }
        picture.NativeCache.reset();
    }
    if (width <= 0 || height <= 0 || !picture.Decodable()) return nullptr;
    void* bits = nullptr;
    HBITMAP bitmap = NewSection(width, height, &bits);
    if (!bitmap) return nullptr;
    std::unique_ptr<void, void (*)(void*)> owned(bitmap, FreePictureBitmap);
    // Rows of a DIB start on 4-byte boundaries. A damaged picture throws here, once, to
    // the paint's error box, and has no pixels from then on.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    picture.DecodeScaledInto(static_cast<std::uint8_t*>(bits), stride, TPicture::ByteOrder::Bgr, width, height);
    GdiFlush();
    win32::StartMark("a picture decoded");
    picture.NativeCache = std::shared_ptr<void>(owned.release(), FreePictureBitmap);
    return bitmap;
}

// In device pixels, under the window's ScaledCanvas; pictures at the window's scale.
class GdiCanvas : public TCanvas {
public:
    GdiCanvas(HDC dc, const PixelScale& scale) : dc_(dc), scale_(scale) {
        SetBkMode(dc_, TRANSPARENT);
        oldFont_ = GetCurrentObject(dc_, OBJ_FONT);
    }
    ~GdiCanvas() override {
        SelectObject(dc_, oldFont_);
        if (pictureDc_) {
            SelectObject(pictureDc_, oldPictureBitmap_);
            DeleteDC(pictureDc_);
        }
    }

    void FillRect(int x, int y, int width, int height, TColor color) override {
        if (width <= 0 || height <= 0) return;
        HBRUSH brush = CreateSolidBrush(Resolve(color));
        RECT rect{x, y, x + width, y + height};
        ::FillRect(dc_, &rect, brush);
        DeleteObject(brush);
    }

    void DrawPicture(const TPicture& picture, int x, int y, int width, int height) override {
        HBITMAP bitmap = BitmapFor(picture, scale_);
        if (!bitmap) return;
        const int pictureWidth = scale_.ToDevice(picture.Width()), pictureHeight = scale_.ToDevice(picture.Height());
        if (!pictureDc_) {
            pictureDc_ = CreateCompatibleDC(dc_);
            if (!pictureDc_) return;
            oldPictureBitmap_ = SelectObject(pictureDc_, bitmap);
        } else {
            SelectObject(pictureDc_, bitmap);
        }
        BitBlt(dc_, x, y, std::min(width, pictureWidth), std::min(height, pictureHeight), pictureDc_, 0, 0, SRCCOPY);
    }

    int TextWidth(const TFont& font, const std::string& text) override {
        if (HFONT handle = FontFor(font)) SelectObject(dc_, handle);
        return TextWidth(win32::Widen(text));
    }

    void PaintText(const TFont& font, const std::string& text, int x, int y, int width, int height,
                   TAlignment alignment, bool verticallyCentred, int drawnWidth) override {
        std::wstring wide = win32::Widen(text);
        if (HFONT handle = FontFor(font)) SelectObject(dc_, handle);
        if (drawnWidth < TextWidth(wide)) SelectCondensed(font, wide, drawnWidth);
        SetTextColor(dc_, Resolve(font.Color));
        RECT rect{x, y, x + width, y + height};
        UINT format = DT_SINGLELINE | DT_NOPREFIX;
        format |= alignment == TAlignment::taCenter ? DT_CENTER : DT_LEFT;
        format |= verticallyCentred ? DT_VCENTER : DT_TOP;
        DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &rect, format);
        win32::StartMark("a caption drawn");
    }

private:
    // Condensed glyphs: the widest average character width at which the text takes at most
    // width pixels, found once for each font, text and width.
    void SelectCondensed(const TFont& font, const std::wstring& text, int width) {
        auto key = std::make_tuple(font.Name, font.Height, text, width);
        auto& condensedWidths = BackendState().condensedWidths;
        auto known = condensedWidths.find(key);
        int averageWidth = known != condensedWidths.end() ? known->second : ChooseCondensedWidth(font, text, width);
        condensedWidths.emplace(key, averageWidth);
        if (HFONT condensed = FontFor(font, averageWidth)) SelectObject(dc_, condensed);
    }

    int ChooseCondensedWidth(const TFont& font, const std::wstring& text, int width) {
        TEXTMETRICW metrics{};
        if (!GetTextMetricsW(dc_, &metrics)) return 1;
        for (int averageWidth = metrics.tmAveCharWidth - 1; averageWidth > 1; --averageWidth) {
            SelectObject(dc_, FontFor(font, averageWidth));
            if (TextWidth(text) <= width) return averageWidth;
        }
        return 1;
    }

    int TextWidth(const std::wstring& text) {
        SIZE extent{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
        return extent.cx;
    }

    HDC dc_;
    PixelScale scale_;
    HGDIOBJ oldFont_;
    HDC pictureDc_ = nullptr;
    HGDIOBJ oldPictureBitmap_ = nullptr;
};

void FreeBuffer(backend::NativeWindow* window) {
    if (!window->bufferDc) return;
    SelectObject(window->bufferDc, window->bufferOldBitmap);
    DeleteObject(window->bufferBitmap);
    DeleteDC(window->bufferDc);
    window->bufferDc = nullptr;
    window->bufferBitmap = nullptr;
}

bool EnsureBuffer(backend::NativeWindow* window, HDC screenDc, int width, int height) {
    if (window->bufferDc) return true;
    window->bufferDc = CreateCompatibleDC(screenDc);
    window->bufferBitmap = CreateCompatibleBitmap(screenDc, width, height);
    if (!window->bufferDc || !window->bufferBitmap) {
        if (window->bufferBitmap) DeleteObject(window->bufferBitmap);
        if (window->bufferDc) DeleteDC(window->bufferDc);
        window->bufferDc = nullptr;
        window->bufferBitmap = nullptr;
        return false;
    }
    window->bufferOldBitmap = SelectObject(window->bufferDc, window->bufferBitmap);
    return true;
}

// Only the part the system asks for is painted again, into the back buffer, which keeps
// the rest from earlier paints; a countdown tick repaints a few columns of the strip.
void Paint(backend::NativeWindow* window) {
    PAINTSTRUCT paint;
    win32::StartMark("first paint");
    HDC dc = BeginPaint(window->hwnd, &paint);
    const PixelScale& scale = window->scale;
    const TRect whole{0, 0, window->form->ClientWidth(), window->form->ClientHeight()};
    const TRect deviceWhole = scale.ToDevice(whole);
    // A new back buffer holds nothing yet: all of it is painted once.
    const bool newBuffer = !window->bufferDc;
    if (dc && EnsureBuffer(window, dc, deviceWhole.Width, deviceWhole.Height)) {
        const RECT& asked = paint.rcPaint;
        // The form's pixels that cover what Windows asks for, and their device pixels.
        const TRect area =
            newBuffer ? whole
                      : scale.LogicalCover({asked.left, asked.top, asked.right - asked.left, asked.bottom - asked.top})
                            .Intersection(whole);
        if (!area.Empty()) {
            const TRect device = scale.ToDevice(area);
            const int saved = SaveDC(window->bufferDc);
            IntersectClipRect(window->bufferDc, device.Left, device.Top, device.Left + device.Width,
                              device.Top + device.Height);
            {
                GdiCanvas gdi(window->bufferDc, scale);
                ScaledCanvas canvas(gdi, scale);
                window->form->Paint(canvas, area);
            }
            RestoreDC(window->bufferDc, saved);
        }
        BitBlt(dc, asked.left, asked.top, asked.right - asked.left, asked.bottom - asked.top, window->bufferDc,
               asked.left, asked.top, SRCCOPY);
    }
    EndPaint(window->hwnd, &paint);
    win32::FirstFrameDone();
}

// --- Input ---

TMouseButton ButtonOf(UINT message) {
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP: return TMouseButton::mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

// A window's frame for a client area of the form's size at scale.
RECT FrameFor(const TForm& form, const PixelScale& scale) {
    RECT frame{0, 0, scale.ToDevice(form.ClientWidth()), scale.ToDevice(form.ClientHeight())};
    AdjustWindowRectEx(&frame, WS_POPUP, FALSE, 0);
    return frame;
}

// WM_GETDPISCALEDSIZE, which the headers give only to programs for Windows 10.
constexpr UINT GetDpiScaledSize = 0x02E4;

// About to move to a monitor of another DPI (Windows 10 1703 and later): the window's size
// at the scale it will take there, which Windows then suggests with WM_DPICHANGED. The
// scale is lowered, if need be, to fit the monitor the window is on now, the only one
// known here.
void SizeForDpi(backend::NativeWindow* window, UINT dpi, SIZE& size) {
    RECT now{};
    GetWindowRect(window->hwnd, &now);
    const double factor = win32::ChooseScale(win32::RatioOfDpi(dpi), *window->form, now);
    window->scaleForDpi = {dpi, factor};
    const RECT frame = FrameFor(*window->form, PixelScale(factor));
    size = {frame.right - frame.left, frame.bottom - frame.top};
}

// Moved to a monitor of another DPI: the window takes the rectangle Windows suggests, whole,
// as Microsoft asks (a window of another size could straddle two monitors and bounce
// between them), at the scale that size was given for; it is drawn again, the back buffer
// and pictures at the new scale. Where Windows asked no size first (before Windows 10
// 1703), the window takes that monitor's scale at the place suggested.
void MoveToDpi(backend::NativeWindow* window, UINT dpi, const RECT& suggested) {
    const bool sized = window->scaleForDpi.first == dpi;
    const double factor =
        sized ? window->scaleForDpi.second : win32::ChooseScale(win32::RatioOfDpi(dpi), *window->form, suggested);
    window->scaleForDpi = {};
    window->scale = PixelScale(factor);
    FreeBuffer(window);
    const RECT frame = FrameFor(*window->form, window->scale);
    const int width = sized ? suggested.right - suggested.left : frame.right - frame.left;
    const int height = sized ? suggested.bottom - suggested.top : frame.bottom - frame.top;
    SetWindowPos(window->hwnd, nullptr, suggested.left, suggested.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window->hwnd, nullptr, FALSE);
}

// The form's window, hidden, owned by the application window (so it has no taskbar button
// of its own), at the monitor's scale.
void MakeWindow(backend::NativeWindow* window) {
    win32::State& state = BackendState();
    const TForm& form = *window->form;
    const RECT frame = FrameFor(form, window->scale);
    std::wstring caption = win32::Widen(form.Caption());
    HWND hwnd =
        CreateWindowExW(0, state.formWindowClass.c_str(), caption.c_str(), WS_POPUP, 0, 0, frame.right - frame.left,
                        frame.bottom - frame.top, state.appWindow, nullptr, state.instance, window);
    if (!hwnd) win32::FatalError("Unable to create a window: " + win32::SystemErrorText(GetLastError()));
    const RECT primary{0, 0, 1, 1};
    const double monitorScale = win32::ChooseScale(win32::DesktopRatio(hwnd), form, primary);
    if (monitorScale != window->scale.Factor()) {
        window->scale = PixelScale(monitorScale);
        const RECT resized = FrameFor(form, window->scale);
        SetWindowPos(hwnd, nullptr, 0, 0, resized.right - resized.left, resized.bottom - resized.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(state.largeIcon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(state.smallIcon));
    win32::StartMark("a form's window made");
}

bool IsAltF4(WPARAM key, LPARAM flags) { return key == VK_F4 && (HIWORD(flags) & KF_ALTDOWN) != 0; }

LRESULT HandleMessage(backend::NativeWindow* window, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm& form = *window->form;
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers everything
    case WM_CLOSE:
        // Alt+F4 and the like: the form decides; the window stays until the form goes.
        form.CloseRequested();
        return 0;
    case WM_KEYDOWN: form.KeyDown(static_cast<std::uint16_t>(wParam), 0); return 0;
    case WM_KEYUP: form.KeyUp(static_cast<std::uint16_t>(wParam), 0); return 0;
    case WM_SYSKEYDOWN:
        if (IsAltF4(wParam, lParam)) break;  // DefWindowProc turns it into WM_CLOSE
        form.KeyDown(static_cast<std::uint16_t>(wParam), 0);
        return 0;
    case WM_SYSKEYUP:
        if (IsAltF4(wParam, lParam)) break;
        form.KeyUp(static_cast<std::uint16_t>(wParam), 0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        const bool doubleClick =
            message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
        if (ButtonOf(message) == TMouseButton::mbLeft) window->releasePending = false;
        form.MouseDown(ButtonOf(message), window->scale.ToLogical(GET_X_LPARAM(lParam)),
                       window->scale.ToLogical(GET_Y_LPARAM(lParam)), doubleClick);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (message == WM_LBUTTONUP) window->releasePending = false;
        // Signed: a captured release left of or above the window is negative.
        form.MouseUp(ButtonOf(message), window->scale.ToLogical(GET_X_LPARAM(lParam)),
                     window->scale.ToLogical(GET_Y_LPARAM(lParam)));
        return 0;
    case WM_CAPTURECHANGED:
        if (TForm::MouseCaptureHolder() == &form && reinterpret_cast<HWND>(lParam) != hwnd) {
            window->releasePending = true;
            // Posted: the loss may come in the middle of a handler of this form.
            PostMessageW(hwnd, WM_ZEMBRA_CAPTURE_LOST, 0, 0);
        }
        return 0;
    case WM_ZEMBRA_CAPTURE_LOST:
        if (window->releasePending) {
            window->releasePending = false;
            POINT pointer{};
            GetCursorPos(&pointer);
            ScreenToClient(hwnd, &pointer);
            form.MouseCaptureLost(window->scale.ToLogical(pointer.x), window->scale.ToLogical(pointer.y));
        }
        return 0;
    case GetDpiScaledSize: SizeForDpi(window, static_cast<UINT>(wParam), *reinterpret_cast<SIZE*>(lParam)); return TRUE;
    case WM_DPICHANGED: MoveToDpi(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE: win32::TrackForeignModalLoop(message); break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* window = static_cast<backend::NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    backend::NativeWindow* window = WindowData(hwnd);
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
    return win32::Guarded([&] { return HandleMessage(window, hwnd, message, wParam, lParam); });
}

}  // namespace

namespace win32 {

void RegisterFormClass() { BackendState().formWindowClass = RegisterWindowClass(L"Form", FormWindowProc, CS_DBLCLKS); }

HWND LastActiveFormWindow() {
    backend::NativeWindow* last = BackendState().windows.Active(
        [](const backend::NativeWindow* window) { return IsWindowVisible(window->hwnd) != FALSE; });
    return last ? last->hwnd : nullptr;
}

}  // namespace win32

namespace backend {

// The window itself is made when its form is first shown: a screen that is never shown
// costs no window, and the splash's first frame does not wait for the options screen's.
NativeWindow* CreateNativeWindow(TForm& form) {
    NativeWindow* window = BackendState().windows.Add(form);
    // On the primary monitor, where the form is centred, at the system's scale; the
    // monitor's own, once the window is there to ask, follows in MakeWindow.
    const RECT primary{0, 0, 1, 1};
    window->scale = PixelScale(win32::ChooseScale(win32::DesktopRatio(nullptr), form, primary));
    return window;
}

void DestroyNativeWindow(NativeWindow* window) {
    if (!window) return;
    BackendState().windows.MarkHidden(window);  // no longer a candidate for the active form
    if (window->hwnd) {
        // From here on the window's messages no longer reach the form.
        SetWindowLongPtrW(window->hwnd, GWLP_USERDATA, 0);
        if (GetCapture() == window->hwnd) ReleaseCapture();
        DestroyWindow(window->hwnd);
    }
    FreeBuffer(window);
    BackendState().windows.Remove(window);
}

void ShowNativeWindow(NativeWindow* window, int left, int top) {
    win32::StartMark("showing a form");
    if (!window->hwnd) MakeWindow(window);
    BackendState().windows.MarkShown(window);
    SetWindowPos(window->hwnd, HWND_TOP, window->scale.ToDevice(left), window->scale.ToDevice(top), 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW);
    // Keys go to the form on show.
    SetForegroundWindow(window->hwnd);
    SetActiveWindow(window->hwnd);
    SetFocus(window->hwnd);
    win32::StartMark("shown and focused");
    UpdateWindow(window->hwnd);
    // After the first frame, which need not wait for them: the taskbar's button, and the
    // ticks' precision, due 50 ms from now.
    win32::ShowAppWindow();
    BackendState().firstFrameShown = true;
    win32::FollowTickPrecision();
}

void HideNativeWindow(NativeWindow* window) {
    BackendState().windows.MarkHidden(window);
    if (window->hwnd) ShowWindow(window->hwnd, SW_HIDE);
}

void InvalidateNativeWindow(NativeWindow* window, const TRect& area) {
    if (!window->hwnd) return;  // not shown yet: its first show paints it whole
    const TRect device = window->scale.ToDevice(area);
    const RECT rect{device.Left, device.Top, device.Left + device.Width, device.Top + device.Height};
    InvalidateRect(window->hwnd, &rect, FALSE);
}

void SetMouseCapture(NativeWindow* window, bool captured) {
    window->releasePending = false;
    if (!window->hwnd) return;
    // The toolkit has given the capture up already: the WM_CAPTURECHANGED this causes is no loss.
    if (captured) {
        SetCapture(window->hwnd);
    } else if (GetCapture() == window->hwnd) {
        ReleaseCapture();
    }
}

}  // namespace backend
