#pragma once
// The launcher's settings: the game's location and the nine switch flags, kept in an
// initialisation file beside the executable.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/paths.h"
#include "core/profile.h"
#include "core/switches.h"

inline constexpr const char* SettingsFileName = "zembra.ini";
inline constexpr const char* GeneralSection = "GENERAL";
inline constexpr const char* LocationKey = "sLocation";
inline constexpr const char* ParamsSection = "PARAMETRES";
inline constexpr const char* DefaultLocation = "Game\\dunmark_x1\\dunmark_x1.exe";
// Values are read into a buffer of ProfileBufferSize characters (profile.h), terminator
// included; the location is UTF-8 text, cut at a whole character.
inline constexpr std::size_t MaxLocationLength = ProfileBufferSize - 1;

struct Settings {
    std::string Location = DefaultLocation;
    TParams Params{};
};

// "b" + switch name, e.g. "bNoStartup".
std::string ParamKey(int index);

// The settings file sits beside the executable, whatever the working directory.
std::string SettingsFilePath(std::string_view executablePath, const PathSyntax& syntax = {});

Settings LoadSettings(Profile& profile);

// Writes the location, then the flags as "1" or "0" in table order, as one WriteStrings; the
// first refused write throws and the rest are skipped.
void SaveSettings(Profile& profile, const Settings& settings);
