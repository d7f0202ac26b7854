// The Linux side of os.h and of the settings file, against the real system: processes,
// folders, fonts and the file replacement.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/switches.h"
#include "platform/toolkit/backend.h"
#include "platform/os.h"
#include "platform/toolkit/toolkit.h"
#include "platform/unix/atomic_file.h"
#include "platform/unix/letter_case.h"
#include "platform/unix/game_fonts.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/x11/desktop_scale.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A scratch folder that is also the working directory while the test runs.
class InScratchFolder : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zembra-linux-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previous_ = cwd;
        ASSERT_EQ(chdir(root_.c_str()), 0);
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        unsetenv("TESTGAME_LOG");
        if (chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_;
        fs::remove_all(root_);
    }

    os::ProcessStart Run(const std::string& commandLine, const std::optional<std::string>& folder) {
        os::ProcessStart start = os::StartProcess(commandLine, folder);
        if (start.started) os::WaitForProcess(start.process);
        return start;
    }

    fs::path root_;
    std::string previous_;
    std::string savedPath_;
};

using StartProcess = InScratchFolder;

TEST_F(StartProcess, RelativeProgramIsFoundFromTheLaunchersFolderAndRunsInItsOwn) {
    fs::create_directories("Game/dunmark_x1");
    fs::copy_file(ZEMBRA_TESTGAME, "Game/dunmark_x1/dunmark_x1.exe");
    setenv("TESTGAME_LOG", (root_ / "game.log").c_str(), 1);
    setenv("TESTGAME_SECONDS", "0", 1);
    // A descriptor the launcher holds open without close-on-exec must not reach the game.
    int leaked = open(ZEMBRA_TESTGAME, O_RDONLY);
    ASSERT_GE(leaked, 3);

    os::ProcessStart start = Run("Game\\dunmark_x1\\dunmark_x1.exe NoStartup \"two words\"", "Game\\dunmark_x1");
    close(leaked);

    ASSERT_TRUE(start.started) << start.error;
    EXPECT_EQ(ReadText(root_ / "game.log"),
              "program=Game/dunmark_x1/dunmark_x1.exe\narg=NoStartup\narg=two words\n"
              "cwd=" +
                  (root_ / "Game/dunmark_x1").string() + "\n---\n");
}

// A copied CD: the settings name the game in one letter case, the disc in another.
TEST_F(StartProcess, TheGameAndItsFolderAreFoundWhateverTheLetterCaseOfTheirNames) {
    fs::create_directories("game/Dunmark_X1");
    fs::copy_file(ZEMBRA_TESTGAME, "game/Dunmark_X1/DUNMARK_X1.EXE");
    setenv("TESTGAME_LOG", (root_ / "game.log").c_str(), 1);
    setenv("TESTGAME_SECONDS", "0", 1);
    const std::string commandLine = BuildCommandLine("Game\\dunmark_x1\\dunmark_x1.exe", TParams{1}, os::FileExists);
    std::optional<std::string> folder = GameWorkingDirectory(commandLine, os::FileExists, os::SystemPathSyntax());
    ASSERT_EQ(folder, "Game\\dunmark_x1");
    os::ProcessStart start = Run(commandLine, folder);
    ASSERT_TRUE(start.started) << start.error;
    EXPECT_EQ(ReadText(root_ / "game.log"),
              "program=game/Dunmark_X1/DUNMARK_X1.EXE\narg=NoStartup\n"
              "cwd=" +
                  (root_ / "game/Dunmark_X1").string() + "\n---\n");
}

TEST_F(StartProcess, WithoutAFolderTheGameRunsInTheLaunchersWorkingDirectory) {
    fs::copy_file(ZEMBRA_TESTGAME, "game");
    setenv("TESTGAME_LOG", (root_ / "game.log").c_str(), 1);
    setenv("TESTGAME_SECONDS", "0", 1);
    ASSERT_TRUE(Run("game", std::nullopt).started);
    EXPECT_EQ(ReadText(root_ / "game.log"), "program=game\ncwd=" + root_.string() + "\n---\n");
}

TEST_F(StartProcess, AWindowsProgramGoesThroughWineWithTheSameSwitchesAndFolder) {
    // A stand-in for wine that notes how it was called.
    fs::create_directories("bin");
    WriteText("bin/wine", "#!/bin/sh\nprintf '%s\\n' \"$@\" \"$(pwd)\" > \"" + (root_ / "wine.log").string() + "\"\n");
    fs::permissions("bin/wine", fs::perms::owner_all);
    setenv("PATH", (root_ / "bin").c_str(), 1);
    fs::create_directories("Game/x");
    WriteText("Game/x/game.EXE", "MZ not for this system");

    os::ProcessStart start = Run("Game\\x\\game.EXE NoMusic MFill", "Game\\x");
    ASSERT_TRUE(start.started) << start.error;
    EXPECT_EQ(ReadText(root_ / "wine.log"),
              (root_ / "Game/x/game.EXE").string() + "\nNoMusic\nMFill\n" + (root_ / "Game/x").string() + "\n");
}

// "Far Away\game.exe -window": the file the whole text names does not exist, so the
// Location carries arguments and the program is the run of words that names a file.
TEST_F(StartProcess, ALocationWithItsOwnArgumentsStartsTheFileItNames) {
    fs::create_directories("Far Away");
    fs::copy_file(ZEMBRA_TESTGAME, "Far Away/the game.exe");
    setenv("TESTGAME_LOG", (root_ / "game.log").c_str(), 1);
    setenv("TESTGAME_SECONDS", "0", 1);
    os::ProcessStart start = Run("Far Away\\the game.exe -window \"C:\\a b\" NoSound", "Far Away");
    ASSERT_TRUE(start.started) << start.error;
    EXPECT_EQ(ReadText(root_ / "game.log"),
              "program=Far Away/the game.exe\narg=-window\narg=C:\\a b\narg=NoSound\n"
              "cwd=" +
                  (root_ / "Far Away").string() + "\n---\n");
}

// A Location written the Linux way, with "/", names the game's folder as one with "\" does;
// a ":" in a name is part of the name.
TEST_F(StartProcess, TheGamesFolderComesFromALocationWithSlashes) {
    fs::create_directories("Games/Far Away");
    WriteText("Games/Far Away/game.exe", "MZ");
    WriteText("Games/game.exe", "MZ");
    WriteText("Games/Varnholt:Gold.exe", "MZ");
    const std::string absolute = (root_ / "Games/Far Away/game.exe").string();
    const std::pair<std::string, std::string> cases[] = {
        {absolute, (root_ / "Games/Far Away").string()},
        {absolute + " -window", (root_ / "Games/Far Away").string()},
        {"Games/game.exe -window", "Games"},
        {"Games\\Far Away/game.exe", "Games\\Far Away"},
        {"Games\\Varnholt:Gold.exe", "Games"},
    };
    for (const auto& [location, folder] : cases) {
        std::string commandLine = BuildCommandLine(location, TParams{}, os::FileExists);
        EXPECT_EQ(GameWorkingDirectory(commandLine, os::FileExists, os::SystemPathSyntax()), folder) << location;
    }
}

struct FailureCase {
    const char* what;
    std::string commandLine;
    std::optional<std::string> folder;
    std::string reason;
};

TEST_F(StartProcess, FailuresGiveTheReason) {
    fs::create_directories("Game");
    WriteText("Game/win.exe", "MZ");
    WriteText("Game/notes.txt", "text");
    fs::permissions("Game/notes.txt", fs::perms::owner_read | fs::perms::owner_write);
    setenv("PATH", (root_ / "no-such-bin").c_str(), 1);
    const std::vector<FailureCase> cases = {
        {"missing program", "Game\\missing.exe", "Game", "No such file or directory"},
        {"empty location", " NoStartup", std::nullopt, "No such file or directory"},
        {"missing folder", "Game\\win.exe", "Nowhere",
         "cannot enter the folder \"Nowhere\": No such file or directory"},
        {"Windows program without wine", "Game\\win.exe", "Game", "it is a Windows program and wine is not installed"},
        {"not executable", "Game\\notes.txt", "Game", "Permission denied"},
    };
    for (const FailureCase& c : cases) {
        os::ProcessStart start = Run(c.commandLine, c.folder);
        EXPECT_FALSE(start.started) << c.what;
        EXPECT_EQ(start.error, c.reason) << c.what;
    }
}

using Folders = InScratchFolder;

TEST_F(Folders, ListingMatchesExtensionsWithoutRegardToCaseAndIncludesFolders) {
    fs::create_directories("Fonts/folder.ttf");
    WriteText("Fonts/a.ttf", "");
    WriteText("Fonts/B.TTF", "");
    WriteText("Fonts/c.ttf.bak", "");
    WriteText("Fonts/.hidden.ttf", "");
    std::vector<std::string> names = os::ListDirectory("Fonts\\*.ttf");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.ttf", "B.TTF", "a.ttf", "folder.ttf"}));
    EXPECT_TRUE(os::ListDirectory("Missing\\*.ttf").empty());
}

// In name order, letter case aside, as on Windows; not in the order the folder happens
// to keep its entries.
TEST_F(Folders, ListingComesInNameOrderIgnoringLetterCase) {
    fs::create_directories("Music");
    for (const char* name :
         {"c.wav", "B.wav", "10 z.wav", "a.wav", "_x.wav", "D.WAV", "b1.wav", "02 y.wav", "A1.wav"}) {
        WriteText(fs::path("Music") / name, "");
    }
    EXPECT_EQ(os::ListDirectory("Music\\*.wav"),
              (std::vector<std::string>{"02 y.wav", "10 z.wav", "a.wav", "A1.wav", "B.wav", "b1.wav", "c.wav", "D.WAV",
                                        "_x.wav"}));
}

// Each part of a path not found as written is the entry of its folder that differs only in
// letter case; an exact name always wins.
TEST_F(Folders, NamesAreFoundWhateverTheirLetterCase) {
    for (const char* file : {"game/Dunmark_X1/DUNMARK_X1.EXE", "Both/f", "both/F", "\u0418\u0413\u0420\u042b/a.exe"}) {
        fs::create_directories(fs::path(file).parent_path());
        WriteText(file, "");
    }
    const std::pair<std::string, std::string> cases[] = {
        {"Game\\dunmark_x1\\dunmark_x1.exe", "game/Dunmark_X1/DUNMARK_X1.EXE"},
        {"game/Dunmark_X1/DUNMARK_X1.EXE", "game/Dunmark_X1/DUNMARK_X1.EXE"},
        {"Both\\F", "Both/f"},
        {"both\\f", "both/F"},
        {"BOTH\\f", "Both/f"},  // of several, the first in byte order
        {"\u0418\u0433\u0440\u044b\\A.EXE", "\u0418\u0413\u0420\u042b/a.exe"},
        {"GAME\\missing\\DUNMARK_X1.EXE", "game/missing/DUNMARK_X1.EXE"},
        {"./GAME/../Game/", "./game/../game/"},
        {root_.string() + "/GAME/dunmark_x1", (root_ / "game/Dunmark_X1").string()},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(SystemPath(path), expected) << path;

    EXPECT_TRUE(os::FileExists("GAME\\DUNMARK_X1\\dunmark_x1.exe"));
    EXPECT_FALSE(os::FileExists("GAME\\DUNMARK_X1"));
}

// The launcher's Fonts and Music are the player's fonts and music folders.
TEST_F(Folders, AnExistingFolderInAnotherLetterCaseIsUsed) {
    fs::create_directories("fonts");
    fs::create_directories("music");
    WriteText("fonts/a.ttf", "");
    WriteText("music/01.WAV", "");
    EXPECT_FALSE(os::MakeDirectory("Fonts"));
    EXPECT_FALSE(os::MakeDirectory("Music"));
    EXPECT_FALSE(fs::exists(root_ / "Fonts"));
    EXPECT_FALSE(fs::exists(root_ / "Music"));
    EXPECT_EQ(os::ListDirectory("Fonts\\*.ttf"), std::vector<std::string>{"a.ttf"});
    EXPECT_EQ(os::ListDirectory("Music\\*.wav"), std::vector<std::string>{"01.WAV"});
}

TEST_F(Folders, MakeDirectoryTakesWindowsSeparatorsAndRefusesAnExistingFolder) {
    ASSERT_TRUE(os::MakeDirectory("Music"));
    EXPECT_FALSE(os::MakeDirectory("Music"));
    EXPECT_TRUE(os::MakeDirectory("Music\\Inner"));
    EXPECT_TRUE(fs::is_directory(root_ / "Music/Inner"));
}

TEST_F(Folders, ExecutablePathIsInWindowsForm) {
    std::string path = os::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '\\');
    EXPECT_EQ(path.find('/'), std::string::npos);
}

using SettingsFile = InScratchFolder;

// Through the toolkit's settings-file class, as the launcher reads and saves; false when
// the save is refused.
bool WriteKeys(const std::string& ini, const std::vector<ProfileEntry>& entries) {
    try {
        TIniFile(ini).WriteStrings(entries);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

std::string ReadKey(const std::string& ini, const std::string& section, const std::string& key,
                    const std::string& defaultValue) {
    return TIniFile(ini).ReadString(section, key, defaultValue);
}

// The locale of the player's session for one test: LANG alone, as a desktop sets it.
class PlayersLanguage {
public:
    explicit PlayersLanguage(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    ~PlayersLanguage() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A file saved on a Windows in the player's language holds its values in that system's
// code page; Notepad's UTF-8 reads the same on any system. Both are saved back unchanged.
TEST_F(SettingsFile, ValuesAreReadInTheCodePageOfThePlayersLanguageAndKeepTheirBytes) {
    struct Case {
        const char* lang;
        std::string stored;
        std::string read;
    } cases[] = {
        {"ru_RU.UTF-8", "\xC8\xE3\xF0\xFB\\a.exe", "\u0418\u0433\u0440\u044B\\a.exe"},  // Windows-1251
        {"uk_UA.UTF-8", "\xB2\xE3\xF0\xE8", "\u0406\u0433\u0440\u0438"},
        {"pl_PL.UTF-8", "Gra \xB9", "Gra \u0105"},  // Windows-1250
        {"de_DE.UTF-8", "Caf\xE9", "Caf\u00E9"},    // Windows-1252
        {"C.UTF-8", "Caf\xE9", "Caf\u00E9"},        // a language unknown: Western
        {"ru_RU.UTF-8", "\x98", "\u0098"},          // undefined in 1251: kept as its number
        {"ru_RU.UTF-8", "\u0418\u0433\u0440\u044B", "\u0418\u0433\u0440\u044B"},  // UTF-8, any system
    };
    const std::string ini = (root_ / "zembra.ini").string();
    for (const Case& c : cases) {
        PlayersLanguage language(c.lang);
        const std::string file = "[GENERAL]\r\nsLocation=" + c.stored + "\r\n[PARAMETRES]\r\nbNoMusic=0\r\n";
        WriteText(ini, file);
        TIniFile settings(ini);
        EXPECT_EQ(settings.ReadString("GENERAL", "sLocation", "d"), c.read) << c.lang << " " << c.stored;
        settings.WriteStrings({{"GENERAL", "sLocation", c.read}, {"PARAMETRES", "bNoMusic", "1"}});
        EXPECT_EQ(ReadText(ini), "[GENERAL]\r\nsLocation=" + c.stored + "\r\n[PARAMETRES]\r\nbNoMusic=1\r\n")
            << c.lang << " " << c.stored;
    }
}

TEST_F(SettingsFile, WritesNormalisedTextAndLeavesAnUnchangedFileAlone) {
    const std::string ini = (root_ / "zembra.ini").string();
    ASSERT_TRUE(WriteKeys(ini, {{"GENERAL", "sLocation", "Game\\x.exe"}}));
    ASSERT_TRUE(WriteKeys(ini, {{"PARAMETRES", "bNoMusic", "1"}}));
    EXPECT_EQ(ReadText(ini), "[GENERAL]\r\nsLocation=Game\\x.exe\r\n[PARAMETRES]\r\nbNoMusic=1\r\n");
    EXPECT_EQ(ReadKey(ini, "parametres", "BNOMUSIC", "0"), "1");

    WriteText(ini, "[GENERAL]\n\nsLocation = Game\\x.exe\n");
    ASSERT_TRUE(WriteKeys(ini, {{"GENERAL", "sLocation", "Game\\x.exe"}}));
    EXPECT_EQ(ReadText(ini), "[GENERAL]\n\nsLocation = Game\\x.exe\n");
}

// Notepad's "Unicode": UTF-16 little-endian with its mark, read and saved as such.
TEST_F(SettingsFile, AUtf16FileIsReadAndSavedInUtf16) {
    auto utf16 = [](const std::string& ascii) {
        std::string bytes = "\xFF\xFE";
        for (char c : ascii) bytes += {c, '\0'};
        return bytes;
    };
    const std::string ini = (root_ / "zembra.ini").string();
    WriteText(ini, utf16("; mine\r\n[GENERAL]\r\nsLocation=Game\\a.exe\r\n[Video]\r\nWidth=800\r\n"));
    EXPECT_EQ(ReadKey(ini, "GENERAL", "sLocation", "d"), "Game\\a.exe");
    ASSERT_TRUE(WriteKeys(ini, {{"GENERAL", "sLocation", "b.exe"}, {"PARAMETRES", "bNoSC", "1"}}));
    EXPECT_EQ(ReadText(ini), utf16("; mine\r\n[GENERAL]\r\nsLocation=b.exe\r\n[Video]\r\nWidth=800\r\n"
                                   "[PARAMETRES]\r\nbNoSC=1\r\n"));
}

// A save is one change of the file, so a crash leaves all of its keys or none.
TEST_F(SettingsFile, SeveralKeysReplaceTheFileOnce) {
    const std::string ini = (root_ / "zembra.ini").string();
    WriteText(ini, "[GENERAL]\r\nsLocation=a\r\n");
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, root_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);

    ASSERT_TRUE(WriteKeys(
        ini, {{"GENERAL", "sLocation", "b"}, {"PARAMETRES", "bNoMusic", "1"}, {"PARAMETRES", "bMFill", "0"}}));

    int replacements = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            if ((event->mask & IN_MOVED_TO) && event->len && std::string(event->name) == "zembra.ini") ++replacements;
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(ReadText(ini), "[GENERAL]\r\nsLocation=b\r\n[PARAMETRES]\r\nbNoMusic=1\r\nbMFill=0\r\n");
}

TEST_F(SettingsFile, AWriteThatCannotReplaceTheFileFailsAndLeavesNoTrace) {
    // A folder where the file should be: it can be neither read nor replaced.
    fs::create_directories("zembra.ini");
    EXPECT_FALSE(WriteKeys((root_ / "zembra.ini").string(), {{"GENERAL", "sLocation", "x"}}));
    EXPECT_EQ(ReadKey((root_ / "zembra.ini").string(), "GENERAL", "sLocation", "dflt"), "dflt");
    // A file in a folder that does not exist.
    EXPECT_FALSE(WriteKeys((root_ / "none/zembra.ini").string(), {{"GENERAL", "sLocation", "x"}}));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root_)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"zembra.ini"});
}

TEST_F(SettingsFile, ReplacementKeepsTheModeAndWritesThroughALink) {
    WriteText("real.ini", "old");
    fs::permissions("real.ini", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.ini", "zembra.ini");
    ASSERT_TRUE(ReplaceFileContents((root_ / "zembra.ini").string(), "new"));
    EXPECT_TRUE(fs::is_symlink(root_ / "zembra.ini"));
    EXPECT_EQ(ReadText(root_ / "real.ini"), "new");
    EXPECT_EQ(fs::status(root_ / "real.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Runs a save in a child process as a user that file permissions bind (root is not bound by
// them, so as root the child becomes "nobody"); true when the save succeeded.
bool SaveAsAnOrdinaryUser(const std::string& ini, const std::vector<ProfileEntry>& entries) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        _exit(WriteKeys(ini, entries) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
    if (WEXITSTATUS(status) == 2) ADD_FAILURE() << "cannot become an ordinary user";
    return WEXITSTATUS(status) == 0;
}

// Windows writes the file itself, so a writable file in a folder the player may not
// change is saved; elsewhere the file is still replaced in one step.
TEST_F(SettingsFile, AWritableFileInAFolderThatRefusesNewFilesIsWrittenInPlace) {
    fs::create_directories("locked");
    const fs::path ini = root_ / "locked/zembra.ini";
    WriteText(ini, "; mine\r\n[GENERAL]\r\nsLocation=" + std::string(200, 'a') + "\r\n");
    fs::permissions(root_, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(ini, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    // Nobody may make a file in the folder, its owner included.
    const fs::perms lockedFolder =
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(root_ / "locked", lockedFolder);
    struct stat before {};
    ASSERT_EQ(stat(ini.c_str(), &before), 0);

    EXPECT_TRUE(SaveAsAnOrdinaryUser(ini.string(), {{"GENERAL", "sLocation", "b"}, {"PARAMETRES", "bNoMusic", "1"}}));
    EXPECT_EQ(ReadText(ini), "; mine\r\n[GENERAL]\r\nsLocation=b\r\n[PARAMETRES]\r\nbNoMusic=1\r\n");
    struct stat after {};
    ASSERT_EQ(stat(ini.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root_ / "locked")) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"zembra.ini"});

    // A file there that the player marked read-only is refused and kept, though the
    // player's own copy could be written.
    const fs::path config = root_ / "config";
    fs::create_directories(config);
    fs::permissions(config, fs::perms::all);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(SaveAsAnOrdinaryUser(ini.string(), {{"GENERAL", "sLocation", "c"}}));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ReadText(ini), "; mine\r\n[GENERAL]\r\nsLocation=b\r\n[PARAMETRES]\r\nbNoMusic=1\r\n");
    EXPECT_FALSE(fs::exists(config / "zembra"));
    fs::permissions(root_ / "locked", fs::perms::owner_all);
}

// A folder that refuses the launcher as a whole (root unpacked it where the player may not
// write): the settings go to the player's copy under the XDG config folder, with the rest
// of the file, which stays as it was; read first from then on. Where that refuses too, the
// save is refused.
TEST_F(SettingsFile, AFolderThatRefusesTheLauncherSendsTheSettingsToThePlayersCopy) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // beside the program, the player may not write it
        bool copyWritable;
        bool saved;
        std::string copy;
    };
    const std::string players = "; root's\r\n[VIDEO]\r\nw=800\r\n";
    const std::vector<Case> cases{
        {"no file yet", std::nullopt, true, true, "[GENERAL]\r\nsLocation=c\r\n"},
        {"a file the player may not write", players, true, true, players + "[GENERAL]\r\nsLocation=c\r\n"},
        {"the player's folder refuses too", players, false, false, ""},
    };
    fs::permissions(root_, fs::perms::owner_all | fs::perms::others_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / "opt" / c.name;
        const fs::path ini = folder / "zembra.ini";
        fs::create_directories(folder);
        if (c.file) WriteText(ini, *c.file);
        // Not the player's: readable, never writable by "nobody".
        fs::permissions(root_ / "opt", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        const fs::path config = root_ / (std::string("config-") + c.name);
        fs::create_directories(config);
        fs::permissions(config, c.copyWritable ? fs::perms::all : fs::perms::owner_all | fs::perms::others_exec);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        EXPECT_EQ(SaveAsAnOrdinaryUser(ini.string(), {{"GENERAL", "sLocation", "c"}}), c.saved);
        const fs::path copy = config.string() + "/zembra" + ini.string();
        if (c.saved) {
            EXPECT_EQ(ReadText(copy), c.copy);
            EXPECT_EQ(ReadKey(ini.string(), "GENERAL", "sLocation", "dflt"), "c") << "the copy is read first";
        } else {
            EXPECT_FALSE(fs::exists(config / "zembra"));
        }
        unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(fs::exists(ini), c.file.has_value());
        if (c.file) EXPECT_EQ(ReadText(ini), *c.file);
    }
}

TEST_F(SettingsFile, AnImmutableFileIsRefusedAndKept) {
    const fs::path ini = root_ / "zembra.ini";
    WriteText(ini, "[GENERAL]\r\nsLocation=a\r\n");
    if (std::system(("chattr +i '" + ini.string() + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "chattr +i needs root and a file system with attributes";
    }
    bool written = WriteKeys(ini.string(), {{"GENERAL", "sLocation", "b"}});
    // As the system's functions, which open the file for writing first: also when the save
    // would change nothing.
    bool unchangedWritten = WriteKeys(ini.string(), {{"GENERAL", "sLocation", "a"}});
    std::system(("chattr -i '" + ini.string() + "'").c_str());
    EXPECT_FALSE(written);
    EXPECT_FALSE(unchangedWritten);
    EXPECT_EQ(ReadText(ini), "[GENERAL]\r\nsLocation=a\r\n");
}

// The XDG base directories' rule: an absolute XDG_CONFIG_HOME, else ~/.config; nowhere
// without either, or for a path that is not absolute.
TEST(SettingsCopy, LivesUnderTheXdgConfigFolderThenHomesConfig) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* file;
        std::optional<std::string> copy;
    };
    const Case cases[] = {
        {"/cfg", "/home/p", "\\opt\\game\\zembra.ini", "/cfg/zembra/opt/game/zembra.ini"},
        {nullptr, "/home/p", "/opt/game/zembra.ini", "/home/p/.config/zembra/opt/game/zembra.ini"},
        {"relative", "/home/p", "/opt/game/zembra.ini", "/home/p/.config/zembra/opt/game/zembra.ini"},
        {nullptr, nullptr, "/opt/game/zembra.ini", std::nullopt},
        {"/cfg", "/home/p", "game\\zembra.ini", std::nullopt},
    };
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(backend::UserCopyPath(c.file), c.copy);
    }
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(Fonts, ARegisteredFileIsFoundByItsFamily) {
    const fs::path font = ZEMBRA_REGISTRATION_FONT;
    if (!fs::exists(font)) GTEST_SKIP() << "no " << font << ": scripts/setup.sh extracts it";
    EXPECT_FALSE(sdl::ChooseFont("PT Sans Caption", true).exact) << "the font is installed system-wide already";
    EXPECT_TRUE(os::RegisterFont(font.string()));
    sdl::FontChoice choice = sdl::ChooseFont("pt sans caption", true);
    EXPECT_TRUE(choice.exact);
    EXPECT_EQ(choice.file, font.string());
}

TEST(Fonts, AnUnknownFamilyFallsBackToACyrillicFace) {
    sdl::FontChoice choice = sdl::ChooseFont("a_AlgeriusCapsNr", true);
    EXPECT_FALSE(choice.exact);
    EXPECT_FALSE(choice.file.empty());
}

TEST(Fonts, WhatIsNoFontIsRefused) {
    EXPECT_FALSE(os::RegisterFont(ZEMBRA_TESTGAME));
    EXPECT_FALSE(os::RegisterFont("/tmp"));
    EXPECT_FALSE(os::RegisterFont("/no/such/font.ttf"));
}

}  // namespace

namespace {

// The fontconfig file the game gets: the configuration in force included, the folders
// added, names escaped for XML; a name fontconfig could not read (not UTF-8) refuses it.
TEST(GameFonts, TheGamesFontconfigFileIncludesTheOneInForceAndAddsTheFolders) {
    struct Case {
        std::string included;
        std::vector<std::string> folders;
        std::vector<std::string> lines;  // empty: no file
    } cases[] = {
        {"fonts.conf", {"/home/p/Game/Fonts"}, {"<include>fonts.conf</include>", "<dir>/home/p/Game/Fonts</dir>"}},
        {"/etc/a & b.conf",
         {"/x/<1>/Fonts", "/y/Fonts"},
         {"<include>/etc/a &amp; b.conf</include>", "<dir>/x/&lt;1&gt;/Fonts</dir>", "<dir>/y/Fonts</dir>"}},
        {"fonts.conf",
         {"/home/p/\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0/Fonts"},
         {"<dir>/home/p/\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0/Fonts</dir>"}},
        {"fonts.conf", {"/home/p/\xc8\xe3\xf0\xe0/Fonts"}, {}},  // Windows-1251 bytes
        {"/etc/\xff.conf", {"/y/Fonts"}, {}},
    };
    for (const Case& c : cases) {
        const std::string text = unixos::GameFontConfigText(c.included, c.folders);
        if (c.lines.empty()) {
            EXPECT_EQ(text, "") << c.included;
            continue;
        }
        for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        EXPECT_LT(text.find("<include>"), text.find("<dir>")) << "the configuration in force comes first";
    }
}

// The desktop's scale from the environment, with no X server to ask for Xft.dpi (the
// end-to-end tests set Xft.dpi on a real one): the launcher's own variable first, then
// GTK's; one that holds no number counts as 1.
TEST(DesktopScale, TheLaunchersOwnVariableWinsThenGtksAndNonsenseCountsAsOne) {
    const struct {
        const char* own;
        const char* gtk;
        std::optional<double> ratio;
    } cases[] = {
        {nullptr, nullptr, std::nullopt},
        {"2", nullptr, 2.0},
        {"1.5", "2", 1.5},
        {nullptr, "2", 2.0},
        {"big", "2", 1.0},
        {nullptr, "x", 1.0},
        {"", nullptr, 1.0},
        {"1", "3", 1.0},
    };
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    unsetenv("DISPLAY");
    for (const auto& c : cases) {
        c.own ? setenv(x11::ScaleOverride, c.own, 1) : unsetenv(x11::ScaleOverride);
        c.gtk ? setenv("GDK_SCALE", c.gtk, 1) : unsetenv("GDK_SCALE");
        EXPECT_EQ(x11::DesktopRatio(), c.ratio) << (c.own ? c.own : "(unset)") << ", " << (c.gtk ? c.gtk : "(unset)");
    }
    unsetenv(x11::ScaleOverride);
    unsetenv("GDK_SCALE");
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

}  // namespace
