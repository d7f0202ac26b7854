/*
 * Passes setting reads and writes to the backend for the file at path_, and turns a write that
 * reports false into an Exception.
 */
#include "backend.h"
#include "toolkit.h"

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) {
    return backend::ReadProfileString(path_, section, key, defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (!backend::WriteProfileString(path_, section, key, value)) WriteRefused();
}

void TIniFile::WriteStrings(const std::vector<ProfileEntry>& entries) {
    if (!backend::WriteProfileStrings(path_, entries)) WriteRefused();
}

// DisplayPath affects the message alone; path_ stays as it is.
void TIniFile::WriteRefused() const { throw Exception("Unable to write to " + backend::DisplayPath(path_)); }
