// Pointer routing of the toolkit, on a bare form: which control gets a press, a release and
// a click, and in what order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/toolkit/toolkit.h"

namespace {

std::vector<std::string> events;

// Two click areas; "top" lies over the right half of "bottom".
class RoutingForm : public TForm {
public:
    explicit RoutingForm(TForm* = nullptr) : TForm("frmRouting", "Routing", 200, 100) {
        bottom = Watch(Add<TLabel>("bottom", 0, 0, 100, 50));
        top = Watch(Add<TLabel>("top", 50, 0, 50, 50));
        other = Watch(Add<TLabel>("other", 0, 60, 100, 30));
    }
    TLabel* bottom;
    TLabel* top;
    TLabel* other;

private:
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

TEST_F(PointerRouting, PrimaryPressGoesToTheTopmostControlAndClicksBeforeTheRelease) {
    headless::Click(TMouseButton::mbLeft, 60, 10);
    EXPECT_EQ(events, (Events{"down top 10,10", "click top", "up top 10,10"}));
}

TEST_F(PointerRouting, HiddenControlsLetThePressThrough) {
    form->top->Hide();
    headless::Click(TMouseButton::mbLeft, 60, 10);
    EXPECT_EQ(events, (Events{"down bottom 60,10", "click bottom", "up bottom 60,10"}));
}

TEST_F(PointerRouting, PrimaryReleaseGoesBackToThePressedControlWithoutAClickWhenOutside) {
    headless::MouseDown(TMouseButton::mbLeft, 10, 10);
    EXPECT_TRUE(headless::HasCapture(form));
    headless::MouseUp(TMouseButton::mbLeft, 10, 70);  // over "other"
    headless::MouseDown(TMouseButton::mbLeft, 10, 10);
    headless::MouseUp(TMouseButton::mbLeft, -30, 500);  // outside the window
    EXPECT_FALSE(headless::HasCapture(form));
    EXPECT_EQ(events, (Events{"down bottom 10,10", "up bottom 10,70", "down bottom 10,10", "up bottom -30,500"}));
}

TEST_F(PointerRouting, ReleaseOnTheLastPixelRowAndColumnStillClicks) {
    headless::MouseDown(TMouseButton::mbLeft, 1, 1);
    headless::MouseUp(TMouseButton::mbLeft, 49, 49);
    headless::MouseDown(TMouseButton::mbLeft, 1, 1);
    headless::MouseUp(TMouseButton::mbLeft, 49, 50);  // one row below the area
    EXPECT_EQ(events,
              (Events{"down bottom 1,1", "click bottom", "up bottom 49,49", "down bottom 1,1", "up bottom 49,50"}));
}

TEST_F(PointerRouting, OtherButtonsReachTheHandlersWithoutCaptureOrClick) {
    for (TMouseButton button : {TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        headless::MouseDown(button, 10, 10);
        EXPECT_FALSE(headless::HasCapture(form));
        headless::MouseUp(button, 10, 70);  // released over another control: that one gets it
        headless::MouseDown(button, 10, 10);
        headless::MouseUp(button, 150, 95);  // over no control: nobody gets it
    }
    EXPECT_EQ(events, (Events{"down bottom 10,10", "up other 10,10", "down bottom 10,10", "down bottom 10,10",
                              "up other 10,10", "down bottom 10,10"}));
}

TEST_F(PointerRouting, TheSecondPressOfADoubleClickStartsNoClick) {
    headless::MouseDown(TMouseButton::mbLeft, 60, 10);
    headless::MouseUp(TMouseButton::mbLeft, 60, 10);
    headless::MouseDown(TMouseButton::mbLeft, 60, 10, true);
    headless::MouseUp(TMouseButton::mbLeft, 60, 10);
    EXPECT_EQ(events, (Events{"down top 10,10", "click top", "up top 10,10", "down top 10,10", "up top 10,10"}));
}

TEST_F(PointerRouting, CaptureTakenByTheSystemReleasesThePressedControlWithoutAClick) {
    headless::MouseDown(TMouseButton::mbLeft, 60, 10);
    headless::LoseMouseCapture(60, 10);  // still over the pressed control
    EXPECT_FALSE(headless::HasCapture(form));
    headless::LoseMouseCapture(60, 10);               // nothing pressed any more: nothing happens
    headless::MouseUp(TMouseButton::mbLeft, 60, 10);  // the player's own release, later
    EXPECT_EQ(events, (Events{"down top 10,10", "up top 10,10", "up top 10,10"}));
}

TEST_F(PointerRouting, APressOverNoControlDoesNothing) {
    headless::Click(TMouseButton::mbLeft, 150, 95);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(headless::HasCapture(form));
}

}  // namespace
