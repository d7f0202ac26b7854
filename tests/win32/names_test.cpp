// The Win32 backend at the system's edge, run under wine by tests/win32/run.sh: names in
// UTF-8 reach the system whole whatever the ANSI code page (Greek next to Cyrillic fits in
// none), and zembra.ini's text stays in the ANSI code page.
//
//   names_test.exe FOLDER          runs the checks in FOLDER (it must exist)
//   names_test.exe --report FILE   (the child started by the checks) writes its own path
//                                  and working directory, in UTF-8, to FILE

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/toolkit/toolkit.h"
#include "platform/win32/win32_backend.h"

#include <shellapi.h>

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

template <class T>
void CheckEqual(const T& expected, const T& actual, const std::string& what) {
    Check(expected == actual, what);
}

std::string Hex(const std::string& bytes) {
    std::string text;
    char digits[4];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x ", c);
        text += digits;
    }
    return text;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    return CloseHandle(file) && ok;
}

std::string ReadBytes(const std::string& path) {
    HANDLE file = CreateFileW(win32::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(cannot open " + path + ")";
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// The child: where it runs from and in.
int Report(const std::string& file) {
    wchar_t cwd[MAX_PATH * 4];
    DWORD length = GetCurrentDirectoryW(MAX_PATH * 4, cwd);
    return WriteBytes(file, os::ExecutablePath() + "\n" + win32::Narrow({cwd, length}) + "\n") ? 0 : 1;
}

void Conversions() {
    const char* names[] = {"Ελληνικά и русский", "01 Начало.mp3", "Café", "日本語", "🎵 (outside the BMP)", ""};
    for (const char* name : names) {
        CheckEqual(std::string(name), win32::Narrow(win32::Widen(name)), std::string("round trip of \"") + name + "\"");
    }
    CheckEqual(std::wstring(L"\u0395\u0436\U0001F3B5"), win32::Widen("Εж🎵"),
               "UTF-8 to UTF-16, surrogate pair included");
}

void FoldersAndFiles(const std::string& base, const std::string& folder) {
    Check(os::MakeDirectory(folder), "folder made: " + folder);
    Check(!os::MakeDirectory(folder), "making it again fails");
    // The name on disk, asked of the system with a wide literal of our own.
    DWORD attributes = GetFileAttributesW(
        (win32::Widen(base) +
         L"\\\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u0438 \u0440\u0443\u0441\u0441\u043a\u0438\u0439")
            .c_str());
    Check(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY),
          "the folder's name on disk");

    const std::string music = folder + "\\01 Начало.mp3";
    Check(WriteBytes(music, "x"), "file written: " + music);
    Check(os::FileExists(music), "os::FileExists finds it");
    Check(!os::FileExists(folder), "os::FileExists: a folder is no file");
    CheckEqual(std::vector<std::string>{"01 Начало.mp3"}, os::ListDirectory(folder + "\\*.mp3"), "listed by its name");
    std::vector<std::string> inBase = os::ListDirectory(base + "\\Ελληνικά*");
    CheckEqual(std::vector<std::string>{"Ελληνικά и русский"}, inBase, "the folder listed by its name");
}

// zembra.ini in a folder no ANSI code page can name, as players save it: a value in this
// system's ANSI code page, in the other one, or in UTF-8 (with or without the mark) reads
// as its text where it can, and a save leaves every byte of it as it was.
void SettingsFile(const std::string& folder) {
    const UINT codePage = GetACP();
    std::printf("ANSI code page %u\n", codePage);
    const std::string games = "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B";  // "Игры" in UTF-8
    const std::string cp1251 = "\xC8\xE3\xF0\xFB\\x.exe";          // "Игры\x.exe" in Windows-1251
    const std::string cp1252 = "Jeux Caf\xE9\\x.exe";              // "Jeux Café\x.exe" in Windows-1252
    std::string ownAnsi, ownText, otherAnsi;
    if (codePage == 1252) {
        ownAnsi = cp1252, ownText = "Jeux Café\\x.exe", otherAnsi = cp1251;
    } else if (codePage == 1251) {
        ownAnsi = cp1251, ownText = games + "\\x.exe", otherAnsi = cp1252;
    } else {
        Check(false, "run under Windows-1252 or Windows-1251, not " + std::to_string(codePage));
        return;
    }
    struct Case {
        const char* what;
        std::string mark, stored, text;  // text empty: whatever the other code page makes of it
    } cases[] = {
        {"this system's code page", "", ownAnsi, ownText},
        {"the other code page", "", otherAnsi, ""},
        {"UTF-8 without a mark", "", games + "\\x.exe", games + "\\x.exe"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF", cp1251, cp1251},
    };
    const std::string ini = folder + "\\zembra.ini";
    for (const Case& c : cases) {
        const std::string file = c.mark + "[GENERAL]\r\nsLocation=" + c.stored + "\r\n[PARAMETRES]\r\nbNoSC=0\r\n";
        Check(WriteBytes(ini, file), std::string("file written: ") + c.what);
        TIniFile settings(ini);
        const std::string read = settings.ReadString("GENERAL", "sLocation", "none");
        if (!c.text.empty()) CheckEqual(c.text, read, std::string("read as text: ") + c.what);
        settings.WriteStrings({{"GENERAL", "sLocation", read}, {"PARAMETRES", "bNoSC", "1"}});
        const std::string saved = ReadBytes(ini);
        const std::string expected = c.mark + "[GENERAL]\r\nsLocation=" + c.stored + "\r\n[PARAMETRES]\r\nbNoSC=1\r\n";
        Check(saved == expected, std::string("saved with the value's bytes kept: ") + c.what + ": " + Hex(saved));
    }
    CheckEqual(std::string("none"), TIniFile(ini).ReadString("GENERAL", "sMissing", "none"),
               "default for a missing key");
}

// The program started from a folder no ANSI code page can name, in that folder: it finds
// its own path and runs where it was told to.
void StartInFolder(const std::string& folder) {
    const std::string copy = folder + "\\names_test.exe";
    Check(CopyFileW(win32::Widen(os::ExecutablePath()).c_str(), win32::Widen(copy).c_str(), FALSE) != FALSE,
          "copied to " + copy);
    const std::string report = folder + "\\report.txt";
    os::ProcessStart start = os::StartProcess("\"" + copy + "\" --report \"" + report + "\"", folder);
    Check(start.started, "started from the folder: " + start.error);
    if (!start.started) return;
    os::WaitForProcess(start.process);
    CheckEqual(copy + "\n" + folder + "\n", ReadBytes(report), "its own path and its working directory");
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments as the system has them, whatever the code page.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(win32::Narrow(wide[i]));
    LocalFree(wide);
    (void)argc;
    (void)argv;
    if (args.size() == 3 && args[1] == "--report") return Report(args[2]);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: names_test.exe FOLDER\n");
        return 2;
    }
    const std::string base = args[1];
    const std::string folder = base + "\\Ελληνικά и русский";
    Conversions();
    FoldersAndFiles(base, folder);
    SettingsFile(folder);
    StartInFolder(folder);
    std::printf("%s\n", failures == 0 ? "all passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
