// Win32 backend: the media device over MCI (mciSendCommandW: file names in any alphabet).
//
// backend.h: OpenMedia
// os.h: none
//
// Implemented here: open by file name with the device chosen from the extension, seek to
// the start, play with a completion notification, stop, position and length. Each open
// device has its own message-only window as the MM_MCINOTIFY target, so a notification
// is matched to its device by window rather than by the lParam device id (which some
// drivers leave 0, and which a later open may reuse). Plays waiting for their end form a
// queue per device: every play request gets exactly one notification from MCI
// (successful, superseded by the next play, aborted by stop or seek, failed), oldest
// first. A play that MCI refuses gets a failure notification posted by us, so done still
// runs once and later. Closing the device drops its queue and destroys its window, which
// discards notifications still in flight: nothing of the device runs after it is gone.
// A stopped file is closed and opened again when next used: some MCI drivers (mp3 under
// wine) keep an audio stream running for a stopped file, which costs CPU for as long as
// the music stays off. Playing always starts from a seek to the start, so nothing is lost.
// A file that MCI does not find under its name is opened under its short name: wine's wave
// driver passes a name through the ANSI code page, so a .wav named outside it is not found
// by its long name, while the ASCII short name wine makes for every file opens and plays.
// The device keeps the name that opened for its re-opens.
// The length in milliseconds is asked for in that format and the device's own format put
// back: the sequencer may count a MIDI file in song pointer units by default.
// Not implemented: recording, tracks, time formats other than the device's default.
// Depends on winmm (MCI, loaded at the first call: win32_winmm.h) and user32 (the
// notification windows).

#include <deque>

#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_winmm.h"

namespace {

std::string MciErrorText(MCIERROR error) {
    wchar_t text[MAXERRORLENGTH] = {};
    if (!win32::MciGetErrorString(error, text, MAXERRORLENGTH) || text[0] == L'\0') return "Unknown error code";
    return win32::Narrow(text);
}

TMPNotifyValue NotifyValueOf(WPARAM flags) {
    switch (flags) {
    case MCI_NOTIFY_SUCCESSFUL: return TMPNotifyValue::nvSuccessful;
    case MCI_NOTIFY_SUPERSEDED: return TMPNotifyValue::nvSuperseded;
    case MCI_NOTIFY_ABORTED: return TMPNotifyValue::nvAborted;
    default: return TMPNotifyValue::nvFailure;
    }
}

// The name wine's wave driver can open: it passes a .wav name through the ANSI code page,
// so a name outside it is not found, while the short name wine makes for every file is
// ASCII. Empty when there is no other name to try.
std::wstring ShortName(const std::wstring& element) {
    DWORD size = GetShortPathNameW(element.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring shortName(size, L'\0');
    DWORD written = GetShortPathNameW(element.c_str(), shortName.data(), size);
    if (written == 0 || written >= size) return {};
    shortName.resize(written);
    return shortName == element ? std::wstring{} : shortName;
}

MCIERROR TryOpen(const std::wstring& element, MCIDEVICEID& id) {
    MCI_OPEN_PARMSW parameters{};
    parameters.lpstrElementName = element.c_str();
    MCIERROR error =
        win32::MciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
    if (error == 0) id = parameters.wDeviceID;
    return error;
}

// Opens a file on the device MCI picks from its extension (no device type named; not
// shareable) and waits; throws the MCI error text. A file that is not found under its
// name is tried once more under its short name; element then holds the name that opened.
MCIDEVICEID OpenElement(std::wstring& element) {
    MCIDEVICEID id = 0;
    MCIERROR error = TryOpen(element, id);
    if (error == MCIERR_FILE_NOT_FOUND) {
        std::wstring shortName = ShortName(element);
        // The first error is the one to report: the short name is only a second chance.
        if (!shortName.empty() && TryOpen(shortName, id) == 0) {
            element = std::move(shortName);
            return id;
        }
    }
    if (error != 0) throw EMCIDeviceError(MciErrorText(error));
    return id;
}

void CloseElement(MCIDEVICEID id) {
    MCI_GENERIC_PARMS parameters{};
    win32::MciSendCommand(id, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
}

class MciDevice : public backend::MediaDevice {
public:
    MciDevice(std::wstring element, MCIDEVICEID id, HWND window)
        : element_(std::move(element)), id_(id), window_(window) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    ~MciDevice() override {
        pending_.clear();
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        if (id_ != 0) CloseElement(id_);
        DestroyWindow(window_);
    }

    void Seek(std::uint32_t position) override {
        Reopen();
        // MCI needs a parameter block even for the start.
        MCI_SEEK_PARMS parameters{};
        if (position == 0) {
            win32::MciSendCommand(id_, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT,
                                  reinterpret_cast<DWORD_PTR>(&parameters));
        } else {
            parameters.dwTo = position;
            win32::MciSendCommand(id_, MCI_SEEK, MCI_TO | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
        }
    }

    void Play(std::function<void(TMPNotifyValue)> done) override {
        Reopen();
        pending_.push_back(std::move(done));
        MCI_PLAY_PARMS parameters{};
        parameters.dwCallback = reinterpret_cast<DWORD_PTR>(window_);
        if (win32::MciSendCommand(id_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&parameters)) != 0) {
            PostMessageW(window_, MM_MCINOTIFY, MCI_NOTIFY_FAILURE, static_cast<LPARAM>(id_));
        }
    }

    void Stop() override {
        if (id_ == 0) return;
        MCI_GENERIC_PARMS parameters{};
        win32::MciSendCommand(id_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
        // Closing aborts a play still waiting for its end; its notification still comes.
        CloseElement(id_);
        id_ = 0;
    }

    std::uint32_t Position() override { return Status(MCI_STATUS_POSITION); }
    std::uint32_t Length() override { return Status(MCI_STATUS_LENGTH); }

    std::optional<std::uint32_t> LengthMs() override {
        auto format = static_cast<DWORD>(Status(MCI_STATUS_TIME_FORMAT));
        if (format == MCI_FORMAT_MILLISECONDS) return Length();
        SetTimeFormat(MCI_FORMAT_MILLISECONDS);
        std::uint32_t length = 0;
        try {
            length = Length();
        } catch (...) {
            SetTimeFormat(format);
            throw;
        }
        SetTimeFormat(format);
        return length;
    }

    // MM_MCINOTIFY for this device: the oldest waiting play has ended.
    void Notified(WPARAM flags) {
        if (pending_.empty()) return;
        auto done = std::move(pending_.front());
        pending_.pop_front();
        done(NotifyValueOf(flags));
    }

private:
    void Reopen() {
        if (id_ == 0) id_ = OpenElement(element_);
    }

    void SetTimeFormat(DWORD format) {
        MCI_SET_PARMS parameters{};
        parameters.dwTimeFormat = format;
        MCIERROR error = win32::MciSendCommand(id_, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT,
                                               reinterpret_cast<DWORD_PTR>(&parameters));
        if (error != 0) throw EMCIDeviceError(MciErrorText(error));
    }

    std::uint32_t Status(DWORD item) {
        Reopen();
        MCI_STATUS_PARMS parameters{};
        parameters.dwItem = item;
        MCIERROR error = win32::MciSendCommand(id_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                                               reinterpret_cast<DWORD_PTR>(&parameters));
        if (error != 0) throw EMCIDeviceError(MciErrorText(error));
        return static_cast<std::uint32_t>(parameters.dwReturn);
    }

    std::wstring element_;  // the name that opened, short or long
    MCIDEVICEID id_;        // 0 while the stopped file is closed
    HWND window_;
    std::deque<std::function<void(TMPNotifyValue)>> pending_;
};

LRESULT CALLBACK MediaWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MM_MCINOTIFY) {
        if (auto* device = reinterpret_cast<MciDevice*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
            return win32::Guarded([&] {
                device->Notified(wParam);
                return LRESULT{0};
            });
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The class of the devices' notification windows, registered at the first open.
const std::wstring& MediaWindowClass() {
    std::wstring& name = win32::GetState().mediaWindowClass;
    if (!name.empty()) return name;
    DWORD error = 0;
    std::wstring registered = win32::RegisterWindowClass(L"Media", MediaWindowProc, 0, error);
    if (registered.empty()) throw EMCIDeviceError(win32::SystemErrorText(error));
    name = std::move(registered);
    return name;
}

}  // namespace

namespace backend {

std::unique_ptr<MediaDevice> OpenMedia(const std::string& path) {
    const std::wstring& windowClass = MediaWindowClass();
    std::wstring element = win32::Widen(path);
    MCIDEVICEID id = OpenElement(element);
    HWND window = CreateWindowExW(0, windowClass.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  win32::GetState().instance, nullptr);
    if (!window) {
        DWORD windowError = GetLastError();
        CloseElement(id);
        throw EMCIDeviceError(win32::SystemErrorText(windowError));
    }
    return std::make_unique<MciDevice>(std::move(element), id, window);
}

}  // namespace backend
