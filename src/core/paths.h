#pragma once
// Directory part of a path, as used for the settings file's folder and the game's
// working directory.

#include <optional>
#include <string>
#include <string_view>

// Answers whether a byte starts a double-byte character in the ANSI code page.
using LeadByteTest = bool (*)(unsigned char byte);

// For code pages without double-byte characters.
bool NoLeadBytes(unsigned char byte);

// Text up to the last "\" or ":", without that final backslash unless it is the first
// character or follows a colon or another backslash. "Game\x\x.exe" -> "Game\x",
// "C:\x.exe" -> "C:\", "C:x.exe" -> "C:", "x.exe" -> "". A separator byte that is the second
// byte of a double-byte character is an ordinary character.
std::string DirectoryPart(std::string_view path, LeadByteTest isLeadByte = NoLeadBytes);

// The folder the game starts in: the directory part of its location (quotes around the
// location ignored), or nothing when the location names no folder, so that the game starts
// in the launcher's own working directory rather than failing on an empty one.
std::optional<std::string> GameWorkingDirectory(std::string_view location,
                                                LeadByteTest isLeadByte = NoLeadBytes);
