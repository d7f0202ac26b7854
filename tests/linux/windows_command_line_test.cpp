#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/windows_command_line.h"

namespace {

struct SplitCase {
    std::string commandLine;
    std::vector<std::string> arguments;
};

class SplitWindowsCommandLineTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitWindowsCommandLineTable, SplitsAsTheCRuntimeDoes) {
    EXPECT_EQ(SplitWindowsCommandLine(GetParam().commandLine), GetParam().arguments) << GetParam().commandLine;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitWindowsCommandLineTable,
    testing::Values(
        SplitCase{"Game\\dunmark_x1\\dunmark_x1.exe", {"Game\\dunmark_x1\\dunmark_x1.exe"}},
        SplitCase{"Game\\x.exe NoStartup MFill", {"Game\\x.exe", "NoStartup", "MFill"}},
        SplitCase{"\"Game Files\\the game.exe\" NoSound", {"Game Files\\the game.exe", "NoSound"}},
        SplitCase{"a.exe  \t x   y", {"a.exe", "x", "y"}},
        SplitCase{"a.exe x ", {"a.exe", "x"}},
        // The program name takes no backslash rules and ends only at a blank outside quotes.
        SplitCase{"C:\\dir\\\"odd name\"\\x.exe y", {"C:\\dir\\odd name\\x.exe", "y"}},
        SplitCase{"\"unclosed name.exe x", {"unclosed name.exe x"}},
        SplitCase{" NoStartup", {"", "NoStartup"}},
        SplitCase{"", {""}},
        // Arguments: quotes group, backslashes before a quote pair up.
        SplitCase{"p \"a b\" c", {"p", "a b", "c"}},
        SplitCase{"p a\"b c\"d", {"p", "ab cd"}},
        SplitCase{"p a\\\"b", {"p", "a\"b"}},
        SplitCase{"p a\\\\\"b c\"", {"p", "a\\b c"}},
        SplitCase{"p a\\\\\\\"b", {"p", "a\\\"b"}},
        SplitCase{"p a\\b\\\\c", {"p", "a\\b\\\\c"}},
        SplitCase{"p \"a\"\"b\"", {"p", "a\"b"}},
        SplitCase{"p \"\"", {"p", ""}},
        SplitCase{"p \"tail\\\\\"", {"p", "tail\\"}}));

}  // namespace
