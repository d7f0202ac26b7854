/*
 * Checks how settings pass between the Settings struct and a profile, with FakeProfile in place of
 * the settings file: tests seed it through Store, run LoadSettings or SaveSettings, then inspect
 * the result or the recorded writes. Loading turns stored text into a path and flags of 0 or 1;
 * saving hands over the location and all flags in one change. The last tests cover where the
 * settings file lies, worked out from the executable's path.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "fake_profile.h"

namespace {

using Write = FakeProfile::Write;

TEST(LoadSettings, DefaultsWhenNothingIsStored) {
    FakeProfile profile;
    Settings settings = LoadSettings(profile);
    EXPECT_EQ(settings.Location, "Game\\dunmark_x1\\dunmark_x1.exe");
    EXPECT_EQ(settings.Params, TParams{});
}

TEST(LoadSettings, FlagsFollowTheIntegerRuleAndSaveBackNormalised) {
    FakeProfile profile;
    profile.Store("PARAMETRES", "bNoStartup", "7");
    profile.Store("PARAMETRES", "bNoMusic", "yes");
    profile.Store("PARAMETRES", "bMFill", "$FFFFFFFF");
    profile.Store("PARAMETRES", "bNoSC", "0");
    profile.Store("GENERAL", "bMSync", "1");  // wrong section: not the switch

    Settings settings = LoadSettings(profile);
    // Flags stand in table order: "7" and "$FFFFFFFF" are non-zero integers and become 1 at
    // indices 0 and 6, while "yes" is no integer and becomes 0. The bMSync stored under GENERAL
    // leaves index 7 at 0.
    EXPECT_EQ(settings.Params, (TParams{1, 0, 0, 0, 0, 0, 1, 0, 0}));

    FakeProfile saved;
    SaveSettings(saved, settings);
    EXPECT_EQ(saved.ReadString("PARAMETRES", "bNoStartup", "?"), "1");
    EXPECT_EQ(saved.ReadString("PARAMETRES", "bNoMusic", "?"), "0");
    EXPECT_EQ(saved.ReadString("PARAMETRES", "bMFill", "?"), "1");
    EXPECT_EQ(saved.ReadString("PARAMETRES", "bMSync", "?"), "0");
}

TEST(LoadSettings, LocationIsCutToTheReadBuffer) {
    const std::pair<std::size_t, std::size_t> lengths[] = {{3000, 2047}, {2048, 2047}, {2047, 2047}, {1, 1}};
    for (auto [stored, loaded] : lengths) {
        std::string location(stored, 'a');
        // A distinct first letter shows that the cut takes characters from the end, not the front.
        location.front() = 'C';
        FakeProfile profile;
        profile.Store("GENERAL", "sLocation", location);
        EXPECT_EQ(LoadSettings(profile).Location, location.substr(0, loaded)) << "stored length " << stored;
    }
}

// An empty stored value differs from a missing key, which would bring the default path.
TEST(LoadSettings, StoredEmptyLocationStaysEmpty) {
    FakeProfile profile;
    profile.Store("GENERAL", "sLocation", "");
    EXPECT_EQ(LoadSettings(profile).Location, "");
}

TEST(SaveSettings, WritesLocationThenFlagsInTableOrder) {
    FakeProfile profile;
    Settings settings;
    settings.Location = "C:\\Games\\g.exe";
    settings.Params = {1, 0, 0, 1, 0, 0, 0, 0, 1};
    SaveSettings(profile, settings);

    const std::vector<Write> expected = {
        {"GENERAL", "sLocation", "C:\\Games\\g.exe"},
        {"PARAMETRES", "bNoStartup", "1"},
        {"PARAMETRES", "bNoMusic", "0"},
        {"PARAMETRES", "bNoTerrainSound", "0"},
        {"PARAMETRES", "bNoSound", "1"},
        {"PARAMETRES", "bNormalMouse", "0"},
        {"PARAMETRES", "bAutoMpSave", "0"},
        {"PARAMETRES", "bMFill", "0"},
        {"PARAMETRES", "bMSync", "0"},
        {"PARAMETRES", "bNoSC", "1"},
    };
    EXPECT_EQ(profile.Writes(), expected);
    EXPECT_EQ(profile.Saves(), 1) << "every key in one change of the file";
}

TEST(SaveSettings, ARefusedSaveWritesNothingAndPropagates) {
    FakeProfile profile;
    profile.RefuseWrites();
    EXPECT_THROW(SaveSettings(profile, Settings{}), std::runtime_error);
    EXPECT_TRUE(profile.Writes().empty());
}

TEST(SettingsFilePath, IsBesideTheExecutable) {
    EXPECT_EQ(SettingsFilePath("C:\\Games\\Launcher\\zembra.exe"), "C:\\Games\\Launcher\\zembra.ini");
    EXPECT_EQ(SettingsFilePath("D:\\x\\Launcher.EXE"), "D:\\x\\zembra.ini");
}

TEST(SettingsFilePath, AColonInTheExecutablesNameIsNoDriveWhereNamesMayHoldOne) {
    PathSyntax colonsInNames;
    colonsInNames.colonsInNames = true;
    EXPECT_EQ(SettingsFilePath("\\home\\p\\Games\\Varnholt:Gold", colonsInNames), "\\home\\p\\Games\\zembra.ini");
    // By default the colon ends the directory part, so "Varnholt:" stays and the file name follows
    // after a backslash. With colonsInNames set, the whole last component is replaced.
    EXPECT_EQ(SettingsFilePath("\\home\\p\\Games\\Varnholt:Gold"), "\\home\\p\\Games\\Varnholt:\\zembra.ini");
}

}  // namespace
