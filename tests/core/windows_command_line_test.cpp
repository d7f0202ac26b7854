/*
 * Checks that SplitWindowsArguments cuts the text after a program's name into arguments by the C
 * runtime's quoting rules. Each row pairs one input with its full argument list and also names its
 * own test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/windows_command_line.h"

namespace {

struct SplitCase {
    // GoogleTest takes only letters, digits and underscores here, and each name must be unique
    // within the table.
    const char* name;  // the test's name in the list
    std::string text;
    std::vector<std::string> arguments;
};

class SplitWindowsArgumentsTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitWindowsArgumentsTable, SplitsAsTheCRuntimeDoes) {
    EXPECT_EQ(SplitWindowsArguments(GetParam().text), GetParam().arguments) << GetParam().text;
}

// Before a quote, 2n backslashes give n and leave the quote as a delimiter; 2n+1 also give n, but
// the quote becomes literal. So three backslashes and a quote yield one backslash and a quote,
// while backslashes before anything else stay as written.
INSTANTIATE_TEST_SUITE_P(Cases, SplitWindowsArgumentsTable,
                         testing::Values(SplitCase{"Nothing", "", {}},
                                         SplitCase{"TwoSwitches", " NoStartup MFill", {"NoStartup", "MFill"}},
                                         SplitCase{"RunsOfBlanksAndTabs", "  \t x   y", {"x", "y"}},
                                         SplitCase{"TrailingBlank", " x ", {"x"}},
                                         // Quotes group, backslashes before a quote pair up.
                                         SplitCase{"QuotedArgument", " \"a b\" c", {"a b", "c"}},
                                         SplitCase{"QuotesInsideAnArgument", " a\"b c\"d", {"ab cd"}},
                                         SplitCase{"OneBackslashEscapesAQuote", " a\\\"b", {"a\"b"}},
                                         SplitCase{"TwoBackslashesThenAQuote", " a\\\\\"b c\"", {"a\\b c"}},
                                         SplitCase{"ThreeBackslashesThenAQuote", " a\\\\\\\"b", {"a\\\"b"}},
                                         SplitCase{"BackslashesWithoutAQuoteStay", " a\\b\\\\c", {"a\\b\\\\c"}},
                                         SplitCase{"DoubledQuoteInsideQuotes", " \"a\"\"b\"", {"a\"b"}},
                                         SplitCase{"EmptyQuotedArgument", " \"\"", {""}},
                                         SplitCase{"BackslashesBeforeTheClosingQuote", " \"tail\\\\\"", {"tail\\"}}),
                         [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
