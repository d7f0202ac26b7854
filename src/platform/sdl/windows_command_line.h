#pragma once
// A Windows command line split into arguments the way a program's C runtime splits it:
// the program name ends at the first blank outside quotes and takes no backslash rules;
// in the other arguments 2n backslashes before a quote give n and the quote toggles
// quoting, 2n+1 give n and a literal quote, other backslashes are literal, and "" inside
// quotes is a literal quote.

#include <string>
#include <vector>

std::vector<std::string> SplitWindowsCommandLine(const std::string& commandLine);
