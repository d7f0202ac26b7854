// Pointer routing of the toolkit, on a bare form: which control gets a press, a release and
// a click, and in what order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/toolkit/toolkit.h"

namespace {

// Shared by the handlers of all the labels, so the entries stand in the order of the calls across
// controls; SetUp empties it for each test.
std::vector<std::string> events;

// Two click areas; "top" lies over the right half of "bottom".
class RoutingForm : public TForm {
public:
    // "top" is added after "bottom" and so lies above it where they overlap, from x 50 to 99.
    // Below y 50 there is a gap of 10 rows, then "other"; the right part of the form stays empty.
    explicit RoutingForm(TForm* = nullptr) : TForm("frmRouting", "Routing", 200, 100) {
        bottom = Watch(Add<TLabel>("bottom", 0, 0, 100, 50));
        top = Watch(Add<TLabel>("top", 50, 0, 50, 50));
        other = Watch(Add<TLabel>("other", 0, 60, 100, 30));
    }
    TLabel* bottom;
    TLabel* top;
    TLabel* other;

private:
    // Makes the label record its events. The handlers hold their own copy of the name, and the x
    // and y they write are relative to the label, not to the form.
    static TLabel* Watch(TLabel* label) {
        std::string name = label->Name();
        label->OnMouseDown = [name](TObject*, TMouseButton, TShiftState, int x, int y) {
            events.push_back("down " + name + " " + std::to_string(x) + "," + std::to_string(y));
        };
        label->OnMouseUp = [name](TObject*, TMouseButton, TShiftState, int x, int y) {
            events.push_back("up " + name + " " + std::to_string(x) + "," + std::to_string(y));
        };
        label->OnClick = [name](TObject*) { events.push_back("click " + name); };
        return label;
    }
};

class PointerRouting : public ::testing::Test {
protected:
    // The global points at a member of the fixture, so TearDown clears it before that member is
    // destroyed.
    void SetUp() override {
        headless::Reset();
        events.clear();
        Application = &application;
        form = application.CreateForm<RoutingForm>();
        application.StartRunning();
    }
    void TearDown() override {
        application.Shutdown();
        Application = nullptr;
        headless::Reset();
    }
    TApplication application;
    RoutingForm* form = nullptr;
};

using Events = std::vector<std::string>;

// The pointer at the first device pixel of a point of the form's own pixels.
int Device(int logical) { return headless::WindowScale(Application->MainForm()).ToDevice(logical); }
// These wrappers take the form's own pixels and convert them for the headless platform, so the
// expected numbers hold at any window scale.
void MouseDown(TMouseButton button, int x, int y, bool doubleClick = false) {
    headless::MouseDown(button, Device(x), Device(y), doubleClick);
}
void MouseUp(TMouseButton button, int x, int y) { headless::MouseUp(button, Device(x), Device(y)); }
void Click(TMouseButton button, int x, int y) { headless::Click(button, Device(x), Device(y)); }
void LoseMouseCapture(int x, int y) { headless::LoseMouseCapture(Device(x), Device(y)); }

TEST_F(PointerRouting, PrimaryPressGoesToTheTopmostControlAndClicksBeforeTheRelease) {
    // x 60 on the form is x 10 on "top", which starts at 50.
    Click(TMouseButton::mbLeft, 60, 10);
    EXPECT_EQ(events, (Events{"down top 10,10", "click top", "up top 10,10"}));
}

TEST_F(PointerRouting, HiddenControlsLetThePressThrough) {
    form->top->Hide();
    Click(TMouseButton::mbLeft, 60, 10);
    // With "top" hidden the same point belongs to "bottom", which starts at 0, so x stays 60.
    EXPECT_EQ(events, (Events{"down bottom 60,10", "click bottom", "up bottom 60,10"}));
}

// The release is reported relative to the pressed control even far outside it, so coordinates may
// be negative or larger than its size.
TEST_F(PointerRouting, PrimaryReleaseGoesBackToThePressedControlWithoutAClickWhenOutside) {
    MouseDown(TMouseButton::mbLeft, 10, 10);
    EXPECT_TRUE(headless::HasCapture(form));
    MouseUp(TMouseButton::mbLeft, 10, 70);  // over "other"
    MouseDown(TMouseButton::mbLeft, 10, 10);
    MouseUp(TMouseButton::mbLeft, -30, 500);  // outside the window
    EXPECT_FALSE(headless::HasCapture(form));
    EXPECT_EQ(events, (Events{"down bottom 10,10", "up bottom 10,70", "down bottom 10,10", "up bottom -30,500"}));
}

// "bottom" is 50 high, so its rows run from 0 to 49: a release at y 49 clicks and one at y 50 does
// not, though both are delivered.
TEST_F(PointerRouting, ReleaseOnTheLastPixelRowAndColumnStillClicks) {
    MouseDown(TMouseButton::mbLeft, 1, 1);
    MouseUp(TMouseButton::mbLeft, 49, 49);
    MouseDown(TMouseButton::mbLeft, 1, 1);
    MouseUp(TMouseButton::mbLeft, 49, 50);  // one row below the area
    EXPECT_EQ(events,
              (Events{"down bottom 1,1", "click bottom", "up bottom 49,49", "down bottom 1,1", "up bottom 49,50"}));
}

// Without capture, each event goes to whatever lies under the pointer at that moment. A release at
// y 70 is row 10 of "other", which starts at 60; the one at 150,95 leaves no entry, so each button
// adds three.
TEST_F(PointerRouting, OtherButtonsReachTheHandlersWithoutCaptureOrClick) {
    for (TMouseButton button : {TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        MouseDown(button, 10, 10);
        EXPECT_FALSE(headless::HasCapture(form));
        MouseUp(button, 10, 70);  // released over another control: that one gets it
        MouseDown(button, 10, 10);
        MouseUp(button, 150, 95);  // over no control: nobody gets it
    }
    EXPECT_EQ(events, (Events{"down bottom 10,10", "up other 10,10", "down bottom 10,10", "down bottom 10,10",
                              "up other 10,10", "down bottom 10,10"}));
}

// The second press and its release still reach the handlers; only the click is left out. A control
// that acts on press and release therefore acts twice.
TEST_F(PointerRouting, TheSecondPressOfADoubleClickStartsNoClick) {
    MouseDown(TMouseButton::mbLeft, 60, 10);
    MouseUp(TMouseButton::mbLeft, 60, 10);
    MouseDown(TMouseButton::mbLeft, 60, 10, true);
    MouseUp(TMouseButton::mbLeft, 60, 10);
    EXPECT_EQ(events, (Events{"down top 10,10", "click top", "up top 10,10", "down top 10,10", "up top 10,10"}));
}

// Losing the capture delivers one release and forgets the pressed control, so a second loss adds
// nothing. The later real release has no pressed control to return to and goes to the one under
// the pointer, which gives the second "up" but no click.
TEST_F(PointerRouting, CaptureTakenByTheSystemReleasesThePressedControlWithoutAClick) {
    MouseDown(TMouseButton::mbLeft, 60, 10);
    LoseMouseCapture(60, 10);  // still over the pressed control
    EXPECT_FALSE(headless::HasCapture(form));
    LoseMouseCapture(60, 10);               // nothing pressed any more: nothing happens
    MouseUp(TMouseButton::mbLeft, 60, 10);  // the player's own release, later
    EXPECT_EQ(events, (Events{"down top 10,10", "up top 10,10", "up top 10,10"}));
}

// A press that hits no control must not take the capture either, or the form would hold the
// pointer with nothing to release.
TEST_F(PointerRouting, APressOverNoControlDoesNothing) {
    Click(TMouseButton::mbLeft, 150, 95);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(headless::HasCapture(form));
}

}  // namespace
