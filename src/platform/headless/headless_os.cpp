// Headless backend: os.h's key state, files, folders and fonts, and the settings files,
// all held in memory and set up by tests. Not implemented: the real file system.
// Depends on the C++ standard library only.
//
// backend.h: ReadWholeFile, FileWritable, ReplaceWholeFile, PlaceRefuses, UserCopyPath,
//   MakeFoldersFor, AnsiToUtf8, DisplayPath
// os.h: GetKeyState, WatchKeyState, ExecutablePath, MakeDirectory, ListDirectory,
//   RegisterFont, SlashSeparatesFolders, ColonsInNames, FileExists

#include <algorithm>

#include "core/ascii.h"
#include "core/profile_text.h"
#include "core/utf8.h"
#include "platform/os.h"
#include "platform/headless/state.h"

using headless::GetState;

namespace {

std::string Lower(std::string text) { return AsciiLowered(std::move(text)); }

// A prefix test on lower-cased text. Stored places end in a backslash, so "c:\games\" covers
// "C:\Games\a.ini" but not "C:\Games2\a.ini", nor the bare folder "C:\Games".
bool InRefusedPlace(const std::string& path) {
    const std::string lowered = Lower(path);
    const auto& places = GetState().refusedPlaces;
    return std::any_of(places.begin(), places.end(),
                       [&](const std::string& place) { return lowered.compare(0, place.size(), place) == 0; });
}

}  // namespace

namespace os {

// The mask keeps the index inside the 256 entries: 0x141 reads the same key as 0x41.
std::int16_t GetKeyState(int virtualKey) { return GetState().keys[virtualKey & 0xFF]; }

// The test sets the key state.
void WatchKeyState(FocusTest) {}

std::string ExecutablePath() { return GetState().executablePath; }

// A repeated path gives false, as for a folder that already exists. Paths are compared exactly,
// and parent folders are not checked.
bool MakeDirectory(const std::string& path) {
    auto& created = GetState().createdDirectories;
    if (std::find(created.begin(), created.end(), path) != created.end()) return false;
    created.push_back(path);
    return true;
}

// The pattern is a plain lookup key, with no wildcard matching: a test must set entries under the
// very string the caller will ask for, in the order it expects back.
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

// Looks at the names given to AddFile; bytes stored by SetFileBytes are kept apart and do not make
// a file exist here.
bool FileExists(const std::string& path) { return GetState().files.count(Lower(path)) != 0; }

}  // namespace os

namespace backend {

// A stored but empty file yields an empty string with missing false; missing turns true when
// nothing is stored under the path.
std::optional<std::string> ReadWholeFile(const std::string& path, bool& missing) {
    std::optional<std::string> bytes = headless::FileBytes(path);
    missing = !bytes;
    return bytes;
}

bool FileWritable(const std::string& path) { return !GetState().refuseProfileWrites && !InRefusedPlace(path); }

// The refusal must be tested first, since SetFileBytes stores without asking.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes) {
    if (!FileWritable(path)) return false;
    headless::SetFileBytes(path, bytes);
    return true;
}

// Unlike FileWritable this ignores refuseProfileWrites, so callers can tell a refusing folder from
// writes refused everywhere.
bool PlaceRefuses(const std::string& path) { return InRefusedPlace(path); }

// Puts the path under the user's root without its drive: "C:\Games\a.ini" becomes the root plus
// "\Games\a.ini". No separator is added, so a path without a leading backslash joins straight onto
// the root. An empty root means there are no user copies.
std::optional<std::string> UserCopyPath(const std::string& path) {
    const std::string& root = GetState().userCopyRoot;
    if (root.empty()) return std::nullopt;
    const bool drive = path.size() >= 2 && path[1] == ':';
    return root + path.substr(drive ? 2 : 0);
}

// Only answers whether the place accepts folders; nothing is added to createdDirectories.
bool MakeFoldersFor(const std::string& path) { return !InRefusedPlace(path); }

std::string AnsiToUtf8(std::string_view bytes) {
    std::string text;
    // Each byte is taken as the code point of the same number, so 0xE9 becomes the two bytes C3
    // A9. The cast matters where char is signed: 0xE9 would otherwise arrive as a negative number.
    for (char c : bytes) AppendUtf8(text, static_cast<unsigned char>(c));
    return text;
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

std::optional<std::string> FileBytes(const std::string& path) {
    auto& files = GetState().fileBytes;
    auto file = files.find(Lower(path));
    if (file == files.end()) return std::nullopt;
    return file->second;
}

void SetFileBytes(const std::string& path, const std::string& bytes) { GetState().fileBytes[Lower(path)] = bytes; }

std::optional<std::string> ProfileValue(const std::string& path, const std::string& section, const std::string& key) {
    std::optional<std::string> bytes = FileBytes(path);
    return bytes ? ProfileFind(*bytes, section, key) : std::nullopt;
}

// A file not stored yet starts from empty text. This goes around the refusals, so a test can fill
// a settings file in a refused place.
void SetProfileValue(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value) {
    SetFileBytes(path, ProfileWrite(FileBytes(path).value_or(""), section, key, value));
}

void RefuseProfileWrites(bool refuse) { GetState().refuseProfileWrites = refuse; }

void RefusePlace(const std::string& folder) {
    std::string place = Lower(folder);
    // The closing backslash is what keeps InRefusedPlace from matching a sibling folder whose name
    // merely starts the same.
    if (place.empty() || place.back() != '\\') place += '\\';
    GetState().refusedPlaces.push_back(place);
}

void SetUserCopyRoot(const std::string& root) { GetState().userCopyRoot = root; }

}  // namespace headless
