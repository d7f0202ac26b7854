// Win32 backend: os.h over the wide system functions, initialisation files through the
// wide private-profile functions, and the pictures from the program's RCDATA resources.
//
// Paths and texts come and go as UTF-8 and reach the system as UTF-16 (Widen, Narrow), so
// a name in any alphabet works whatever the ANSI code page. zembra.ini itself stays ANSI
// text: the wide profile functions read and write an ANSI file in the ANSI code page, as
// the "A" ones do. Not implemented: anything beyond what os.h and backend.h ask.

#include <vector>

#include "../os.h"
#include "win32_backend.h"

// The start-up record carries the system's own size for it: 68 bytes in the 32-bit exe,
// larger in the 64-bit one.
static_assert(sizeof(void*) != 4 || sizeof(STARTUPINFOW) == 68, "the 32-bit start-up record is 68 bytes");

namespace os {

std::int16_t GetKeyState(int virtualKey) { return static_cast<std::int16_t>(::GetKeyState(virtualKey)); }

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
    if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory ? folder.c_str() : nullptr, &startup, &process)) {
        return {false, win32::SystemErrorText(GetLastError()), {}};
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

namespace backend {

std::string ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& defaultValue) {
    // At most 2047 characters come back, as the settings expect.
    wchar_t buffer[2048];
    DWORD length = GetPrivateProfileStringW(win32::Widen(section).c_str(), win32::Widen(key).c_str(),
                                            win32::Widen(defaultValue).c_str(), buffer, sizeof buffer / sizeof buffer[0],
                                            win32::Widen(path).c_str());
    return win32::Narrow({buffer, length});
}

bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
    return WritePrivateProfileStringW(win32::Widen(section).c_str(), win32::Widen(key).c_str(),
                                      win32::Widen(value).c_str(), win32::Widen(path).c_str()) != FALSE;
}

// The system writes key by key; each key is its own change of the file.
bool WriteProfileStrings(const std::string& path, const std::vector<ProfileEntry>& entries) {
    for (const ProfileEntry& entry : entries) {
        if (!WriteProfileString(path, entry.section, entry.key, entry.value)) return false;
    }
    return true;
}

std::string DisplayPath(const std::string& path) { return path; }

std::vector<std::uint8_t> LoadResourceData(const std::string& name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw Exception("Resource not found: " + name);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, found));
}

}  // namespace backend
