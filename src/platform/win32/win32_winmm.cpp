// Win32 backend: winmm.dll loaded at its first call (win32_winmm.h) rather than imported:
// imported, it and the DLLs it brings (msacm32, ole32 and theirs) are loaded and set up
// before main, about 5 ms under wine, while nothing needs it before the first frame.
//
// backend.h: none
// os.h: none
// Depends on kernel32 (LoadLibraryW, GetProcAddress) and, at run time, winmm.

#include "platform/win32/win32_winmm.h"

#include <cstdio>

namespace {

using SendCommand = MCIERROR(WINAPI*)(MCIDEVICEID, UINT, DWORD_PTR, DWORD_PTR);
using GetErrorString = BOOL(WINAPI*)(MCIERROR, LPWSTR, UINT);
using Period = MMRESULT(WINAPI*)(UINT);

struct Winmm {
    SendCommand sendCommand = nullptr;
    GetErrorString getErrorString = nullptr;
    Period beginPeriod = nullptr;
    Period endPeriod = nullptr;
};

template <class Function>
Function Find(HMODULE library, const char* name) {
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

// Loaded once, from the system folder only; never unloaded.
const Winmm& Library() {
    static const Winmm winmm = [] {
        HMODULE library = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // Windows 7 without KB2533623 knows no LOAD_LIBRARY_SEARCH_SYSTEM32.
        if (!library && GetLastError() == ERROR_INVALID_PARAMETER) library = LoadLibraryW(L"winmm.dll");
        if (!library) {
            std::fprintf(stderr, "winmm.dll cannot be loaded: %s\n", win32::SystemErrorText(GetLastError()).c_str());
        }
        Winmm found;
        found.sendCommand = Find<SendCommand>(library, "mciSendCommandW");
        found.getErrorString = Find<GetErrorString>(library, "mciGetErrorStringW");
        found.beginPeriod = Find<Period>(library, "timeBeginPeriod");
        found.endPeriod = Find<Period>(library, "timeEndPeriod");
        return found;
    }();
    return winmm;
}

}  // namespace

namespace win32 {

MCIERROR MciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    const auto call = Library().sendCommand;
    return call ? call(device, message, flags, parameters) : MCIERR_CANNOT_LOAD_DRIVER;
}

BOOL MciGetErrorString(MCIERROR error, LPWSTR text, UINT length) {
    const auto call = Library().getErrorString;
    return call ? call(error, text, length) : FALSE;
}

MMRESULT TimeBeginPeriod(UINT period) {
    const auto call = Library().beginPeriod;
    return call ? call(period) : TIMERR_NOCANDO;
}

MMRESULT TimeEndPeriod(UINT period) {
    const auto call = Library().endPeriod;
    return call ? call(period) : TIMERR_NOCANDO;
}

}  // namespace win32
