#pragma once
// Problems the program works around rather than shows to the player go to standard
// error, one line each, after the program's own name as it was started ("zembra: ...").
// Calls beyond POSIX: glibc's program_invocation_short_name.

#include <string>

namespace unixos {

void Report(const std::string& line);

// Reports "topic: detail" (just the topic when detail is empty) the first time the topic
// comes up while the backend runs; later problems of that topic are left out, so that a
// failure on every paint or every file does not flood the log. Any thread may call it.
void ReportOnce(const std::string& topic, const std::string& detail = {});

}  // namespace unixos
