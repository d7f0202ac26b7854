// Unix: lines on standard error, prefixed with the name the program was started under,
// as Unix tools write theirs. Beyond POSIX: glibc's program_invocation_short_name.

#include "platform/unix/report.h"

#include <errno.h>

#include <cstdio>

namespace unixos {

void Report(const std::string& line) { std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str()); }

}  // namespace unixos
