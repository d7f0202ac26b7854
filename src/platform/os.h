#pragma once
// Thin wrappers over the operating system for the screens and the worker. Implemented by
// each platform backend.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/paths.h"

namespace os {

// Key state as a signed 16-bit value: top bit set while held, low bit the toggle.
std::int16_t GetKeyState(int virtualKey);

// Answers whether one of the launcher's windows has the keyboard focus.
using FocusTest = bool (*)();
// Called by a window backend once its loop runs. Where the system keeps no key state for
// the program itself (X11), this starts following the keyboard, so that toggles count from
// here, and keys then count as held only while launcherHasFocus() says so, as on Windows,
// where a program sees only the keys that reached it. A no-op where the system keeps it.
void WatchKeyState(FocusTest launcherHasFocus);

// File and folder names here are UTF-8 on every system; a backend converts at its calls.

// Full path of the running executable.
std::string ExecutablePath();

// Creates a folder; false when it could not be made (it may already exist).
bool MakeDirectory(const std::string& path);

// Names of the entries matching a wildcard pattern such as "Music\*.mp3", of any attributes,
// directories included, without "." and "..", in the order Windows's usual file system
// gives them: by name, letter case aside.
std::vector<std::string> ListDirectory(const std::string& pattern);

// Makes a TrueType font file available to this program (and, where the system has it, to
// the rest of the user's logon). False when the file was not accepted.
bool RegisterFont(const std::string& path);

// Whether "/" separates folders in a path as "\" does (true on Windows and Linux alike;
// the headless backend keeps to "\" alone).
bool SlashSeparatesFolders();

// Whether a file name may hold ":", so that only a drive's colon ("C:" at the start of a
// path) separates (true on systems whose only separator is "/").
bool ColonsInNames();

// Paths as this system writes them, for core/paths.h's rules. Names are UTF-8, so there is
// no lead-byte test.
inline PathSyntax SystemPathSyntax() {
    PathSyntax syntax;
    syntax.slashSeparates = SlashSeparatesFolders();
    syntax.colonsInNames = ColonsInNames();
    return syntax;
}

// Whether a path names an existing file, not a folder; a relative one is taken from the
// working directory.
bool FileExists(const std::string& path);

// A started program, as this system names it (a handle, a process id); opaque to the
// screens and the worker. The empty handle stands for no program.
struct Process {
    std::uintptr_t handle = 0;
};

struct ProcessStart {
    bool started = false;
    std::string error;  // the system's reason when not started
    Process process;    // when started: to wait for, once
};

// Starts a program from a command line, with the launcher's environment and no inherited
// handles, in workingDirectory (or the launcher's own when there is none).
ProcessStart StartProcess(const std::string& commandLine, const std::optional<std::string>& workingDirectory);

// Waits, without a time-out, until the process has ended, then lets go of it; returns at
// once for no process.
void WaitForProcess(Process process);

}  // namespace os
