#pragma once
// Windows, and wine for the programs it runs, find a file whatever letter case its name
// is written in; a copied CD often has GAME/Dunmark_X1/DUNMARK_X1.EXE where the settings
// say Game\dunmark_x1\dunmark_x1.exe. Everything the launcher hands to the file system
// goes through SystemPath, so the Linux build finds the same files.

#include <string>

// The path in Unix form (see unix_path.h), each part spelt as its folder spells it: a part
// that does not exist as written becomes the entry of its folder whose name differs only
// in letter case (Unicode letters too; of several, the first in byte order). An exact
// name always wins; a part found neither way, and everything after it, stays as written.
std::string SystemPath(const std::string& path);
