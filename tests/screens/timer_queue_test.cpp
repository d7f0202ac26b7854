// The timer queue's schedule: late ticks, equal due times, and handlers that stop, start or
// destroy timers while the queue is firing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/toolkit/toolkit.h"

namespace {

class TimerQueue : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        Application = &application;
        application.StartRunning();
    }
    void TearDown() override {
        timers.clear();
        application.Shutdown();
        Application = nullptr;
        headless::Reset();
    }

    // A timer that logs "name@ms" at each tick, then runs its extra handler.
    TTimer& Make(const std::string& name, unsigned intervalMs, std::function<void()> then = {}) {
        timers.push_back(std::make_unique<TTimer>(nullptr, name, intervalMs));
        TTimer& timer = *timers.back();
        timer.OnTimer = [this, name, then](TObject*) {
            fired.push_back(name + "@" + std::to_string(headless::NowMs()));
            if (then) then();
        };
        return timer;
    }

    TApplication application;
    std::vector<std::unique_ptr<TTimer>> timers;
    std::vector<std::string> fired;
};

using Fired = std::vector<std::string>;

TEST_F(TimerQueue, ALateTimerFiresOnceAndKeepsItsPhase) {
    Make("a", 50).SetEnabled(true);
    headless::AdvanceMs(50);
    headless::AdvanceLateMs(120);  // due at 100 and 150, looked at only at 170
    headless::AdvanceMs(30);       // back on its schedule: 200, not 220
    EXPECT_EQ(fired, (Fired{"a@50", "a@170", "a@200"}));
}

TEST_F(TimerQueue, TimersDueTogetherFireInTheOrderTheyWereStarted) {
    TTimer& first = Make("first", 100);
    TTimer& second = Make("second", 50);
    second.SetEnabled(true);
    headless::AdvanceMs(50);
    first.SetEnabled(true);  // both due at 100 and 150 from here
    headless::AdvanceLateMs(100);
    EXPECT_EQ(fired, (Fired{"second@50", "second@150", "first@150"}));
}

TEST_F(TimerQueue, AHandlerThatStopsATimerDueWithItKeepsThatTickFromFiring) {
    TTimer* second = nullptr;
    Make("first", 100, [&] { second->SetEnabled(false); }).SetEnabled(true);
    second = &Make("second", 100);
    second->SetEnabled(true);
    headless::AdvanceMs(300);
    EXPECT_EQ(fired, (Fired{"first@100", "first@200", "first@300"}));
}

TEST_F(TimerQueue, AHandlerMayDestroyItsOwnTimerAndTheOthersDueStillFire) {
    Make("doomed", 100, [&] { timers.front().reset(); }).SetEnabled(true);
    Make("other", 100).SetEnabled(true);
    headless::AdvanceMs(250);
    EXPECT_EQ(fired, (Fired{"doomed@100", "other@100", "other@200"}));
}

TEST_F(TimerQueue, ATimerStartedByAHandlerIsDueOneIntervalLater) {
    TTimer* started = nullptr;
    Make("starter", 100, [&] { started->SetEnabled(true); }).SetEnabled(true);
    started = &Make("started", 30);
    headless::AdvanceLateMs(100);  // one pass over the queue at 100
    EXPECT_EQ(fired, (Fired{"starter@100"}));
    headless::AdvanceMs(30);
    EXPECT_EQ(fired, (Fired{"starter@100", "started@130"}));
}

}  // namespace
