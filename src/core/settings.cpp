/*
 * Moves a Settings value to and from a Profile: loading turns each stored flag text into 0 or 1,
 * saving turns it back into "0" or "1". Both directions take their flag keys from ParamKey, so a
 * flag is looked up under the name it was saved with.
 */
#include "core/settings.h"

namespace {

// The bytes of the first count characters of UTF-8 text (a byte that starts no character
// counts as one).
std::size_t Utf8PrefixOfCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < count; ++characters) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

}  // namespace

std::string ParamKey(int index) { return std::string("b") + ParamNames[index]; }

std::string SettingsFilePath(std::string_view executablePath, const PathSyntax& syntax) {
    return DirectoryPart(executablePath, syntax) + "\\" + SettingsFileName;
}

Settings LoadSettings(Profile& profile) {
    Settings settings;
    settings.Location = profile.ReadString(GeneralSection, LocationKey, DefaultLocation);
    // Cuts by characters, not bytes, so a location in two-byte letters may keep up to twice
    // MaxLocationLength bytes; the resize can only shorten the text.
    settings.Location.resize(Utf8PrefixOfCharacters(settings.Location, MaxLocationLength));
    for (int index = 0; index < ParamCount; ++index) {
        // Other non-zero integers, such as "2" or "$FF", become 1 and are saved as "1".
        settings.Params[index] = FlagFromText(profile.ReadString(ParamsSection, ParamKey(index), "")) ? 1 : 0;
    }
    return settings;
}

void SaveSettings(Profile& profile, const Settings& settings) {
    std::vector<ProfileEntry> entries{{GeneralSection, LocationKey, settings.Location}};
    for (int index = 0; index < ParamCount; ++index) {
        entries.push_back({ParamsSection, ParamKey(index), settings.Params[index] != 0 ? "1" : "0"});
    }
    profile.WriteStrings(entries);
}
