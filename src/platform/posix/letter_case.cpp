// POSIX: names found without regard to letter case (see letter_case.h).
// Letters are compared by their upper case in glibc's C.UTF-8 locale (ASCII only where
// the system has no such locale); a byte that is no UTF-8 compares as itself.
// Depends on POSIX and the locale_t calls of POSIX 2008.

#include "letter_case.h"

#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>
#include <wctype.h>

#include <cerrno>
#include <cwchar>
#include <optional>

#include "unix_path.h"

namespace {

locale_t Utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

std::wstring UpperCased(const std::string& name) {
    std::wstring upper;
    const locale_t utf8 = Utf8Locale();
    if (!utf8) {
        for (unsigned char c : name) upper += static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return upper;
    }
    const locale_t previous = uselocale(utf8);
    std::mbstate_t state{};
    for (std::size_t at = 0; at < name.size();) {
        wchar_t character = 0;
        std::size_t length = std::mbrtowc(&character, name.data() + at, name.size() - at, &state);
        if (length == 0 || length > name.size() - at) {
            // Not UTF-8 (or a NUL): the byte stands for itself, beyond any character's code.
            upper += static_cast<wchar_t>(0x110000 + static_cast<unsigned char>(name[at]));
            state = std::mbstate_t{};
            ++at;
            continue;
        }
        upper += static_cast<wchar_t>(towupper_l(static_cast<wint_t>(character), utf8));
        at += length;
    }
    uselocale(previous);
    return upper;
}

// The entry of folder named part, letter case aside.
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& part) {
    DIR* directory = opendir(folder.c_str());
    if (!directory) return std::nullopt;
    const std::wstring wanted = UpperCased(part);
    std::optional<std::string> found;
    while (dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (UpperCased(name) == wanted && (!found || name < *found)) found = name;
    }
    closedir(directory);
    return found;
}

}  // namespace

std::string SystemPath(const std::string& path) {
    const std::string unixPath = UnixPath(path);
    std::string resolved;
    bool lost = false;  // a part found neither way: nothing under it can be found
    std::size_t start = 0;
    if (!unixPath.empty() && unixPath.front() == '/') {
        resolved = "/";
        start = 1;
    }
    while (start <= unixPath.size()) {
        std::size_t end = unixPath.find('/', start);
        if (end == std::string::npos) end = unixPath.size();
        std::string part = unixPath.substr(start, end - start);
        if (!lost && !part.empty() && part != "." && part != "..") {
            struct stat info {};
            if (lstat((resolved + part).c_str(), &info) != 0) {
                std::optional<std::string> found;
                if (errno == ENOENT) found = FindIgnoringCase(resolved.empty() ? "." : resolved, part);
                if (found) {
                    part = *found;
                } else {
                    lost = true;
                }
            }
        }
        resolved += part;
        if (end < unixPath.size()) resolved += '/';
        start = end + 1;
    }
    return resolved;
}
