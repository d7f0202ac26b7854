#pragma once
// The fonts the launcher registered, passed on to the game it starts. On Windows a
// registered font is the whole logon's; here it is only the launcher's own fontconfig's.
// The game (a native one, or a Windows one through wine, which finds its fonts through
// fontconfig too) is given a fontconfig file of its own: it includes the configuration
// that would be in force for the game anyway (FONTCONFIG_FILE as the launcher got it, or
// fontconfig's default), then adds the folders of the registered fonts. Nothing of the
// player's own configuration is replaced or hidden.
//
// The file lives in the session's runtime folder (XDG_RUNTIME_DIR, which ends with the
// logon; else a folder of the user's own under /tmp) and is named by its content, so
// every run with the same folders and configuration uses the same file. The launcher
// never removes it: the game, and the programs it starts, may read it after the launcher
// has ended.

#include <string>
#include <vector>

namespace posix {

// A registered font's folder, absolute.
void AddGameFontFolder(const std::string& folder);

// The environment for the game: the launcher's own, with FONTCONFIG_FILE naming the
// file above when fonts were registered. Problems are reported on standard error, once,
// and the game then gets the launcher's environment as it is.
std::vector<std::string> GameEnvironment();

// The file's text for these folders over the configuration named by included; empty
// when a name cannot be written into it (fontconfig reads UTF-8 only).
std::string GameFontConfigText(const std::string& included, const std::vector<std::string>& folders);

}  // namespace posix
