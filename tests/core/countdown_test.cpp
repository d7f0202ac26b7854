/*
 * Checks the launch countdown by calling Tick by hand, so no real time has to pass. Tick's
 * argument tells whether Space was pressed, and its result says whether the countdown advanced,
 * launched or gave way to the options. Progress and Launched are read between ticks to check that
 * result and state agree, also around Skip.
 */
#include <gtest/gtest.h>

#include "core/countdown.h"

namespace {

using Result = Countdown::TickResult;

// A failed ASSERT leaves only this helper, not the test that called it. On a fresh countdown ticks
// may be at most 76, since the 77th returns Launch.
void Advance(Countdown& countdown, int ticks) {
    for (int i = 0; i < ticks; ++i) ASSERT_EQ(countdown.Tick(false), Result::Advanced) << "tick " << i + 1;
}

TEST(Countdown, GrowsSixPixelsATickAndLaunchesOnceAtTick77) {
    Countdown countdown;
    EXPECT_EQ(countdown.Progress(), 0);
    for (int tick = 1; tick <= 76; ++tick) {
        ASSERT_EQ(countdown.Tick(false), Result::Advanced) << "tick " << tick;
        ASSERT_EQ(countdown.Progress(), 6 * tick);
        ASSERT_FALSE(countdown.Launched());
    }
    EXPECT_EQ(countdown.Tick(false), Result::Launch);
    EXPECT_EQ(countdown.Progress(), 462);
    EXPECT_TRUE(countdown.Launched());
    // what the screens, the tests and the benchmarks take as the countdown's length
    EXPECT_EQ(Countdown::Ticks, 77);
    // 77 ticks in 3850 ms makes 50 ms a tick.
    EXPECT_EQ(Countdown::LengthMs, 3850u);

    // Launch must come only once; what the later ticks return instead is left open.
    for (int tick = 0; tick < 5; ++tick) EXPECT_NE(countdown.Tick(false), Result::Launch);
    EXPECT_EQ(countdown.Progress(), 462);
    EXPECT_TRUE(countdown.Launched());
}

TEST(Countdown, SpaceOpensOptionsAndRestartsFromZero) {
    // 76 is the tick that would launch.
    for (int before : {0, 4, 76}) {
        Countdown countdown;
        Advance(countdown, before);
        EXPECT_EQ(countdown.Tick(true), Result::OpenOptions) << "after " << before << " ticks";
        EXPECT_EQ(countdown.Progress(), 0);
        EXPECT_FALSE(countdown.Launched());

        Advance(countdown, 76);
        EXPECT_EQ(countdown.Tick(false), Result::Launch) << "after " << before << " ticks";
    }
}

TEST(Countdown, SkipLaunchesAtTheNextTickWhateverTheProgress) {
    for (int before : {0, 1, 40, 76}) {
        Countdown countdown;
        Advance(countdown, before);
        countdown.Skip();
        // Skip by itself launches nothing: the launch is the result of the next Tick.
        EXPECT_FALSE(countdown.Launched());
        EXPECT_EQ(countdown.Tick(false), Result::Launch) << "after " << before << " ticks";
        EXPECT_EQ(countdown.Progress(), 462);
        EXPECT_TRUE(countdown.Launched());
    }
}

TEST(Countdown, SpaceAfterSkipOpensOptionsAndCancelsTheSkip) {
    Countdown countdown;
    Advance(countdown, 10);
    countdown.Skip();
    EXPECT_EQ(countdown.Tick(true), Result::OpenOptions);
    EXPECT_EQ(countdown.Progress(), 0);
    EXPECT_FALSE(countdown.Launched());

    // A skip still pending would make the first of these ticks return Launch and fail Advance.
    Advance(countdown, 76);
    EXPECT_EQ(countdown.Tick(false), Result::Launch);
}

TEST(Countdown, SkipAfterLaunchChangesNothing) {
    Countdown countdown;
    countdown.Skip();
    ASSERT_EQ(countdown.Tick(false), Result::Launch);
    countdown.Skip();
    EXPECT_TRUE(countdown.Launched());
    EXPECT_EQ(countdown.Progress(), 462);
    EXPECT_NE(countdown.Tick(false), Result::Launch);
    EXPECT_TRUE(countdown.Launched());
}

}  // namespace
