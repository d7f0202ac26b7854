#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/display_scale.h"

namespace {

struct NumberCase {
    std::string text;
    std::optional<double> number;
};

TEST(DisplayScale, ReadsPlainDecimalsOnly) {
    const NumberCase cases[] = {
        {"192", 192.0},          {"1.5", 1.5},          {" 2 \n", 2.0},        {"144.0", 144.0},
        {".75", 0.75},           {"", std::nullopt},    {"  ", std::nullopt},  {"abc", std::nullopt},
        {"2x", std::nullopt},    {"1,5", std::nullopt}, {"-2", std::nullopt},  {"+2", std::nullopt},
        {"1e2", std::nullopt},   {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x10", std::nullopt},
        {"1.5.2", std::nullopt},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(display_scale::ParseNumber(c.text), c.number) << '"' << c.text << '"';
}

struct ScaleCase {
    std::optional<double> ratio;
    int screenWidth, screenHeight;
    double scale;
};

TEST(DisplayScale, QuartersFromOneToFourThatFitTheScreen) {
    const ScaleCase cases[] = {
        // rounded to the nearest quarter
        {1.0, 2560, 1600, 1.0},
        {1.5, 2560, 1600, 1.5},
        {2.0, 2560, 1600, 2.0},
        {1.3, 2560, 1600, 1.25},
        {1.4, 2560, 1600, 1.5},
        {120.0 / 96, 2560, 1600, 1.25},
        // clamped to 1..4
        {0.5, 2560, 1600, 1.0},
        {0.9, 2560, 1600, 1.0},
        {5.0, 3840, 2160, 4.0},
        // lowered by quarters until 640 x 480 fits: 1366 x 768 takes 1.5 (720 high), not 2
        {2.0, 1366, 768, 1.5},
        {2.0, 1280, 960, 2.0},
        {2.0, 1279, 960, 1.75},
        {3.0, 800, 600, 1.25},
        // never below 1, even on a screen smaller than the window
        {2.0, 640, 400, 1.0},
        // an unknown screen size leaves the scale as it is
        {2.0, 0, 0, 2.0},
        // unknown, nonsensical or implausible: 1
        {std::nullopt, 2560, 1600, 1.0},
        {0.0, 2560, 1600, 1.0},
        {-2.0, 2560, 1600, 1.0},
        {192.0, 2560, 1600, 1.0},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(display_scale::Choose(c.ratio, 640, 480, c.screenWidth, c.screenHeight), c.scale)
            << "ratio " << c.ratio.value_or(-1) << " on " << c.screenWidth << " x " << c.screenHeight;
    }
}

}  // namespace
