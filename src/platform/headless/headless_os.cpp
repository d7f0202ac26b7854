// Headless backend: os.h's key state, files, folders and fonts, and the settings files,
// all held in memory and set up by tests. Not implemented: the real file system.
// Depends on the C++ standard library only.

#include <algorithm>

#include "core/ascii.h"
#include "platform/os.h"
#include "platform/headless/state.h"

using headless::GetState;

namespace {

std::string Lower(std::string text) { return AsciiLowered(std::move(text)); }

}  // namespace

namespace os {

std::int16_t GetKeyState(int virtualKey) { return GetState().keys[virtualKey & 0xFF]; }

// The test sets the key state.
void WatchKeyState(FocusTest) {}

std::string ExecutablePath() { return GetState().executablePath; }

bool MakeDirectory(const std::string& path) {
    auto& created = GetState().createdDirectories;
    if (std::find(created.begin(), created.end(), path) != created.end()) return false;
    created.push_back(path);
    return true;
}

std::vector<std::string> ListDirectory(const std::string& pattern) {
    auto& entries = GetState().directoryEntries;
    auto it = entries.find(pattern);
    return it == entries.end() ? std::vector<std::string>{} : it->second;
}

bool RegisterFont(const std::string& path) {
    GetState().registeredFonts.push_back(path);
    return true;
}

bool SlashSeparatesFolders() { return false; }

bool ColonsInNames() { return false; }

bool FileExists(const std::string& path) { return GetState().files.count(Lower(path)) != 0; }

}  // namespace os

namespace backend {

std::string ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& defaultValue) {
    auto value = headless::ProfileValue(path, section, key);
    return value ? *value : defaultValue;
}

bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
    if (GetState().refuseProfileWrites) return false;
    headless::SetProfileValue(path, section, key, value);
    return true;
}

// Key by key, as Windows writes.
bool WriteProfileStrings(const std::string& path, const std::vector<ProfileEntry>& entries) {
    return WriteKeyByKey(entries, [&path](const std::string& section, const std::string& key, const std::string& value) {
        return WriteProfileString(path, section, key, value);
    });
}

std::string DisplayPath(const std::string& path) { return path; }

}  // namespace backend

namespace headless {

void SetExecutablePath(const std::string& path) { GetState().executablePath = path; }

void SetDirectoryEntries(const std::string& pattern, const std::vector<std::string>& names) {
    GetState().directoryEntries[pattern] = names;
}

void AddFile(const std::string& path) { GetState().files.insert(Lower(path)); }

const std::vector<std::string>& CreatedDirectories() { return GetState().createdDirectories; }
const std::vector<std::string>& RegisteredFonts() { return GetState().registeredFonts; }

std::optional<std::string> ProfileValue(const std::string& path, const std::string& section, const std::string& key) {
    auto& profiles = GetState().profiles;
    auto file = profiles.find(Lower(path));
    if (file == profiles.end()) return std::nullopt;
    auto sectionIt = file->second.find(Lower(section));
    if (sectionIt == file->second.end()) return std::nullopt;
    auto keyIt = sectionIt->second.find(Lower(key));
    if (keyIt == sectionIt->second.end()) return std::nullopt;
    return keyIt->second;
}

void SetProfileValue(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value) {
    GetState().profiles[Lower(path)][Lower(section)][Lower(key)] = value;
}

void RefuseProfileWrites(bool refuse) { GetState().refuseProfileWrites = refuse; }

}  // namespace headless
