// Unix: the registered fonts' folders handed to the game through a fontconfig file of
// its own (see game_fonts.h); the folders are kept in unix_state.h. Depends on POSIX file
// calls only; the file is fontconfig's XML format.

#include "platform/unix/game_fonts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/unix/atomic_file.h"
#include "platform/unix/report.h"
#include "platform/unix/unix_state.h"

extern char** environ;

namespace unixos {

namespace {

// Every problem here has one outcome: reported once, the game started without the fonts.
void ReportFailure(const std::string& why) { ReportOnce("the game cannot be given the registered fonts", why); }

bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || (length == 2 && lead < 0xC2) || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

std::string XmlText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

// The session's runtime folder, or a folder of the user's own under the temporary one;
// empty (reported) when neither can be used safely.
std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) return runtime;
    const char* temporary = std::getenv("TMPDIR");
    const std::string own =
        std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") + "/zembra-" + std::to_string(getuid());
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        ReportFailure("cannot make " + own + ": " + std::strerror(errno));
        return {};
    }
    // Another user's folder of that name, or one others may write in, is not ours to use.
    if (lstat(own.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0) {
        ReportFailure(own + " is not the user's own folder");
        return {};
    }
    return own;
}

// The file for this text, written unless it is there already; empty on failure.
std::string ConfigFile(const std::string& text) {
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return {};
    char name[64];
    std::snprintf(name, sizeof name, "/zembra-fonts-%016" PRIx64 ".conf", Fnv1a(text));
    const std::string path = folder + name;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) == text.size()) {
        return path;
    }
    if (!ReplaceFileContents(path, text)) {
        ReportFailure("cannot write " + path + ": " + std::strerror(errno));
        return {};
    }
    return path;
}

}  // namespace

void AddGameFontFolder(const std::string& folder) {
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<std::string>& folders = state.gameFontFolders;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

std::string GameFontConfigText(const std::string& included, const std::vector<std::string>& folders) {
    if (!IsUtf8(included)) return {};
    std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<!-- Written by the Varnholt Launcher for the game it starts: the configuration in force,\n"
        "     and the folders of the fonts the launcher registered. -->\n"
        "<fontconfig>\n"
        "  <include>" +
        XmlText(included) + "</include>\n";
    for (const std::string& folder : folders) {
        if (!IsUtf8(folder)) return {};
        text += "  <dir>" + XmlText(folder) + "</dir>\n";
    }
    return text + "</fontconfig>\n";
}

std::vector<std::string> GameEnvironment() {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
    std::vector<std::string> folders;
    {
        State& state = GetState();
        std::lock_guard<std::mutex> lock(state.mutex);
        folders = state.gameFontFolders;
    }
    if (folders.empty()) return environment;

    // What fontconfig would load for the game otherwise: the file the launcher was
    // given, or its default, found along FONTCONFIG_PATH as ever.
    const char* given = std::getenv("FONTCONFIG_FILE");
    const std::string included = given && *given ? given : "fonts.conf";
    const std::string text = GameFontConfigText(included, folders);
    if (text.empty()) {
        ReportFailure("a folder name or FONTCONFIG_FILE is not UTF-8");
        return environment;
    }
    const std::string file = ConfigFile(text);
    if (file.empty()) return environment;
    environment.erase(std::remove_if(environment.begin(), environment.end(),
                                     [](const std::string& v) { return v.rfind("FONTCONFIG_FILE=", 0) == 0; }),
                      environment.end());
    environment.push_back("FONTCONFIG_FILE=" + file);
    return environment;
}

}  // namespace unixos
