// Unix: starting the game and waiting for it (os::StartProcess, os::WaitForProcess).
//
// backend.h: none
// os.h: StartProcess, WaitForProcess
//
// Implemented here: the command line read as Windows reads it (the program by
// core/paths.h's FindProgram, its arguments split as a C runtime splits them by
// core/windows_command_line.h), the program found as Windows finds it (the launcher's
// folder first, then PATH; the program and its folder found whatever the letter case of
// their names), posix_spawn into the game's folder with nothing of ours inherited, the
// registered fonts passed on (game_fonts.h), and a Windows program started through wine.
// Not implemented: a time-out for the wait. Depends on POSIX posix_spawn; beyond POSIX,
// glibc's posix_spawn_file_actions_addchdir_np (2.29), and its
// posix_spawn_file_actions_addclosefrom_np (2.34) where the C library has it, else Linux's
// /proc/self/fd.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/paths.h"
#include "core/windows_command_line.h"
#include "platform/os.h"
#include "platform/unix/letter_case.h"
#include "platform/unix/game_fonts.h"
#include "platform/unix/unix_path.h"

namespace {

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

bool EndsWithExe(const std::string& path) {
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".exe") == 0;
}

// An ELF binary or a script that this system can run itself.
bool IsNativeProgram(const std::string& path) {
    if (!IsExecutableFile(path)) return false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char magic[4] = {};
    ssize_t got = read(fd, magic, sizeof magic);
    close(fd);
    return (got == 4 && std::memcmp(magic,
                                    "\x7F"
                                    "ELF",
                                    4) == 0) ||
           (got >= 2 && magic[0] == '#' && magic[1] == '!');
}

// The program as the launcher's working directory sees it: a name without a folder is
// looked for there first, then on PATH, as Windows looks in the current folder first.
std::string ResolveProgram(const std::string& program, const std::string& cwd) {
    if (!program.empty() && program.front() == '/') return program;
    const std::string local = cwd + "/" + program;
    if (program.find('/') != std::string::npos) return local;
    struct stat info {};
    if (stat(local.c_str(), &info) == 0) return local;
    std::string found = FindInPath(program);
    return found.empty() ? local : found;
}

os::ProcessStart Failure(const std::string& reason) { return {false, reason, {}}; }

// Closes every descriptor from 3 on in the game. glibc 2.34 and later do it in the child
// (posix_spawn_file_actions_addclosefrom_np, looked up at run time, since the release build
// also runs on glibc 2.31); before that each open one is marked close-on-exec here.
void CloseOursInGame(posix_spawn_file_actions_t& actions) {
    using CloseFrom = int (*)(posix_spawn_file_actions_t*, int);
    static const auto closeFrom =
        reinterpret_cast<CloseFrom>(dlsym(RTLD_DEFAULT, "posix_spawn_file_actions_addclosefrom_np"));
    if (closeFrom) {
        closeFrom(&actions, 3);
        return;
    }
    auto markCloseOnExec = [](int fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    };
    DIR* open = opendir("/proc/self/fd");
    if (!open) {  // no /proc: every possible descriptor
        const long last = std::min(sysconf(_SC_OPEN_MAX), 65536L);
        for (int fd = 3; fd < last; ++fd) markCloseOnExec(fd);
        return;
    }
    while (const dirent* entry = readdir(open)) {
        const int fd = std::atoi(entry->d_name);  // 0 for "." and ".."
        if (fd >= 3 && fd != dirfd(open)) markCloseOnExec(fd);
    }
    closedir(open);
}

}  // namespace

namespace os {

ProcessStart StartProcess(const std::string& commandLine, const std::optional<std::string>& workingDirectory) {
    // The program is the file that Windows would start for this command line; what
    // follows it is split as its C runtime would split it.
    const ProgramPart part = FindProgram(commandLine, FileExists);
    std::vector<std::string> arguments = SplitWindowsArguments(commandLine.substr(part.length));
    arguments.insert(arguments.begin(), part.path);
    if (arguments.front().empty()) return Failure(std::strerror(ENOENT));
    arguments.front() = SystemPath(arguments.front());
    // Resolved before the game's folder is entered: the path is relative to ours.
    std::string program = ResolveProgram(arguments.front(), CurrentDirectory());

    struct stat programInfo {};
    if (stat(program.c_str(), &programInfo) != 0) return Failure(std::strerror(errno));

    std::string folder;
    if (workingDirectory) {
        folder = SystemPath(*workingDirectory);
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0) {
            return Failure("cannot enter the folder \"" + *workingDirectory + "\": " + std::strerror(errno));
        }
        if (!S_ISDIR(info.st_mode)) {
            return Failure("cannot enter the folder \"" + *workingDirectory + "\": " + std::strerror(ENOTDIR));
        }
    }

    if (EndsWithExe(program) && !IsNativeProgram(program)) {
        std::string wine = FindInPath("wine");
        if (wine.empty()) return Failure("it is a Windows program and wine is not installed");
        arguments.insert(arguments.begin(), wine);
        arguments[1] = program;
        program = wine;
    }

    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (workingDirectory) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Nothing of ours is inherited: no settings file, no X connection, no sound device.
    CloseOursInGame(actions);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The launcher's environment, with the registered fonts made the game's too.
    std::vector<std::string> environment = unixos::GameEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return Failure(std::strerror(error));
    return {true, "", {static_cast<std::uintptr_t>(pid)}};
}

void WaitForProcess(Process process) {
    if (process.handle == 0) return;
    const pid_t pid = static_cast<pid_t>(process.handle);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace os
