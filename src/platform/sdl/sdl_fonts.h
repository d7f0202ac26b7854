#pragma once
// Fonts by family name through fontconfig, opened with SDL2_ttf. A family that is neither
// installed nor registered by this process falls back, silently, to a face that has
// Cyrillic glyphs, as the Windows font mapper does.

#include <SDL_ttf.h>

#include <string>

#include "platform/toolkit/toolkit.h"

namespace sdl {

struct FontChoice {
    std::string file;    // empty when fontconfig offers nothing at all
    int index = 0;       // face within the file
    std::string family;  // the matched face's family
    bool exact = false;  // the requested family itself, not a substitute
};

// Starts loading the font configuration in the background; the first font waits for it.
void StartFontLoading();

FontChoice ChooseFont(const std::string& family, bool cyrillic);

// The font for drawing, cached; nullptr when none can be opened (reported once).
TTF_Font* OpenFont(const TFont& font);

// Makes a font file known to this process; false when fontconfig refuses it.
bool RegisterFontFile(const std::string& path);

// For backend::Shutdown: every face closed, SDL2_ttf ended, the registered files let go.
void CloseFonts();

}  // namespace sdl
