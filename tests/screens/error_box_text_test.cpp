// The standard error box ends its text with a period unless the last byte is "." or below.

#include <gtest/gtest.h>

#include <string>

#include "platform/toolkit/toolkit.h"

namespace {

TEST(ErrorBoxText, AddsAPeriodAfterABytePastThePeriod) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},      {"abc", "abc."}, {"abc.", "abc."}, {"abc)", "abc)"},      {"x-", "x-"},
        {"x/", "x/."}, {"a ", "a "},    {"1", "1."},      {"Ошибка", "Ошибка."},  // UTF-8: every byte is above "."
    };
    for (const auto& [message, expected] : cases) {
        EXPECT_EQ(TApplication::ErrorBoxText(message), expected) << "message \"" << message << "\"";
    }
}

}  // namespace
