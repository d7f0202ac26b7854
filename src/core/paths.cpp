#include "core/paths.h"

#include <vector>

#include "core/windows_command_line.h"

std::string DirectoryPart(std::string_view path, const PathSyntax& syntax) {
    auto isBackslashAt = [&](std::size_t i) { return path[i] == '\\' || (syntax.slashSeparates && path[i] == '/'); };
    auto isDriveLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto isColonAt = [&](std::size_t i) {
        if (path[i] != ':') return false;
        return !syntax.colonsInNames || (i == 1 && isDriveLetter(path[0]));
    };
    auto isSeparatorAt = [&](std::size_t i) { return isBackslashAt(i) || isColonAt(i); };

    std::size_t p = 0;  // 1-based position of the last separator, 0 for none
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSeparatorAt(i)) p = i + 1;
    }
    if (p > 1 && isBackslashAt(p - 1) && !isSeparatorAt(p - 2)) return std::string(path.substr(0, p - 1));
    return std::string(path.substr(0, p));
}

namespace {

bool HasExtension(const std::string& path) {
    // Only a dot after the last separator counts: "a.b\game" has no extension.
    std::size_t name = path.find_last_of("\\/:");
    return path.find('.', name == std::string::npos ? 0 : name + 1) != std::string::npos;
}

}  // namespace

bool NamesProgram(const std::string& path, FileTest fileExists) {
    if (path.empty()) return false;
    return fileExists(path) || (!HasExtension(path) && fileExists(path + ".exe"));
}

ProgramPart FindProgram(std::string_view commandLine, FileTest fileExists) {
    if (!commandLine.empty() && commandLine.front() == '"') {
        std::size_t closing = commandLine.find('"', 1);
        if (closing == std::string_view::npos) return {std::string(commandLine.substr(1)), commandLine.size()};
        return {std::string(commandLine.substr(1, closing - 1)), closing + 1};
    }
    std::optional<std::size_t> firstWordEnd;
    // Every run of words, shortest first; the last one is the whole line.
    for (std::size_t end = 0; end <= commandLine.size(); ++end) {
        if (end < commandLine.size() && !IsCommandLineBlank(commandLine[end])) continue;
        if (!firstWordEnd) firstWordEnd = end;
        std::string candidate(commandLine.substr(0, end));
        if (NamesProgram(candidate, fileExists)) return {candidate, end};
    }
    // The pass with end at the line's size is never skipped, so firstWordEnd is set by now, to 0
    // for an empty line.
    return {std::string(commandLine.substr(0, *firstWordEnd)), *firstWordEnd};
}

std::optional<std::string> GameWorkingDirectory(std::string_view commandLine, FileTest fileExists,
                                                const PathSyntax& syntax) {
    std::string directory = DirectoryPart(FindProgram(commandLine, fileExists).path, syntax);
    if (directory.empty()) return std::nullopt;
    return directory;
}
