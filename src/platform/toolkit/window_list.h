#pragma once
// The forms' windows as a backend keeps them: which windows exist, which are shown and in
// what order. (Which form holds the mouse capture is the toolkit's: TForm::MouseCaptureHolder.)

#include <algorithm>
#include <cstdint>
#include <vector>

class TForm;

// The part of a backend's NativeWindow that WindowList looks after.
struct WindowRecord {
    TForm* form = nullptr;
    bool shown = false;
    std::uint64_t shownOrder = 0;  // when it was last shown
};

// Window: the backend's NativeWindow, derived from WindowRecord.
template <class Window>
class WindowList {
public:
    Window* Add(TForm& form) {
        auto* window = new Window;
        window->form = &form;
        windows_.push_back(window);
        return window;
    }

    // Forgets the window and deletes it.
    void Remove(Window* window) {
        windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
        delete window;
    }

    void MarkShown(Window* window) {
        window->shown = true;
        window->shownOrder = ++showCount_;
    }

    void MarkHidden(Window* window) { window->shown = false; }

    // The window shown last that is still shown: the one on top, which gets the keys.
    Window* Active() const {
        return Active([](const Window*) { return true; });
    }
    // The same among the shown windows that the system, too, says are there.
    template <class Predicate>
    Window* Active(Predicate eligible) const {
        Window* active = nullptr;
        for (Window* window : windows_) {
            if (window->shown && (!active || window->shownOrder > active->shownOrder) && eligible(window)) {
                active = window;
            }
        }
        return active;
    }

    const std::vector<Window*>& All() const { return windows_; }

    template <class Predicate>
    Window* Find(Predicate matches) const {
        auto it = std::find_if(windows_.begin(), windows_.end(), matches);
        return it == windows_.end() ? nullptr : *it;
    }
    Window* Of(const TForm* form) const {
        return Find([form](const Window* window) { return window->form == form; });
    }

private:
    std::vector<Window*> windows_;
    std::uint64_t showCount_ = 0;
};
