// POSIX: a file's contents replaced in one step (see atomic_file.h): a temporary file
// beside it, written and flushed to the disk, then renamed over it; or, when the folder
// refuses the temporary file, the file itself rewritten.
// Not implemented: keeping the old file's owner (the launcher writes its own files).
// Depends on POSIX file calls only.

#include "atomic_file.h"

#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

bool WriteAll(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    std::vector<char> copy(path.begin(), path.end());
    copy.push_back('\0');
    return dirname(copy.data());
}

// The space is taken before the first byte changes, so a full disk leaves the old text.
bool WriteInPlace(const std::string& path, const std::string& contents) {
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const off_t size = static_cast<off_t>(contents.size());
    int reserved = size > 0 ? posix_fallocate(fd, 0, size) : 0;
    bool ok = (reserved == 0 || reserved == EOPNOTSUPP || reserved == EINVAL);
    if (!ok) errno = reserved;
    ok = ok && lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, contents) && ftruncate(fd, size) == 0 && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) return false;
    errno = error;
    return ok;
}

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, const std::string& contents) {
    // Through a symbolic link the file it points at is replaced, not the link.
    std::string target = path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) target = resolved;

    struct stat old {};
    const bool existed = stat(target.c_str(), &old) == 0;
    const std::string folder = FolderOf(target);
    std::string temporary = target + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        // A folder that refuses new files may still hold a file the user may write.
        if (existed && (errno == EACCES || errno == EPERM || errno == EROFS)) return WriteInPlace(target, contents);
        return false;
    }
    temporary = name.data();

    auto fail = [&](int fdToClose) {
        int error = errno;
        if (fdToClose >= 0) close(fdToClose);
        unlink(temporary.c_str());
        errno = error;
        return false;
    };
    const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (fchmod(fd, mode) != 0) return fail(fd);
    if (existed && geteuid() == 0 && fchown(fd, old.st_uid, old.st_gid) != 0) return fail(fd);
    // The data is on disk before the name points at it.
    if (!WriteAll(fd, contents) || fsync(fd) != 0) return fail(fd);
    if (close(fd) != 0) return fail(-1);
    if (rename(temporary.c_str(), target.c_str()) != 0) return fail(-1);
    // And the rename itself survives a crash.
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}
