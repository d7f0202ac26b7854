#pragma once
// The nine game switches, the flag text rule and the game's command line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "paths.h"

// The switch names as the game receives them; the index identifies a switch everywhere.
// Every count of switches (flags, settings keys, option rows) is taken from this table.
inline constexpr std::array ParamNames{
    "NoStartup", "NoMusic", "NoTerrainSound", "NoSound", "NormalMouse", "AutoMpSave", "MFill", "MSync", "NoSC",
};
constexpr int ParamCount = static_cast<int>(ParamNames.size());

// One byte per switch, 0 off and 1 on, index-aligned with ParamNames.
using TParams = std::array<std::uint8_t, ParamCount>;

// Reads a signed 32-bit integer written in decimal ("-12", "+7") or hexadecimal ("$FF", "x1",
// "0X1f"), after leading space characters only. Anything else, trailing blanks included, is
// not an integer.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// A stored flag is on when its text is a non-zero integer; any other text reads as off.
bool FlagFromText(std::string_view text);

// The location followed by " " + name for every switch that is on, in table order.
// A location with a blank in it that, whole, names a program (NamesProgram) is quoted, so
// that Windows cannot run a prefix of its path such as C:\Program.exe. Any other location
// is passed as written: it may carry the game's own arguments ("Game\x.exe -window").
std::string BuildCommandLine(const std::string& location, const TParams& params, FileTest fileExists);
