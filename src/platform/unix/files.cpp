// Unix: os.h's files and folders, and the settings file.
//
// backend.h: ReadWholeFile, FileWritable, ReplaceWholeFile, PlaceRefuses, UserCopyPath,
//   MakeFoldersFor, DisplayPath
// os.h: ExecutablePath, MakeDirectory, ListDirectory, SlashSeparatesFolders, ColonsInNames,
//   FileExists
//
// Implemented here: the executable's path, folders, listings by wildcard (letter case
// ignored, in name order, as Windows does), whether a file exists, "/" as a separator and
// ":" as part of a name (only a drive's colon separates), names found whatever their
// letter case (letter_case.h), and whole files for the settings file, replaced atomically,
// or kept in the player's configuration folder where the program's own folder refuses them.
// Not implemented: os::RegisterFont (sdl_fonts.cpp, it needs fontconfig).
// Depends on POSIX; beyond it, Linux's /proc/self/exe for the executable's path.

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "core/ascii.h"
#include "platform/toolkit/backend.h"
#include "platform/os.h"
#include "platform/unix/atomic_file.h"
#include "platform/unix/letter_case.h"
#include "platform/unix/unix_path.h"

namespace os {

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
    // In Windows form, so that the core's path rules find the folder and the settings file.
    return WindowsPath(std::string(buffer, static_cast<std::size_t>(length)));
}

// A folder that exists in another letter case is the one asked for, as on Windows.
bool MakeDirectory(const std::string& path) { return mkdir(SystemPath(path).c_str(), 0777) == 0; }

std::vector<std::string> ListDirectory(const std::string& pattern) {
    const std::string unixPattern = UnixPath(pattern);
    const std::size_t slash = unixPattern.rfind('/');
    std::string folder = slash == std::string::npos ? "." : SystemPath(unixPattern.substr(0, slash));
    if (folder.empty()) folder = "/";
    const std::string mask = slash == std::string::npos ? unixPattern : unixPattern.substr(slash + 1);

    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (!directory) return names;
    while (dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Letter case does not matter to Windows: "*.ttf" finds "FONT.TTF" too.
        if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0) names.push_back(name);
    }
    closedir(directory);
    // Windows's usual file system lists a folder in name order, letter case aside (it
    // compares upper-cased names), and players number their music files expecting it.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        auto less = [](unsigned char x, unsigned char y) { return AsciiUpper(x) < AsciiUpper(y); };
        if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
        if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
        return a < b;
    });
    return names;
}

bool SlashSeparatesFolders() { return true; }

bool ColonsInNames() { return true; }

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(SystemPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace os

namespace backend {

std::optional<std::string> ReadWholeFile(const std::string& path, bool& missing) {
    const std::string file = SystemPath(path);
    missing = false;
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error = errno;
            close(fd);
            errno = error;
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

bool FileWritable(const std::string& path) {
    const std::string file = SystemPath(path);
    return access(file.c_str(), F_OK) != 0 || access(file.c_str(), W_OK) == 0;
}

bool ReplaceWholeFile(const std::string& path, const std::string& bytes) {
    // A read-only file is refused, as on Windows, even though its folder would let us
    // replace it.
    if (!FileWritable(path)) return false;
    return ReplaceFileContents(SystemPath(path), bytes);
}

bool PlaceRefuses(const std::string& path) {
    const std::string file = SystemPath(path);
    auto refusal = [] { return errno == EACCES || errno == EPERM || errno == EROFS; };
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    if (access(folder.c_str(), W_OK) == 0 || !refusal()) return false;
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return errno == ENOENT;
    // A file with no write permission for anyone is one the player marked read-only.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return access(file.c_str(), W_OK) != 0 && refusal();
}

// The folder's absolute path under the player's configuration folder, as the XDG base
// directories have it.
std::optional<std::string> UserCopyPath(const std::string& path) {
    const std::string file = UnixPath(path);
    if (file.empty() || file[0] != '/') return std::nullopt;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/zembra" + file;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::nullopt;
    return std::string(home) + "/.config/zembra" + file;
}

// Private to the player, as the XDG base directories ask of the folders they make.
bool MakeFoldersFor(const std::string& path) {
    const std::string file = SystemPath(path);
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        const std::string folder = file.substr(0, slash);
        struct stat info {};
        if (mkdir(folder.c_str(), 0700) != 0 && (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
            return false;
    }
    return true;
}

std::string DisplayPath(const std::string& path) { return UnixPath(path); }

}  // namespace backend
