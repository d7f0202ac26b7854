#pragma once
// Problems the program works around rather than shows to the player go to standard
// error, one line each, after the program's own name as it was started ("zembra: ...").
// Calls beyond POSIX: glibc's program_invocation_short_name.

#include <string>

namespace unixos {

void Report(const std::string& line);

}  // namespace unixos
