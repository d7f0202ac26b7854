/*
 * Walks the line once with a single index: the outer loop skips blanks and starts an argument, and
 * the inner loop takes a run of backslashes with the character after it, until an unquoted blank
 * or the end.
 */
#include "core/windows_command_line.h"

std::vector<std::string> SplitWindowsArguments(const std::string& commandLine) {
    std::vector<std::string> arguments;
    const std::size_t size = commandLine.size();
    std::size_t i = 0;
    for (;;) {
        while (i < size && IsCommandLineBlank(commandLine[i])) ++i;
        if (i >= size) break;
        std::string argument;
        bool quoted = false;
        while (i < size) {
            std::size_t backslashes = 0;
            while (i < size && commandLine[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < size && commandLine[i] == '"') {
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash and toggle quoting.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < size && commandLine[i + 1] == '"') {
                    argument += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            argument.append(backslashes, '\\');
            if (i >= size || (!quoted && IsCommandLineBlank(commandLine[i]))) break;
            argument += commandLine[i++];
        }
        // Pushed even when empty, so a bare "" still counts as an argument.
        arguments.push_back(argument);
    }
    return arguments;
}
