// SDL backend: fonts by family name and os::RegisterFont.
//
// backend.h: none
// os.h: RegisterFont
//
// Implemented here: fontconfig's configuration loaded on a thread of its own, the choice
// of a face by family (a substitute with Cyrillic glyphs otherwise), faces opened once
// with SDL2_ttf, and font files registered for this process and the game it starts
// (unix/game_fonts.h); what it keeps is in sdl_state.h. Not implemented: per-logon
// registration (Linux has none).
// Depends on fontconfig and SDL2_ttf.

#include "platform/sdl/sdl_fonts.h"

#include "platform/os.h"
#include "platform/sdl/sdl_state.h"
#include "platform/unix/game_fonts.h"
#include "platform/unix/report.h"
#include "platform/unix/letter_case.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <future>
#include <map>
#include <tuple>

namespace sdl {

namespace {

std::map<std::tuple<std::string, int, bool>, TTF_Font*>& OpenFonts() { return GetState().fonts.open; }

// Loading fontconfig's configuration and caches is slow next to everything else at start;
// it runs on a thread of its own while the screens are made and the first window maps.
std::shared_future<bool>& Loading() {
    std::shared_future<bool>& loaded = GetState().fonts.configLoaded;
    if (!loaded.valid()) loaded = std::async(std::launch::async, [] { return FcInit() == FcTrue; }).share();
    return loaded;
}

FcConfig* Config() {
    if (!Loading().get()) return nullptr;
    return FcConfigGetCurrent();
}

// The best face for a pattern, with every family name it carries.
FontChoice Match(const std::string& family, bool cyrillic, const std::string& wanted, bool condensed) {
    FontChoice choice;
    FcConfig* config = Config();
    if (!config) return choice;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (cyrillic) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ru"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (condensed) FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_CONDENSED);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return choice;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) choice.file = reinterpret_cast<char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) choice.index = index;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (i == 0) choice.family = reinterpret_cast<char*>(name);
        // A face may carry its family under several names (languages, styles).
        if (strcasecmp(reinterpret_cast<char*>(name), wanted.c_str()) == 0) {
            choice.family = reinterpret_cast<char*>(name);
            choice.exact = true;
        }
    }
    FcPatternDestroy(match);
    return choice;
}

std::string Folder(const std::string& file) { return file.substr(0, std::max<std::size_t>(file.rfind('/'), 1)); }

void CloseAll() {
    for (auto& [key, font] : OpenFonts()) {
        if (font) TTF_CloseFont(font);
    }
    OpenFonts().clear();
}

}  // namespace

void StartFontLoading() { Loading(); }

FontChoice ChooseFont(const std::string& family, bool cyrillic) {
    FontChoice choice = Match(family, cyrillic, family, false);
    if (choice.exact) return choice;
    // fontconfig's alias rules may offer anything for an unknown family; the substitute
    // is a sans-serif face with the character set asked for, condensed where there is one
    // so that captions laid out for the narrow Windows faces keep within their labels.
    FontChoice substitute = Match("sans-serif", cyrillic, family, true);
    substitute.exact = false;
    return substitute.file.empty() ? choice : substitute;
}

TTF_Font* OpenFont(const TFont& font) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        unixos::ReportOnce("text cannot be drawn", TTF_GetError());
        return nullptr;
    }
    const std::tuple<std::string, int, bool> key{font.Name, font.Height, font.Cyrillic};
    auto found = OpenFonts().find(key);
    if (found != OpenFonts().end()) return found->second;
    FontChoice choice = ChooseFont(font.Name, font.Cyrillic);
    TTF_Font* opened = nullptr;
    if (choice.file.empty()) {
        unixos::ReportOnce("no font found for \"" + font.Name + "\"");
    } else {
        opened = TTF_OpenFontIndex(choice.file.c_str(), font.Height, choice.index);
        if (!opened) unixos::ReportOnce("cannot open the font " + choice.file, TTF_GetError());
    }
    OpenFonts()[key] = opened;
    return opened;
}

bool RegisterFontFile(const std::string& path) {
    // fontconfig would take a folder as a whole folder of fonts; Windows refuses it.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FcConfig* config = Config();
    if (!config) return false;
    FcFontSet* before = FcConfigGetFonts(config, FcSetApplication);
    const int countBefore = before ? before->nfont : 0;
    if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) != FcTrue) return false;
    FcFontSet* after = FcConfigGetFonts(config, FcSetApplication);
    // A file with no face in it is accepted by fontconfig but adds nothing.
    if (!after || after->nfont <= countBefore) return false;
    // Faces already opened may have been substitutes for the newcomer.
    CloseAll();
    // And the game the launcher starts sees the font too.
    char folder[PATH_MAX];
    if (realpath(path.c_str(), folder)) unixos::AddGameFontFolder(Folder(folder));
    return true;
}

void CloseFonts() {
    CloseAll();
    if (TTF_WasInit()) TTF_Quit();
    std::shared_future<bool>& loaded = GetState().fonts.configLoaded;
    // The fonts this run registered leave fontconfig with it.
    if (loaded.valid() && loaded.get()) FcConfigAppFontClear(nullptr);
}

}  // namespace sdl

namespace os {

bool RegisterFont(const std::string& path) { return sdl::RegisterFontFile(SystemPath(path)); }

}  // namespace os
