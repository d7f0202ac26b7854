#pragma once
// Replaces a file's contents so that a crash or a full disk at any moment leaves either
// the old file or the new one, never a part of either. Where no temporary file can be made
// beside an existing file (a folder the user may not write to), the file is written in
// place, as Windows writes it: a crash during that write may leave a part of it.

#include <string>

// False, with errno set, when the new contents could not be put in place; the old file
// is then untouched.
bool ReplaceFileContents(const std::string& path, const std::string& contents);
