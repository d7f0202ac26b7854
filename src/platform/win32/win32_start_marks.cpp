// Win32 backend: marks on the way to the first frame, for bench/win32.sh, which reads them
// under wine with WINEDEBUG=+timestamp,+debugstr and says where the start's time goes.
// Each is one OutputDebugStringA; after the first paint none is sent.
//
// backend.h: none
// os.h: none
// Depends on kernel32.

#include "platform/win32/win32_backend.h"

#include <string>

namespace {

bool firstFrameDone = false;

}  // namespace

namespace win32 {

void StartMark(const char* step) {
    if (firstFrameDone) return;
    OutputDebugStringA((std::string("zembra start: ") + step + "\n").c_str());
}

void FirstFrameDone() {
    StartMark("first frame painted");
    firstFrameDone = true;
}

}  // namespace win32
