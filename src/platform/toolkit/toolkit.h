#pragma once
// A small UI toolkit: application object and event loop, borderless forms, pictures, labels
// that double as click areas, a timer, a media player, an initialisation-file class and a
// worker thread whose completion runs on the UI thread.
//
// Of the platform, screens see this header, os.h, Execute.h (the worker that starts the
// game) and rect.h (the places of app/ScreenLayout.h) only; the rules they apply come from
// core/. Each platform supplies the functions declared in backend.h; no platform type
// appears here.

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/profile.h"
#include "core/stored_value.h"
#include "platform/rect.h"

// ---------------------------------------------------------------------------------------
// Errors. Anything that escapes an event handler is shown in the standard error box.

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Raised by the media player.
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------------------
// Basic types

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys; screens here never look at them.
using TShiftState = unsigned;

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;

// Virtual key codes used by the screens.
constexpr std::uint16_t vkReturn = 13;
constexpr std::uint16_t vkEscape = 27;
constexpr std::uint16_t vkSpace = 32;
constexpr std::uint16_t vkScroll = 0x91;

// 0x00BBGGRR, or a system colour (high byte 0x80) resolved by the platform.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clWindow = 0x80000005;

enum class TAlignment { taLeftJustify, taCenter };

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;  // character height in pixels
    TColor Color = clBlack;
    bool Cyrillic = true;  // character set used to pick a face that has the glyphs
};

// Bytes kept elsewhere, not owned.
struct ByteView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// A JPEG picture. Its size is known, and its data checked, once it is made; its pixels
// are decoded when a canvas first draws it, so a screen that is never shown costs neither
// the decoding time nor the memory.
class TPicture {
public:
    // Throws Exception when the data is not a JPEG.
    static std::shared_ptr<TPicture> FromJpeg(const std::uint8_t* data, std::size_t size);
    // A JPEG built into the program under this resource name.
    static std::shared_ptr<TPicture> FromResource(const std::string& name);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The order of a pixel's three bytes.
    enum class ByteOrder { Rgb, Bgr };
    // Decodes the pixels straight into a platform's own copy (NativeCache): rows of three
    // bytes a pixel, stride bytes apart, top row first. The picture then keeps neither its
    // pixels nor a copy of its data, so the pixels are in memory once; one built into the
    // program can be decoded again (at another scale) from its resource, which stays
    // where it is. Throws Exception when the data is damaged past its header; there is
    // nothing left to decode from then on either.
    void DecodeInto(std::uint8_t* rows, std::size_t stride, ByteOrder order) const;
    // The same at width x height, no smaller (a window's scale): enlarged once, with a
    // bilinear filter, row by row as the rows are decoded (no copy at the picture's own
    // size); at the picture's own size exactly DecodeInto.
    void DecodeScaledInto(std::uint8_t* rows, std::size_t stride, ByteOrder order, int width, int height) const;
    // Whether there is data left to decode: a resource's until it is found damaged, other
    // data's until it is decoded.
    bool Decodable() const { return data_.size != 0; }

    // A platform's own copy of the pixels (a bitmap, a surface), made once on first draw.
    mutable std::shared_ptr<void> NativeCache;

private:
    static std::shared_ptr<TPicture> FromJpegBytes(std::vector<std::uint8_t> copy, ByteView data);
    template <class RowPlace, class Arrived>
    void Decode(ByteOrder order, RowPlace rowPlace, Arrived arrived) const;
    // Once decoded, no longer needed.
    void LetGoOfData() const;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> copy_;  // data given to FromJpeg, until decoded
    mutable ByteView data_;                   // the JPEG: copy_'s or a resource's
};

// What a form paints on. Every draw is clipped to the form's client area.
class TCanvas {
public:
    virtual ~TCanvas() = default;
    virtual void FillRect(int x, int y, int width, int height, TColor color) = 0;
    // Draws the picture at its own size (in the form's pixels; a backend's canvas enlarges it
    // to the window's scale) with its top-left corner at (x, y), clipped to width x height.
    virtual void DrawPicture(const TPicture& picture, int x, int y, int width, int height) = 0;
    // How wide UTF-8 text is in the font at its own width.
    virtual int TextWidth(const TFont& font, const std::string& text) = 0;
    // UTF-8 text inside the rectangle, transparent background, drawnWidth pixels wide: its
    // own width, or condensed to less (TLabel::Paint says which).
    virtual void PaintText(const TFont& font, const std::string& text, int x, int y, int width, int height,
                           TAlignment alignment, bool verticallyCentred, int drawnWidth) = 0;
};

// ---------------------------------------------------------------------------------------
// Components

class TForm;

class TComponent : public TObject {
public:
    TComponent(TForm* owner, std::string name);
    const std::string& Name() const { return name_; }
    TForm* Owner() const { return owner_; }

private:
    TForm* owner_;
    std::string name_;
};

// A component with a place on its form. Later controls are on top of earlier ones.
class TControl : public TComponent {
public:
    TControl(TForm* owner, std::string name, int left, int top, int width, int height);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Visible() const { return visible_; }
    TRect Bounds() const { return {left_, top_, width_, height_}; }
    void SetWidth(int width);
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;

    virtual void Paint(TCanvas& canvas) const = 0;

private:
    int left_, top_, width_, height_;
    bool visible_ = true;
};

class TImage : public TControl {
public:
    using TControl::TControl;
    void SetPicture(std::shared_ptr<TPicture> picture);
    void Paint(TCanvas& canvas) const override;

private:
    std::shared_ptr<TPicture> picture_;
};

// Transparent text; without a caption it is an invisible click area.
class TLabel : public TControl {
public:
    using TControl::TControl;
    std::string Caption;  // UTF-8
    TFont Font;
    TAlignment Alignment = TAlignment::taLeftJustify;
    bool VerticallyCentred = false;
    void Paint(TCanvas& canvas) const override;
};

// Ticks on the UI thread. A tick whose handler is still running (an error box is open in
// it) is skipped rather than nested, and no tick runs once the application has been told
// to end. Ticks keep to their schedule and do not drift.
class TTimer : public TComponent {
public:
    TTimer(TForm* owner, std::string name, unsigned intervalMs = 1000);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    unsigned Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    void SetInterval(unsigned intervalMs);
    TNotifyEvent OnTimer;

    // Called by the timer queue (timer_queue.h) when a tick is due.
    void Fire();

private:
    void Restart();
    unsigned interval_;
    bool enabled_ = false;
    bool firing_ = false;
    bool* destroyedWhileFiring_ = nullptr;  // set by Fire while the handler runs
};

// Milliseconds on the timers' steady clock (on the headless backend, the test's clock).
std::uint64_t SteadyClockMs();

namespace backend {
class MediaDevice;
}

enum class TMPNotifyValue { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

// Plays one media file at a time; the device is chosen from the file's extension.
class TMediaPlayer : public TComponent {
public:
    TMediaPlayer(TForm* owner, std::string name);
    ~TMediaPlayer() override;  // closes the open file, which stops it

    std::string FileName;   // used by the next Open
    TNotifyEvent OnNotify;  // a play request has ended, in any way
    TMPNotifyValue NotifyValue() const { return notifyValue_; }

    void Open();  // closes any open file first; throws EMCIDeviceError
    void Close();
    void Rewind();  // the four below throw "No MCI device open" with nothing open
    void Play();    // asks for a completion notification
    void Stop();
    std::uint32_t Position();
    std::uint32_t Length();  // in the device's default time format
    // The length in milliseconds, the default time format left as it is; nothing when the
    // device cannot tell.
    std::optional<std::uint32_t> LengthMs();

private:
    // The end of a play request: the completion Play hands to the media device, which
    // promises to run it on the UI thread once per play (backend.h); passed on as it comes.
    void Notify(TMPNotifyValue value);
    void RequireOpen() const;
    std::unique_ptr<backend::MediaDevice> device_;
    TMPNotifyValue notifyValue_ = TMPNotifyValue::nvSuccessful;
};

// An initialisation file reached by section and key, by the rules of the Windows profile
// functions (core/profile_text.h), read whole at each call and replaced whole by a save.
// No file is held open between calls. Values come as the program's
// UTF-8 text whatever the file's encoding (core/stored_value.h); a value written back
// unchanged keeps the bytes it was read from. A refused write raises
// Exception("Unable to write to <path>").
// Where the file's place refuses the launcher (a folder under Program Files, a read-only
// disk), its settings live in the player's own copy (backend::UserCopyPath), made from the
// file on the first save that changes something and read first from then on; the file
// itself is then never changed.
class TIniFile : public Profile {
public:
    explicit TIniFile(std::string path);
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    // All the keys in one change of the file.
    void WriteStrings(const std::vector<ProfileEntry>& entries) override;

private:
    // The file the keys are read from and written to: the player's copy once there is one.
    const std::string& InUse() const { return copyInUse_ ? *copy_ : path_; }
    enum class Written { No, Unchanged, Yes };
    // Writes the entries into target, starting from the bytes of from (target itself, or
    // the file beside the program for the player's first copy).
    Written WriteInto(const std::string& target, const std::string& from, const std::vector<ProfileEntry>& entries);
    [[noreturn]] void WriteRefused(const std::string& what) const;
    std::string path_;
    std::optional<std::string> copy_;
    bool copyInUse_ = false;
    // What each key read held, by lower-case section and key.
    std::map<std::pair<std::string, std::string>, StoredValue> read_;
};

// A worker thread. With FreeOnTerminate it deletes itself after OnTerminate has run on the
// UI thread; the worker blocks until then.
class TThread : public TObject {
public:
    TThread() = default;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    bool FreeOnTerminate = false;
    TNotifyEvent OnTerminate;

    void Start();

protected:
    virtual void Execute() = 0;

private:
    void Run();
};

// ---------------------------------------------------------------------------------------
// Forms

namespace backend {
struct NativeWindow;
}

// A borderless top-level window of fixed client size, centred when first shown.
class TForm : public TComponent {
public:
    TForm(std::string name, std::string caption, int clientWidth, int clientHeight);
    ~TForm() override;

    const std::string& Caption() const { return caption_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    bool Visible() const { return visible_; }
    TColor Color = clBtnFace;
    // There is no double-buffering switch: every backend paints a form, or the part of it
    // asked for, in one step (through a back buffer where the system would otherwise show
    // it half drawn).

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;  // before the window appears
    TNotifyEvent OnHide;  // before it disappears
    TNotifyEvent OnDestroy;
    TNotifyEvent OnClose;  // the window system asked to close; default: the form closes
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // Showing a shown form, or hiding a hidden one, does nothing and runs no handler.
    void Show();
    void Hide();
    // Closing the main form ends the program; closing another form hides it.
    void Close();

    // Looks up a component of this form by name, without regard to ASCII letter case.
    TComponent* FindComponent(std::string_view name) const;

    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = component.get();
        AddComponent(std::move(component));
        return raw;
    }

    // Asks for the whole client area, or a part of it, to be painted again.
    void Invalidate();
    void Invalidate(const TRect& area);

    // --- Called by the platform ---
    // Draws the form; an error on the way is shown as a handler's would be. With an area,
    // only the controls that reach into it are drawn: the canvas keeps every draw inside
    // it, and the rest of the window keeps what it had.
    void Paint(TCanvas& canvas) const;
    void Paint(TCanvas& canvas, const TRect& area) const;
    void MouseDown(TMouseButton button, int x, int y, bool doubleClick);
    void MouseUp(TMouseButton button, int x, int y);
    // The system took the primary button's capture away (another window, a task switch):
    // the pressed control gets its release at (x, y), but no click.
    void MouseCaptureLost(int x, int y);
    // The form whose control holds the primary button's capture, or none. The toolkit alone
    // keeps it: a backend tells the system (SetMouseCapture), routes a release to this form
    // wherever it happens, and keeps no record of its own.
    static TForm* MouseCaptureHolder();
    // A release reaches OnKeyUp only when the key's press reached this form (form.cpp).
    void KeyDown(std::uint16_t key, TShiftState shift);
    void KeyUp(std::uint16_t key, TShiftState shift);
    void CloseRequested();

    // --- Called by the application ---
    void Create();   // makes the window (hidden) and runs OnCreate
    void Destroy();  // hides (with OnHide), runs OnDestroy, frees components and the window
    // The handler half of Destroy, once: hides (with OnHide) and runs OnDestroy; the form
    // and its components stay until Destroy.
    void RunDestroyHandlers();
    // The keyboard goes elsewhere for a while (an error box opens): keys held now will be
    // released there, so their releases here no longer count.
    void ForgetKeyPresses() { keysPressed_.reset(); }

private:
    void AddComponent(std::unique_ptr<TComponent> component);
    TControl* ControlAt(int x, int y) const;
    void GiveUpMouseCapture();

    std::string caption_;
    int clientWidth_, clientHeight_;
    int left_ = 0, top_ = 0;
    bool placed_ = false;
    bool visible_ = false;
    std::vector<std::unique_ptr<TComponent>> components_;
    backend::NativeWindow* native_ = nullptr;
    TControl* pressed_ = nullptr;  // the control that holds the primary button's capture
    bool clickArmed_ = false;
    bool destroyHandlersRun_ = false;
    std::bitset<256> keysPressed_;  // virtual keys pressed on this form, not yet released
};

// ---------------------------------------------------------------------------------------
// Application

class TApplication {
public:
    std::string Title;

    void Initialize();

    // Constructs a form and runs its OnCreate; the first form created is the main form.
    template <class T>
    T* CreateForm() {
        auto form = std::make_unique<T>();
        T* raw = form.get();
        AdoptForm(std::move(form));
        return raw;
    }

    // Shows the main form, runs the event loop until the main form closes, then destroys
    // the forms, last created first.
    void Run();
    // Run without its loop, for tests that drive the loop themselves: StartRunning shows
    // the main form, Shutdown destroys the forms.
    void StartRunning();
    void Shutdown();

    void Terminate();
    bool Terminated() const { return terminated_; }

    // The user's session is ending (log off, shut down). The system may end the process as
    // soon as the platform's handler returns, so the loop is told to end and the forms'
    // hide and destroy handlers run now, last created first, saving the settings, even
    // while an error box is open. The forms are not freed here (a handler may still be
    // running under that box); Shutdown frees them later without running those handlers
    // again.
    void EndSession();
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Runs an event handler or a paint; any error escaping it is shown in the standard
    // error box, with its message, and the program goes on.
    void Dispatch(const std::function<void()>& handler);
    void ShowException(const Exception& error);

    // The error box's text: the message, plus "." when it is not empty and its last byte's
    // code is greater than that of "." (so "." and ")" get none, nor does "-" or ",").
    static std::string ErrorBoxText(const std::string& message);

private:
    void AdoptForm(std::unique_ptr<TForm> form);
    std::vector<std::unique_ptr<TForm>> forms_;
    bool terminated_ = false;
};

extern TApplication* Application;

// Runs handler through Application->Dispatch when it is set.
void Fire(const TNotifyEvent& handler, TObject* sender);
