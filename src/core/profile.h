#pragma once
// Key-by-key access to an initialisation file: what the settings rules read and write
// through, and what the toolkit's TIniFile (or a test's fake) provides.

#include <string>
#include <vector>

struct ProfileEntry {
    std::string section, key, value;
};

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
        for (const ProfileEntry& entry : entries) WriteString(entry.section, entry.key, entry.value);
    }
};
