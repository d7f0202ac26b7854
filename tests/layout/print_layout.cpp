// Prints the screens' layout (app/ScreenLayout.h) and the switch names in row order, one
// "NAME value..." line each, in the names assets/screen_layout.py and
// tests/e2e/screen-layout.sh use, for check_layout.py to compare.

#include <initializer_list>
#include <iostream>
#include <string>

#include "app/ScreenLayout.h"
#include "core/switches.h"

namespace {

void Print(const char* name, std::initializer_list<int> values) {
    std::cout << name;
    for (int value : values) std::cout << ' ' << value;
    std::cout << '\n';
}

void Print(const char* name, const TRect& rect) { Print(name, {rect.Left, rect.Top, rect.Width, rect.Height}); }

}  // namespace

int main() {
    using namespace layout;
    Print("SCREEN_W", {ScreenWidth});
    Print("SCREEN_H", {ScreenHeight});
    Print("STRIP", ProgressStrip);
    Print("VERSION", Version);
    Print("HEADING", Heading);
    Print("ROW_COUNT", {RowCount});
    Print("FIRST_ROW_TOP", {FirstRowTop});
    Print("ROW_PITCH", {RowPitch});
    Print("CHECK", {CheckSize});
    Print("OFF_BOX_X", {OffBoxLeft});
    Print("ON_BOX_X", {OnBoxLeft});
    Print("CAPTION_X", {CaptionLeft});
    Print("CAPTION_W", {CaptionWidth});
    Print("ROW_AREA_W", {RowAreaWidth});
    Print("BUTTON_Y", {ButtonTop});
    Print("BUTTON_W", {ButtonWidth});
    Print("BUTTON_FACE_H", {ButtonFaceHeight});
    Print("BUTTON_AREA_H", {ButtonAreaHeight});
    Print("OK_LEFT", {OkLeft});
    Print("CANCEL_LEFT", {CancelLeft});
    Print("CLOSE_LEFT", {CloseLeft});
    std::cout << "SWITCHES";
    for (const char* name : ParamNames) std::cout << ' ' << name;
    std::cout << '\n';
    return 0;
}
