#pragma once
// Access to an initialisation file by section and key: what the settings rules read and
// write through, and what the toolkit's TIniFile (or a test's fake) provides.

#include <cstddef>
#include <string>
#include <vector>

// The reader's buffer, terminator included: a value read comes back with at most one
// character less, as the launcher has always read its settings.
inline constexpr std::size_t ProfileBufferSize = 2048;

struct ProfileEntry {
    std::string section, key, value;
};

class Profile {
public:
    virtual ~Profile() = default;
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) = 0;
    // Throws when the write is refused.
    virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
    // Several keys in order, in one change of the file, so that a crash leaves all of them
    // written or none. Throws when the write is refused, and then writes none.
    virtual void WriteStrings(const std::vector<ProfileEntry>& entries) = 0;
};
