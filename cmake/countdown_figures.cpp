// Prints the countdown's figures for the test and benchmark scripts, from the same constants
// the launcher is built with: one tick's milliseconds and the whole countdown's, "50 3850".
#include <cstdio>

#include "core/countdown.h"

int main() {
    std::printf("%u %u\n", Countdown::TickMs, Countdown::LengthMs);
    return 0;
}
