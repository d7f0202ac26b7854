#pragma once
// The launcher as the program assembles it, on the headless backend: the application, the
// splash screen and the options screen, shown and ready for the test to drive the clock,
// keys and mouse.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/MainGorm.h"
#include "app/OptionsForm.h"
#include "platform/headless/headless.h"

namespace screens {

inline constexpr const char* Title = "Varnholt Launcher";
inline constexpr const char* IniPath = "C:\\Launcher\\zembra.ini";
inline constexpr const char* GameLocation = "Game\\dunmark_x1\\dunmark_x1.exe";
inline constexpr const char* GameFolder = "Game\\dunmark_x1";
inline constexpr int LaunchTick = Countdown::Ticks;

struct Point {
    int x, y;
};
inline void PrintTo(const Point& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

// Client points on the options screen.
inline constexpr Point OkButton{150, 420};
inline constexpr Point CancelButton{300, 420};
inline constexpr Point CloseButton{450, 420};
Point Row(int row);  // the click area of a switch row, 1 to 9

// The mouse at a point of the form's own pixels: the first device pixel of that point, on
// the form that gets the event (the one holding the capture, or else the active one).
Point OnDevice(Point at);
void Click(Point at, TMouseButton button = TMouseButton::mbLeft);
void Press(Point at, TMouseButton button = TMouseButton::mbLeft, bool doubleClick = false);
void Release(Point at, TMouseButton button = TMouseButton::mbLeft);

// A control of a form by name; fails the test when there is none.
TControl* Control(const TForm* form, const std::string& name);
// The on or off picture of a switch row.
TControl* RowImage(int row, bool on);

inline std::vector<headless::StartedProcess> Started(std::size_t atLeast = 0, unsigned timeoutMs = 5000) {
    return headless::StartedProcesses(atLeast, timeoutMs);
}

// The launcher's settings file.
inline std::optional<std::string> Saved(const std::string& section, const std::string& key) {
    return headless::ProfileValue(IniPath, section, key);
}
inline void Store(const std::string& section, const std::string& key, const std::string& value) {
    headless::SetProfileValue(IniPath, section, key, value);
}
// The nine saved flags in table order, "-" for a missing one: e.g. "100000100".
std::string SavedFlags();

}  // namespace screens

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs after the backend is reset and before the forms are created: stored settings,
    // files, screen size.
    virtual void Arrange() {}

    // Timer ticks of 50 ms.
    void Tick(int count = 1);
    // Ends the run as the program does after its loop: destroys the forms, saving settings.
    void ShutDown();
    // Runs the game worker's completion on the UI thread, unless a tick already ran it.
    void RunWorkerCompletion();

    void HoldSpace() { headless::KeyDown(vkSpace); }
    void ReleaseSpace() { headless::KeyUp(vkSpace); }
    // Space held at the next tick, released once the options screen is up.
    void OpenOptions();

    std::unique_ptr<TApplication> app_;
};
