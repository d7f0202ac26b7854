// Win32 backend: os.h over the ANSI system functions, initialisation files through the
// private-profile functions, and the pictures from the program's RCDATA resources.
//
// Paths and texts here are bytes in the ANSI code page, as the system's "A" functions
// take and give them. Not implemented: anything beyond what os.h and backend.h ask.

#include <vector>

#include "../os.h"
#include "win32_backend.h"

// The start-up record carries the system's own size for it: 68 bytes in the 32-bit exe,
// larger in the 64-bit one.
static_assert(sizeof(void*) != 4 || sizeof(STARTUPINFOA) == 68, "the 32-bit start-up record is 68 bytes");

namespace os {

std::int16_t GetKeyState(int virtualKey) { return static_cast<std::int16_t>(::GetKeyState(virtualKey)); }

std::string ExecutablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A full buffer means the path was cut short.
        if (length < buffer.size()) return std::string(buffer.data(), length);
        if (buffer.size() >= 0x10000) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool MakeDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }

std::vector<std::string> ListDirectory(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(std::move(name));
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}

bool RegisterFont(const std::string& path) { return AddFontResourceA(path.c_str()) > 0; }

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

bool SlashSeparatesFolders() { return false; }

bool ColonsInNames() { return false; }

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

ProcessStart StartProcess(const std::string& commandLine, const std::optional<std::string>& workingDirectory) {
    // Zeroed but for its size: the new program's windows open as it chooses.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA may write into the command line.
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory ? workingDirectory->c_str() : nullptr, &startup, &process)) {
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
    char buffer[2048];
    DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                            sizeof buffer, path.c_str());
    return std::string(buffer, length);
}

bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str()) != FALSE;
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
