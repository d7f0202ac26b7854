#pragma once
// Where things sit on the two 640 x 480 screens, in client pixels. The artwork is drawn to
// these places (assets/screen_layout.py) and the end-to-end scenarios look for them there
// (tests/e2e/screen-layout.sh); tests/layout checks that all three agree.

#include "core/switches.h"
#include "platform/rect.h"

namespace layout {

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

// The splash screen.
inline constexpr TRect ProgressStrip{18, 437, 462, 27};  // at its full width
inline constexpr TRect Version{444, 400, 96, 13};

// The options screen: one row per switch, row n (1-based) at RowTop(n).
inline constexpr TRect Heading{96, 24, 457, 49};
inline constexpr int RowCount = ParamCount;
inline constexpr int FirstRowTop = 96;
inline constexpr int RowPitch = 32;
inline constexpr int CheckSize = 25;
inline constexpr int OffBoxLeft = 96;  // also the row's click area
inline constexpr int OnBoxLeft = 97;   // one pixel right of the Off box
inline constexpr int CaptionLeft = 128;
inline constexpr int CaptionWidth = 415;
inline constexpr int RowAreaWidth = 449;  // the box and the caption
constexpr int RowTop(int row) { return FirstRowTop + RowPitch * (row - 1); }

// The three buttons: a face picture and, over it, a click area 4 pixel rows shorter.
inline constexpr int ButtonTop = 410;
inline constexpr int ButtonWidth = 115;
inline constexpr int ButtonFaceHeight = 37;
inline constexpr int ButtonAreaHeight = 33;
inline constexpr int OkLeft = 122;
inline constexpr int CancelLeft = 262;
inline constexpr int CloseLeft = 402;

}  // namespace layout
