#pragma once
// Key-by-key access to an initialisation file: what the settings rules read and write
// through, and what the toolkit's TIniFile (or a test's fake) provides.

#include <cstddef>
#include <string>
#include <vector>

// The reader's buffer, terminator included: a value read comes back with at most one
// character less, as the launcher has always read its settings.
inline constexpr std::size_t ProfileBufferSize = 2048;

struct ProfileEntry {
    std::string section, key, value;
};

// A save made key by key, where the file changes once per key: writeKey(section, key,
// value) for each entry in order, stopping at the first it refuses (returns false).
template <class WriteKey>
bool WriteKeyByKey(const std::vector<ProfileEntry>& entries, WriteKey writeKey) {
    for (const ProfileEntry& entry : entries) {
        if (!writeKey(entry.section, entry.key, entry.value)) return false;
    }
    return true;
}

class Profile {
public:
    virtual ~Profile() = default;
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) = 0;
    // Throws when the write is refused.
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    // Several keys in order. A file that can take them in one change does, so that a
    // crash leaves all of them written or none; otherwise key by key, and the first
    // refused write throws.
    virtual void WriteStrings(const std::vector<ProfileEntry>& entries) {
        WriteKeyByKey(entries, [this](const std::string& section, const std::string& key, const std::string& value) {
            WriteString(section, key, value);
            return true;
        });
    }
};
