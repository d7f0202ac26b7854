// Win32 backend: os.h over the wide system functions, the settings file read and replaced
// whole, and the pictures from the program's RCDATA resources.
//
// backend.h: LoadResourceData, ReadWholeFile, FileWritable, ReplaceWholeFile, PlaceRefuses,
//   UserCopyPath, MakeFoldersFor, AnsiToUtf8, DisplayPath
// os.h: GetKeyState, WatchKeyState, ExecutablePath, MakeDirectory, ListDirectory,
//   RegisterFont, SlashSeparatesFolders, ColonsInNames, FileExists, StartProcess,
//   WaitForProcess
//
// Paths and texts come and go as UTF-8 and reach the system as UTF-16 (Widen, Narrow), so
// a name in any alphabet works whatever the ANSI code page. zembra.ini is read and written
// whole, by the profile functions' rules in core/profile_text (the system's own functions
// read every value through the ANSI code page and lose a UTF-8 file's first section), and
// replaced in one step; where its folder refuses the launcher, kept where Windows keeps a
// refused 32-bit program's (VirtualStore). A game that must run as administrator starts
// through the shell. Not implemented: anything beyond what os.h and backend.h ask.
// Depends on kernel32 (files, folders, processes, resources, code pages), gdi32
// (AddFontResourceW) and, loaded only for a game that must run as administrator, shell32
// (ShellExecuteExW).

#include <string>
#include <vector>

#include "core/paths.h"
#include "core/windows_command_line.h"
#include "platform/os.h"
#include "platform/win32/win32_backend.h"

// The start-up record carries the system's own size for it: 68 bytes in the 32-bit exe,
// larger in the 64-bit one.
static_assert(sizeof(void*) != 4 || sizeof(STARTUPINFOW) == 68, "the 32-bit start-up record is 68 bytes");

namespace {

// ERROR_ELEVATION_REQUIRED, which mingw-w64's headers lack.
constexpr DWORD ElevationRequired = 740;

// A path as the system resolves it from the launcher's working directory, as
// CreateProcessW resolves the program and its folder; ShellExecuteExW is given them whole.
std::wstring FullPath(const std::string& path) {
    const std::wstring wide = win32::Widen(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return wide;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return wide;
    full.resize(written);
    return full;
}

// The same program, arguments and folder through ShellExecuteExW: the file the command line
// starts (".exe" added as Windows adds it), the rest as its parameters.
os::ProcessStart StartElevated(const std::string& commandLine, const std::optional<std::string>& workingDirectory) {
    win32::StartCalls& calls = win32::GameStartCalls();
    if (!calls.shellExecuteEx) {
        HMODULE shell = LoadLibraryW(L"shell32.dll");
        FARPROC found = shell ? GetProcAddress(shell, "ShellExecuteExW") : nullptr;
        if (!found) return {false, win32::SystemErrorText(GetLastError()), {}};
        calls.shellExecuteEx = reinterpret_cast<decltype(calls.shellExecuteEx)>(reinterpret_cast<void*>(found));
    }
    const ProgramPart program = FindProgram(commandLine, os::FileExists);
    std::string file = program.path;
    if (!os::FileExists(file) && os::FileExists(file + ".exe")) file += ".exe";
    std::size_t rest = program.length;
    while (rest < commandLine.size() && IsCommandLineBlank(commandLine[rest])) ++rest;
    const std::wstring path = FullPath(file);
    const std::wstring parameters = win32::Widen(commandLine.substr(rest));
    const std::wstring folder = workingDirectory ? FullPath(*workingDirectory) : std::wstring();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // A handle to wait on; the system's reason comes back to the launcher's own box.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = path.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = workingDirectory ? folder.c_str() : nullptr;
    info.nShow = SW_SHOWNORMAL;
    if (!calls.shellExecuteEx(&info)) return {false, win32::SystemErrorText(GetLastError()), {}};
    // No process to wait on (the shell handed the file to a program already running): the
    // game counts as ended.
    return {true, "", {reinterpret_cast<std::uintptr_t>(info.hProcess)}};
}

}  // namespace

namespace win32 {

StartCalls& GameStartCalls() {
    static StartCalls calls;
    return calls;
}

}  // namespace win32

namespace os {

std::int16_t GetKeyState(int virtualKey) { return static_cast<std::int16_t>(::GetKeyState(virtualKey)); }

// Windows keeps each thread's key state itself.
void WatchKeyState(FocusTest) {}

std::string ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A full buffer means the path was cut short.
        if (length < buffer.size() || buffer.size() >= 0x10000) return win32::Narrow({buffer.data(), length});
        buffer.resize(buffer.size() * 2);
    }
}

bool MakeDirectory(const std::string& path) { return CreateDirectoryW(win32::Widen(path).c_str(), nullptr) != FALSE; }

std::vector<std::string> ListDirectory(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(win32::Widen(pattern).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = win32::Narrow(entry.cFileName);
        if (name != "." && name != "..") names.push_back(std::move(name));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

bool RegisterFont(const std::string& path) { return AddFontResourceW(win32::Widen(path).c_str()) > 0; }

// Windows takes "/" in a path as it takes "\".
bool SlashSeparatesFolders() { return true; }

bool ColonsInNames() { return false; }

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesW(win32::Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

ProcessStart StartProcess(const std::string& commandLine, const std::optional<std::string>& workingDirectory) {
    // Zeroed but for its size: the new program's windows open as it chooses.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line. A game that reads its command line
    // as ANSI text gets it from the system in the ANSI code page.
    std::wstring writable = win32::Widen(commandLine);
    std::wstring folder = workingDirectory ? win32::Widen(*workingDirectory) : std::wstring();
    if (!win32::GameStartCalls().createProcess(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                               workingDirectory ? folder.c_str() : nullptr, &startup, &process)) {
        const DWORD error = GetLastError();
        // A game that must run as administrator (its manifest, or "Run this program as an
        // administrator" in its Compatibility tab): started as Explorer starts it, so
        // Windows asks the player.
        if (error == ElevationRequired) return StartElevated(commandLine, workingDirectory);
        return {false, win32::SystemErrorText(error), {}};
    }
    // Only the process is waited for; its first thread's handle is not needed.
    CloseHandle(process.hThread);
    return {true, "", {reinterpret_cast<std::uintptr_t>(process.hProcess)}};
}

void WaitForProcess(Process process) {
    if (process.handle == 0) return;
    auto handle = reinterpret_cast<HANDLE>(process.handle);
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
}

}  // namespace os

namespace {

// The file holds bytes and nothing after them, flushed to the disk.
bool WriteFileBytes(const std::wstring& path, DWORD disposition, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD wrote = 0;
    bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
                                wrote == bytes.size());
    ok = ok && SetEndOfFile(file) && FlushFileBuffers(file);
    return CloseHandle(file) && ok;
}

// What the player set on the file that a save replaces: its Hidden and System attributes
// and its creation time go onto the new file before it takes the old one's place. Windows'
// ReplaceFileW keeps them (and the security descriptor) itself; wine's keeps none, and a
// plain move gives the moved file's. Archive is set, as any write sets it. A file system
// that takes neither still gets the settings: they matter more than the marks.
void CarryOver(const std::wstring& from, DWORD attributes, const wchar_t* to) {
    HANDLE old = CreateFileW(from.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME created{};
    const bool known = old != INVALID_HANDLE_VALUE && GetFileTime(old, &created, nullptr, nullptr);
    if (old != INVALID_HANDLE_VALUE) CloseHandle(old);
    if (known) {
        HANDLE replacement = CreateFileW(to, FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (replacement != INVALID_HANDLE_VALUE) {
            SetFileTime(replacement, &created, nullptr, nullptr);
            CloseHandle(replacement);
        }
    }
    SetFileAttributesW(to, (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) | FILE_ATTRIBUTE_ARCHIVE);
}

// A virus scanner, a sync agent or a backup holds a file it has just seen for a moment: what
// it refuses then is tried again, every HeldRetryMs for about a second.
constexpr DWORD HeldRetryMs = 100;
constexpr int HeldRetries = 10;

bool HeldForAMoment(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Opens an existing file with access, sharing it all. One held for a moment without
// sharing is tried again; when it still fails, GetLastError says why.
HANDLE OpenExisting(const std::wstring& path, DWORD access) {
    for (int attempt = 0;; ++attempt) {
        HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION || attempt == HeldRetries)
            return file;
        Sleep(HeldRetryMs);
    }
}

bool HeldAgainstReplacing(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// The replacement takes the file's place in one step: ReplaceFileW, which keeps the old
// file's security descriptor; where the file system cannot, a plain move. Each leaves both
// files whole when it fails.
bool PutInPlace(const wchar_t* replacement, const std::wstring& target) {
    for (int attempt = 0;; ++attempt) {
        // Held without delete sharing: waited out before a replace is tried, which would fail
        // (and wine's would leave a file of its own beside it).
        if (!HeldAgainstReplacing(target)) {
            if (ReplaceFileW(target.c_str(), replacement, nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr))
                return true;
            const DWORD error = GetLastError();
            if (MoveFileExW(replacement, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return true;
            if (!HeldForAMoment(error) && !HeldForAMoment(GetLastError())) return false;
        }
        if (attempt == HeldRetries) return false;
        Sleep(HeldRetryMs);
    }
}

}  // namespace

namespace backend {

// A file held for a moment without sharing is tried again (OpenExisting): read as no
// file, the player's settings would be taken for the defaults, and saved so at exit.
std::optional<std::string> ReadWholeFile(const std::string& path, bool& missing) {
    missing = false;
    HANDLE file = OpenExisting(win32::Widen(path), GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return bytes;
}

// Opened for writing as the system's profile functions open it: a read-only file, one the
// player may not write, or one another program holds without sharing is refused.
// A file held for a moment without sharing is tried again (OpenExisting).
bool FileWritable(const std::string& path) {
    HANDLE file = OpenExisting(win32::Widen(path), GENERIC_WRITE);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return true;
    }
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool ReplaceWholeFile(const std::string& path, const std::string& bytes) {
    const std::wstring target = win32::Widen(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (!FileWritable(path)) return false;
    // A new file beside the old one, then put in its place. A folder that refuses new files
    // may still hold a file the player may write: that one is rewritten in place.
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash + 1);
    wchar_t temporary[MAX_PATH + 1];
    if (folder.size() < MAX_PATH - 14 && GetTempFileNameW(folder.c_str(), L"zem", 0, temporary) != 0) {
        if (WriteFileBytes(temporary, CREATE_ALWAYS, bytes)) {
            if (attributes == INVALID_FILE_ATTRIBUTES) {
                if (MoveFileExW(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                    return true;
            } else {
                CarryOver(target, attributes, temporary);
                if (PutInPlace(temporary, target)) return true;
                // A replace that stopped halfway left the settings in the new file alone.
                if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
            }
        }
        DeleteFileW(temporary);
        return false;
    }
    return attributes != INVALID_FILE_ATTRIBUTES && WriteFileBytes(target, OPEN_EXISTING, bytes);
}

bool PlaceRefuses(const std::string& path) {
    const std::wstring target = win32::Widen(path);
    auto refusal = [](DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT; };
    // Whether the folder takes a new file: one made, and gone again as it is closed. (Wine's
    // GetTempFileNameW answers with a name even where it could make no file.)
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring probe = (slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1)) +
                               L"zembra-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE made = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (made != INVALID_HANDLE_VALUE) {
        CloseHandle(made);
        return false;
    }
    if (!refusal(GetLastError())) return false;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND;
    }
    // The player's own mark: the file stays refused.
    if (attributes & FILE_ATTRIBUTE_READONLY) return false;
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return refusal(GetLastError());
}

// Where Windows itself keeps the file for a 32-bit program it virtualizes, so that both
// builds keep their settings in the same file. A path on a drive only: Windows virtualizes
// nothing on a network share.
std::optional<std::string> UserCopyPath(const std::string& path) {
    if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return std::nullopt;
    wchar_t local[MAX_PATH + 1];
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    return win32::Narrow({local, length}) + "\\VirtualStore" + path.substr(2);
}

bool MakeFoldersFor(const std::string& path) {
    const std::wstring file = win32::Widen(path);
    // From the first folder after the drive's root ("C:\\") on.
    for (std::size_t slash = file.find_first_of(L"\\/", 3); slash != std::wstring::npos;
         slash = file.find_first_of(L"\\/", slash + 1)) {
        const std::wstring folder = file.substr(0, slash);
        if (CreateDirectoryW(folder.c_str(), nullptr)) continue;
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    }
    return true;
}

std::string AnsiToUtf8(std::string_view bytes) { return win32::Narrow(win32::WidenFrom(CP_ACP, bytes)); }

std::string DisplayPath(const std::string& path) { return path; }

// In the exe's image, mapped for the life of the process.
ResourceBytes LoadResourceData(const std::string& name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw Exception("Resource not found: " + name);
    return {static_cast<const std::uint8_t*>(data), SizeofResource(module, found)};
}

}  // namespace backend
