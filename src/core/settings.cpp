#include "core/settings.h"

std::string ParamKey(int index) { return std::string("b") + ParamNames[index]; }

std::string SettingsFilePath(std::string_view executablePath, const PathSyntax& syntax) {
    return DirectoryPart(executablePath, syntax) + "\\" + SettingsFileName;
}

Settings LoadSettings(Profile& profile) {
    Settings settings;
    settings.Location = profile.ReadString(GeneralSection, LocationKey, DefaultLocation);
    if (settings.Location.size() > MaxLocationLength) settings.Location.resize(MaxLocationLength);
    for (int index = 0; index < ParamCount; ++index) {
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
