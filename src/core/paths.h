#pragma once
// Directory part of a path, as used for the settings file's folder and the game's
// working directory.

#include <optional>
#include <string>
#include <string_view>

// Paths reach these rules as UTF-8, on every system: the Windows backend turns what the
// system gives (the executable's path, zembra.ini's ANSI text, folder listings) into UTF-8
// at its calls. No byte of a UTF-8 multi-byte character is "\", "/" or ":", so every such
// byte is a separator, and the directory part of a Location converted from a double-byte
// code page is the one the system's lead-byte rule gives on its ANSI bytes.

// How a system writes paths; the default is Windows's, "\" alone separating folders.
struct PathSyntax {
    // "/" is a separator too and counts as a backslash.
    bool slashSeparates = false;
    // File names may hold ":", so only a drive's colon, the second character after a
    // letter, separates.
    bool colonsInNames = false;
};

// Text up to the last "\" or ":", without that final backslash unless it is the first
// character or follows a colon or another backslash. "Game\x\x.exe" -> "Game\x",
// "C:\x.exe" -> "C:\", "C:x.exe" -> "C:", "x.exe" -> "". With slashSeparates,
// "/home/p/x.exe" -> "/home/p", "/x.exe" -> "/". With colonsInNames,
// "Game\x\a:b.exe" -> "Game\x".
std::string DirectoryPart(std::string_view path, const PathSyntax& syntax = {});

// Answers whether a path names an existing file (not a folder); a relative path is taken
// from the launcher's working directory.
using FileTest = bool (*)(const std::string& path);

// Whether a path names the file that Windows would start for it: the path itself, or the
// path with ".exe" added when its name has no extension.
bool NamesProgram(const std::string& path, FileTest fileExists);

// The program a command line starts, read as Windows reads a command line that comes
// without a separate program name: quoted, it is the text inside the quotes; otherwise
// the shortest run of words, ending at a blank or at the end, that names a program (see
// NamesProgram), so "C:\Program Files\g.exe -window" starts C:\Program Files\g.exe
// unless C:\Program.exe exists. When no run names one, it is the first word, which is
// what then fails to start.
struct ProgramPart {
    std::string path;    // as written, quotes removed
    std::size_t length;  // characters of the command line it takes, quotes included
};
ProgramPart FindProgram(std::string_view commandLine, FileTest fileExists);

// The folder the game starts in: the directory part of the program its command line
// starts (FindProgram), or nothing when that names no folder, so that the game starts in
// the launcher's own working directory rather than failing on an empty one.
std::optional<std::string> GameWorkingDirectory(std::string_view commandLine, FileTest fileExists,
                                                const PathSyntax& syntax = {});
