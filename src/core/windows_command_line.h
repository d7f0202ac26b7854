#pragma once
// The arguments that follow the program name on a Windows command line, split the way a
// program's C runtime splits them: blanks separate, 2n backslashes before a quote give n
// and the quote toggles quoting, 2n+1 give n and a literal quote, other backslashes are
// literal, and "" inside quotes is a literal quote. (Which file the line starts is
// FindProgram's matter, in paths.h.) With FindProgram, the inverse of BuildCommandLine
// (switches.h) for the command lines it builds.

#include <string>
#include <vector>

// What separates words on a Windows command line, for the C runtime and for process
// creation alike: a space or a tab.
inline bool IsCommandLineBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> SplitWindowsArguments(const std::string& commandLine);
