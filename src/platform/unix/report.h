#pragma once
// Problems the program works around rather than shows to the player go to standard
// error, one line each, after the program's own name as it was started ("zembra: ...").

#include <string>

namespace unixos {

void Report(const std::string& line);

}  // namespace unixos
