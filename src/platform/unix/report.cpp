// Unix: lines on standard error, prefixed with the name the program was started under,
// as Unix tools write theirs; each topic once for ReportOnce (unix_state.h keeps the
// topics). Beyond POSIX: glibc's program_invocation_short_name.

#include "platform/unix/report.h"

#include <errno.h>

#include <cstdio>

#include "platform/unix/unix_state.h"

namespace unixos {

void Report(const std::string& line) { std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str()); }

void ReportOnce(const std::string& topic, const std::string& detail) {
    State& state = GetState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.reportedTopics.insert(topic).second) return;
    }
    Report(detail.empty() ? topic : topic + ": " + detail);
}

}  // namespace unixos
