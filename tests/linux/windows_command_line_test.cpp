/*
 * Runs one table of command-line tails through SplitWindowsArguments and compares the whole
 * vector, so the number, order and content of the arguments all count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/windows_command_line.h"

namespace {

struct SplitCase {
    std::string text;
    std::vector<std::string> arguments;
};

class SplitWindowsArgumentsTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitWindowsArgumentsTable, SplitsAsTheCRuntimeDoes) {
    EXPECT_EQ(SplitWindowsArguments(GetParam().text), GetParam().arguments) << GetParam().text;
}

// The rows are C++-escaped. In the row giving "a\\b c", two backslashes stand before a quote: they
// become one, and the quote opens a group. With three, one backslash and a literal quote remain.
// Empty text gives no argument, a bare pair of quotes one empty argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitWindowsArgumentsTable,
    testing::Values(
        SplitCase{"", {}},
        SplitCase{" NoStartup MFill", {"NoStartup", "MFill"}},
        SplitCase{"  \t x   y", {"x", "y"}},
        SplitCase{" x ", {"x"}},
        // Quotes group, backslashes before a quote pair up.
        SplitCase{" \"a b\" c", {"a b", "c"}},
        SplitCase{" a\"b c\"d", {"ab cd"}},
        SplitCase{" a\\\"b", {"a\"b"}},
        SplitCase{" a\\\\\"b c\"", {"a\\b c"}},
        SplitCase{" a\\\\\\\"b", {"a\\\"b"}},
        SplitCase{" a\\b\\\\c", {"a\\b\\\\c"}},
        SplitCase{" \"a\"\"b\"", {"a\"b"}},
        SplitCase{" \"\"", {""}},
        SplitCase{" \"tail\\\\\"", {"tail\\"}}));

}  // namespace
