// libFuzzer target: the game's command line, built and read back. The first two bytes
// choose the switches that are on, the rest is the location, a file that exists; so does
// every leading part of it that ends before a blank (as C:\Program.exe may sit beside
// C:\Program Files), which only quoting keeps Windows from starting instead. Reading what
// BuildCommandLine made as Windows does (FindProgram, then SplitWindowsArguments) must
// give back the location and the names of those switches, in table order. A location with
// a quote in it is skipped: no Windows path holds one, and the builder does not escape it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/switches.h"
#include "core/windows_command_line.h"

namespace {

std::string location;  // this input's

bool Exists(const std::string& path) {
    if (path.size() > location.size() || location.compare(0, path.size(), path) != 0) return false;
    return path.size() == location.size() || location[path.size()] == ' ' || location[path.size()] == '\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned bits = data[0] | (data[1] << 8);
    location.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (location.find('"') != std::string::npos) return 0;

    TParams params{};
    std::vector<std::string> switches;
    for (int index = 0; index < ParamCount; ++index) {
        params[index] = (bits >> index) & 1;
        if (params[index]) switches.push_back(ParamNames[index]);
    }
    const std::string commandLine = BuildCommandLine(location, params, Exists);
    const ProgramPart program = FindProgram(commandLine, Exists);
    if (program.path != location) std::abort();
    if (SplitWindowsArguments(commandLine.substr(program.length)) != switches) std::abort();
    return 0;
}
