#pragma once
// Key-by-key access to an initialisation file: what the settings rules read and write
// through, and what the toolkit's TIniFile (or a test's fake) provides.

#include <string>

class Profile {
public:
    virtual ~Profile() = default;
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) = 0;
    // Throws when the write is refused.
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
};
