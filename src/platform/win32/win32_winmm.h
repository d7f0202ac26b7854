#pragma once
// winmm.dll's few calls the backend makes, through the library loaded at the first of them
// (win32_winmm.cpp). Only the backend's own .cpp files include this.

#include "platform/win32/win32_backend.h"

#include <mmsystem.h>

namespace win32 {

// As mciSendCommandW, mciGetErrorStringW, timeBeginPeriod and timeEndPeriod. Where winmm.dll
// cannot be loaded: MCIERR_CANNOT_LOAD_DRIVER, FALSE and TIMERR_NOCANDO.
MCIERROR MciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters);
BOOL MciGetErrorString(MCIERROR error, LPWSTR text, UINT length);
MMRESULT TimeBeginPeriod(UINT period);
MMRESULT TimeEndPeriod(UINT period);

}  // namespace win32
