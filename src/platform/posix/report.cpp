// POSIX: lines on standard error, prefixed with the name the program was started under,
// as POSIX tools write theirs. Depends on glibc's program_invocation_short_name.

#include "report.h"

#include <errno.h>

#include <cstdio>

namespace posix {

void Report(const std::string& line) { std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str()); }

}  // namespace posix
