#include "paths.h"

#include <vector>

bool NoLeadBytes(unsigned char) { return false; }

namespace {

bool IsSeparator(char c) { return c == '\\' || c == ':'; }

}  // namespace

std::string DirectoryPart(std::string_view path, LeadByteTest isLeadByte) {
    // Mark the bytes that are the second half of a double-byte character.
    std::vector<bool> trail(path.size(), false);
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            trail[i + 1] = true;
            ++i;
        }
    }
    auto isSeparatorAt = [&](std::size_t i) { return !trail[i] && IsSeparator(path[i]); };

    std::size_t p = 0;  // 1-based position of the last separator, 0 for none
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSeparatorAt(i)) p = i + 1;
    }
    if (p > 1 && path[p - 1] == '\\' && !isSeparatorAt(p - 2)) return std::string(path.substr(0, p - 1));
    return std::string(path.substr(0, p));
}

std::optional<std::string> GameWorkingDirectory(std::string_view location, LeadByteTest isLeadByte) {
    if (location.size() >= 2 && location.front() == '"') {
        std::size_t closing = location.find('"', 1);
        location = location.substr(1, closing == std::string_view::npos ? std::string_view::npos : closing - 1);
    }
    std::string directory = DirectoryPart(location, isLeadByte);
    if (directory.empty()) return std::nullopt;
    return directory;
}
