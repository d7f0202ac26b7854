#pragma once
// Paths in the settings file and in the screens use "\" as on Windows; the file system
// here wants "/". Every place that hands a path to the system goes through this.
// Calls beyond POSIX: none (plain C++).

#include <algorithm>
#include <string>

inline std::string UnixPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

inline std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
