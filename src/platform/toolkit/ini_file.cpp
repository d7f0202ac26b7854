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

TIniFile::TIniFile(std::string path) : path_(std::move(path)), copy_(backend::UserCopyPath(path_)) {
    // Once the player's copy exists, it holds the settings; one that cannot be read (a home
    // folder this user may not enter) is none.
    bool missing = true;
    copyInUse_ = copy_ && backend::ReadWholeFile(*copy_, missing);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) {
    const std::string file = FileTextOrEmpty(InUse());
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
    if (WriteInto(InUse(), InUse(), entries) != Written::No) return;
    // A file the player marked read-only, a full disk, a held file: refused, as always.
    if (copyInUse_ || !copy_ || !backend::PlaceRefuses(path_)) WriteRefused(backend::DisplayPath(InUse()));
    // The place refuses the launcher as a whole: the settings go to the player's own copy,
    // with everything else the file holds, and the file stays as it is.
    const Written copied = WriteInto(*copy_, path_, entries);
    if (copied == Written::No) WriteRefused(backend::DisplayPath(path_) + " or to " + backend::DisplayPath(*copy_));
    copyInUse_ = copied == Written::Yes;
}

TIniFile::Written TIniFile::WriteInto(const std::string& target, const std::string& from,
                                      const std::vector<ProfileEntry>& entries) {
    bool missing = false;
    std::optional<std::string> text = backend::ReadWholeFile(from, missing);
    // A file that exists but cannot be read is not overwritten with our keys alone.
    if (!text && !missing) return Written::No;
    const bool inPlace = target == from;
    // The system's functions open the file for writing before they look at it, so a file
    // that may not be written is refused even by a save that would change nothing.
    if (inPlace && text && !backend::FileWritable(target)) return Written::No;
    const std::string current = text ? *text : std::string();
    std::string updated = current;
    for (const ProfileEntry& entry : entries) {
        // A value as it was read goes back in the bytes it was read from; new text is UTF-8,
        // which reads back the same on any system.
        auto found = read_.find(KeyId(entry.section, entry.key));
        const bool unchanged = found != read_.end() && found->second.text == entry.value;
        updated = ProfileWrite(updated, entry.section, entry.key, unchanged ? found->second.bytes : entry.value);
    }
    // Nothing changed: no write, and no copy made of a file that needs none.
    if (text && updated == current) return Written::Unchanged;
    if (!inPlace && !backend::MakeFoldersFor(target)) return Written::No;
    return backend::ReplaceWholeFile(target, updated) ? Written::Yes : Written::No;
}

void TIniFile::WriteRefused(const std::string& what) const { throw Exception("Unable to write to " + what); }
