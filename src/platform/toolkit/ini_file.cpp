#include "core/ascii.h"
#include "core/profile_text.h"
#include "platform/toolkit/backend.h"
#include "platform/toolkit/toolkit.h"

namespace {

// An unreadable file reads as an empty one: every key has its default.
std::string FileTextOrEmpty(const std::string& path) {
    bool missing = false;
    std::optional<std::string> text = backend::ReadWholeFile(path, missing);
    return text ? *text : std::string();
}

std::pair<std::string, std::string> KeyId(const std::string& section, const std::string& key) {
    return {AsciiLowered(section), AsciiLowered(key)};
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) {
    const std::string file = FileTextOrEmpty(path_);
    std::optional<std::string> bytes = ProfileFind(file, section, key);
    if (!bytes) return ProfileRead("", section, key, defaultValue);
    const bool cut = bytes->size() == ProfileBufferSize - 1;
    StoredValue value =
        DecodeStoredValue(std::move(*bytes), DecodeProfileFile(file).encoding, cut, backend::AnsiToUtf8);
    std::string text = value.text;
    read_[KeyId(section, key)] = std::move(value);
    return text;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    WriteStrings({{section, key, value}});
}

void TIniFile::WriteStrings(const std::vector<ProfileEntry>& entries) {
    bool missing = false;
    std::optional<std::string> text = backend::ReadWholeFile(path_, missing);
    // A file that exists but cannot be read is not overwritten with our keys alone.
    if (!text && !missing) WriteRefused();
    // The system's functions open the file for writing before they look at it, so a file
    // that may not be written is refused even by a save that would change nothing.
    if (text && !backend::FileWritable(path_)) WriteRefused();
    const std::string current = text ? *text : std::string();
    std::string updated = current;
    for (const ProfileEntry& entry : entries) {
        // A value as it was read goes back in the bytes it was read from; new text is UTF-8,
        // which reads back the same on any system.
        auto found = read_.find(KeyId(entry.section, entry.key));
        const bool unchanged = found != read_.end() && found->second.text == entry.value;
        updated = ProfileWrite(updated, entry.section, entry.key, unchanged ? found->second.bytes : entry.value);
    }
    if (text && updated == current) return;
    if (!backend::ReplaceWholeFile(path_, updated)) WriteRefused();
}

void TIniFile::WriteRefused() const { throw Exception("Unable to write to " + backend::DisplayPath(path_)); }
