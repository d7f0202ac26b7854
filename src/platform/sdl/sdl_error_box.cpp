// SDL backend: the standard error box (backend::ShowErrorBox), drawn as the screens are:
// SDL2_ttf through fontconfig in the screens' font "MS Sans Serif", so every script the
// screens can show, Cyrillic paths among them, shows here too.
//
// backend.h: ShowErrorBox
// os.h: none
//
// Implemented here: a window of its own with the application title as its caption,
// transient for the shown screen so the window manager keeps it above; an error icon
// (error_icon.h), the message wrapped to fit, one OK button; all of it at the desktop's
// scale, in device pixels throughout. Enter and Escape close it
// when pressed, Space when released (as a focused button takes it), a click on OK, or
// the window manager's close. It is modal: while it is open the screens take no input,
// but they are repainted when uncovered, timers tick and work from other threads runs,
// as in the modal loop of a Windows message box; a box opened meanwhile stacks on it.
// The session's end closes it (sdl_session_end.cpp). Not implemented: other buttons or
// icons, copying the text. The open boxes are kept in sdl_state.h. Depends on SDL2 and
// SDL2_ttf.

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/display_scale.h"
#include "platform/unix/report.h"
#include "platform/toolkit/timer_queue.h"
#include "platform/sdl/error_icon.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_state.h"

namespace {

// At scale 1; Lay enlarges them by the desktop's scale.
constexpr int BasePad = 12;
constexpr int BaseIconSize = 32;
constexpr int BaseButtonWidth = 80;
constexpr int BaseButtonHeight = 26;
constexpr int BaseMinimumWidth = 220;
constexpr SDL_Color Black{0, 0, 0, 255};

// The screens' own face, at the size of a message box's text.
TFont BoxFont(const PixelScale& scale) {
    TFont font;
    font.Name = "MS Sans Serif";
    font.Height = scale.ToDevice(13);
    font.Color = clBlack;
    return font;
}

struct Surface {
    SDL_Surface* surface = nullptr;
    explicit Surface(SDL_Surface* made = nullptr) : surface(made) {}
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        if (surface) SDL_FreeSurface(surface);
    }
};

}  // namespace

namespace sdl {

// One open error box.
struct ErrorBox {
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    Surface text, caption, icon;  // the message, the button's "OK", the icon
    SDL_Rect iconAt{}, textAt{}, button{};
    int width = 0, height = 0, stripTop = 0;
    int border = 1;  // the button's, at the box's scale
    bool dirty = true;
    bool pressed = false;    // the primary button went down on OK
    bool spaceDown = false;  // Space went down in this box
    bool closed = false;
};

}  // namespace sdl

namespace {

using Box = sdl::ErrorBox;

// The boxes open now, the innermost last: only it takes input.
std::vector<Box*>& OpenBoxes() { return sdl::GetState().openBoxes; }

void Fill(SDL_Surface* surface, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, r, g, b));
}

void Paint(Box& box) {
    box.dirty = false;
    SDL_Surface* surface = SDL_GetWindowSurface(box.window);
    if (!surface) return;
    Fill(surface, {0, 0, box.width, box.stripTop}, 255, 255, 255);
    Fill(surface, {0, box.stripTop, box.width, box.height - box.stripTop}, 240, 240, 240);
    if (box.icon.surface) {
        SDL_Rect at = box.iconAt;
        SDL_BlitSurface(box.icon.surface, nullptr, surface, &at);
    }
    if (box.text.surface) {
        SDL_Rect at = box.textAt;
        SDL_BlitSurface(box.text.surface, nullptr, surface, &at);
    }
    // The default button: an accent border, a lighter face while pressed.
    Fill(surface, box.button, 0, 120, 215);
    const SDL_Rect face{box.button.x + box.border, box.button.y + box.border, box.button.w - 2 * box.border,
                        box.button.h - 2 * box.border};
    if (box.pressed) {
        Fill(surface, face, 204, 228, 247);
    } else {
        Fill(surface, face, 225, 225, 225);
    }
    if (box.caption.surface) {
        SDL_Rect at{box.button.x + (box.button.w - box.caption.surface->w) / 2,
                    box.button.y + (box.button.h - box.caption.surface->h) / 2, 0, 0};
        SDL_BlitSurface(box.caption.surface, nullptr, surface, &at);
    }
    SDL_UpdateWindowSurface(box.window);
}

// Places the parts and sizes the window, at the desktop's scale as the screens are;
// false when the text cannot be drawn.
bool Lay(Box& box, const std::string& message) {
    SDL_Rect screen{0, 0, 1024, 768};
    SDL_GetDisplayBounds(0, &screen);
    const PixelScale scale(display_scale::Choose(sdl::DesktopRatio(), BaseMinimumWidth, 0, screen.w, screen.h));
    const int Pad = scale.ToDevice(BasePad), IconSize = scale.ToDevice(BaseIconSize);
    const int ButtonWidth = scale.ToDevice(BaseButtonWidth), ButtonHeight = scale.ToDevice(BaseButtonHeight);
    const int MinimumWidth = scale.ToDevice(BaseMinimumWidth);
    box.border = scale.ToDevice(1);
    TTF_Font* font = sdl::OpenFont(BoxFont(scale));
    if (!font) return false;
    // As wide as five eighths of the screen at most, then the message wraps.
    const int wrapWidth = std::max(scale.ToDevice(160), screen.w * 5 / 8 - (3 * Pad + IconSize));
    if (!message.empty()) {
        box.text.surface = TTF_RenderUTF8_Blended_Wrapped(font, message.c_str(), Black, wrapWidth);
        if (!box.text.surface) return false;
    }
    box.caption.surface = TTF_RenderUTF8_Blended(font, "OK", Black);
    box.icon.surface = sdl::DrawErrorIcon(IconSize);
    if (box.icon.surface) SDL_SetSurfaceBlendMode(box.icon.surface, SDL_BLENDMODE_BLEND);

    const int textWidth = box.text.surface ? box.text.surface->w : 0;
    const int textHeight = box.text.surface ? box.text.surface->h : 0;
    const int top = 2 * Pad;
    const int contentHeight = std::max(IconSize, textHeight);
    box.iconAt = {2 * Pad, top + (contentHeight - IconSize) / 2, IconSize, IconSize};
    box.textAt = {box.iconAt.x + IconSize + Pad, top + (contentHeight - textHeight) / 2, textWidth, textHeight};
    box.stripTop = top + contentHeight + 2 * Pad;
    box.width = std::max({MinimumWidth, box.textAt.x + textWidth + 2 * Pad, ButtonWidth + 2 * Pad});
    box.height = box.stripTop + ButtonHeight + 2 * Pad;
    box.button = {box.width - Pad - ButtonWidth, box.stripTop + Pad, ButtonWidth, ButtonHeight};
    SDL_SetWindowSize(box.window, box.width, box.height);
    SDL_SetWindowPosition(box.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return true;
}

bool OnButton(const Box& box, int x, int y) {
    const SDL_Point point{x, y};
    return SDL_PointInRect(&point, &box.button);
}

void HandleOwnEvent(Box& box, const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.repeat) break;
        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
            event.key.keysym.sym == SDLK_ESCAPE) {
            box.closed = true;
        } else if (event.key.keysym.sym == SDLK_SPACE) {
            box.spaceDown = true;
        }
        break;
    case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_SPACE && box.spaceDown) box.closed = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && OnButton(box, event.button.x, event.button.y)) {
            box.pressed = box.dirty = true;
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && box.pressed) {
            box.pressed = false;
            box.dirty = true;
            box.closed = OnButton(box, event.button.x, event.button.y);
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) box.dirty = true;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) box.closed = true;
        break;
    default: break;
    }
}

Uint32 WindowOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    default: return 0;
    }
}

void Handle(Box& box, const SDL_Event& event) {
    const Uint32 window = WindowOf(event);
    if (window != 0 && window == box.id) return HandleOwnEvent(box, event);
    for (Box* outer : OpenBoxes()) {
        // A box under this one is repainted when uncovered, and takes nothing else.
        if (window != 0 && window == outer->id) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) outer->dirty = true;
            return;
        }
    }
    sdl::HandleWhileModal(event);
}

void RunModal(Box& box) {
    while (!box.closed && !sdl::SessionEnding()) {
        timers::FireDue(backend::Now());
        if (box.closed || sdl::SessionEnding()) break;
        sdl::RepaintDirtyWindows();
        for (Box* open : OpenBoxes()) {
            if (open->dirty) Paint(*open);
        }
        SDL_Event event;
        if (!sdl::WaitForEvent(event)) continue;
        Handle(box, event);
        while (!box.closed && !sdl::SessionEnding() && SDL_PollEvent(&event)) Handle(box, event);
    }
}

void ReportInstead(const std::string& title, const std::string& text, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    if (!why.empty()) unixos::Report("(the error box could not be shown: " + why + ")");
}

}  // namespace

namespace backend {

void ShowErrorBox(const std::string& title, const std::string& text) {
    // The process ends with the session: nobody is there to press OK.
    if (!sdl::WindowsLive()) return ReportInstead(title, text, "");
    Box box;
    box.window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1, 1, SDL_WINDOW_HIDDEN);
    if (!box.window) return ReportInstead(title, text, SDL_GetError());
    box.id = SDL_GetWindowID(box.window);
    if (!Lay(box, text)) {
        SDL_DestroyWindow(box.window);
        // Without a font the system's own box is the last resort.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), sdl::ActiveFormWindow()) != 0) {
            ReportInstead(title, text, SDL_GetError());
        }
        return;
    }
    sdl::SetLauncherIcon(box.window);
    if (SDL_Window* parent = sdl::ActiveFormWindow()) SDL_SetWindowModalFor(box.window, parent);
    SDL_ShowWindow(box.window);
    SDL_RaiseWindow(box.window);
    Paint(box);

    OpenBoxes().push_back(&box);
    RunModal(box);
    OpenBoxes().pop_back();
    // What it covered is repainted as the uncovering reaches the screens' windows.
    if (sdl::WindowsLive()) SDL_DestroyWindow(box.window);
}

}  // namespace backend
