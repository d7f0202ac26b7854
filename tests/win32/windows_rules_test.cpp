// What Windows does that wine never shows, made to happen inside the Win32 backend under
// wine (tests/win32/run-contract.sh windows_rules_test): a game that must run as
// administrator (CreateProcessW refuses it with ERROR_ELEVATION_REQUIRED), zembra.ini held
// for a moment by another program (wine keeps Windows' sharing rules), the ticks' precision
// behind the game, and a move to a monitor of another DPI (WM_GETDPISCALEDSIZE, then
// WM_DPICHANGED, which wine never sends).
//
//   windows_rules_test.exe                     the tests
//   windows_rules_test.exe --hold FILE MS READY  (a child) holds FILE for MS, sharing neither
//                                              its deletion nor a rename over it, and makes
//                                              READY once it holds it
//   windows_rules_test.exe --game MARKER MS    (a child) waits MS, then writes MARKER

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/toolkit/toolkit.h"
#include "platform/win32/win32_backend.h"

// Rectangles compared and shown by the tests; RECT's own namespace, where they are looked for.
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
void PrintTo(const RECT& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ") to (" << r.right << ", " << r.bottom << ")";
}

namespace {

std::wstring self;

std::wstring TempFolder() {
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    std::wstring folder = std::wstring(base) + L"varnholt-rules-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Starts this program again with the arguments, for the tests' other process.
HANDLE StartSelf(const std::wstring& arguments) {
    std::wstring line = L"\"" + self + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadAll(const std::wstring& path) {
    bool missing = false;
    return backend::ReadWholeFile(win32::Narrow(path), missing).value_or("(unreadable)");
}

std::vector<std::wstring> Listing(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (entry.cFileName != std::wstring(L".") && entry.cFileName != std::wstring(L".."))
            names.push_back(entry.cFileName);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

// ---- a game that must run as administrator ----------------------------------------------

struct ShellCall {
    std::wstring file, parameters, directory;
    ULONG mask = 0;
    bool made = false;
};
ShellCall lastShellCall;
DWORD shellAnswer = ERROR_SUCCESS;  // what the stand-in for ShellExecuteExW answers
std::wstring gameMarker;

BOOL WINAPI RefusedAsNotElevated(LPCWSTR, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID,
                                 LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION) {
    SetLastError(740);  // ERROR_ELEVATION_REQUIRED
    return FALSE;
}

// What Windows does once the player says yes: the program runs, here a stand-in game that
// ends 300 ms later.
BOOL WINAPI StartedAfterAsking(SHELLEXECUTEINFOW* info) {
    lastShellCall = {info->lpFile ? info->lpFile : L"", info->lpParameters ? info->lpParameters : L"",
                     info->lpDirectory ? info->lpDirectory : L"", info->fMask, true};
    if (shellAnswer != ERROR_SUCCESS) {
        SetLastError(shellAnswer);
        return FALSE;
    }
    info->hProcess = StartSelf(L"--game \"" + gameMarker + L"\" 300");
    return info->hProcess != nullptr;
}

class ElevationRequired : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = TempFolder();
        GetCurrentDirectoryW(MAX_PATH, previous_);
        SetCurrentDirectoryW(folder_.c_str());
        CreateDirectoryW(L"Game Files", nullptr);
        CopyFileW(self.c_str(), L"Game Files\\the game.exe", FALSE);
        gameMarker = folder_ + L"\\game-ended.txt";
        DeleteFileW(gameMarker.c_str());
        win32::GameStartCalls() = {RefusedAsNotElevated, StartedAfterAsking};
        lastShellCall = {};
        shellAnswer = ERROR_SUCCESS;
    }
    void TearDown() override {
        win32::GameStartCalls() = {};
        SetCurrentDirectoryW(previous_);
    }
    std::wstring folder_;
    wchar_t previous_[MAX_PATH]{};
};

TEST_F(ElevationRequired, TheSameProgramArgumentsAndFolderGoThroughTheShellAndAreWaitedFor) {
    os::ProcessStart start = os::StartProcess("Game Files\\the game.exe -window NoStartup MFill", "Game Files");
    ASSERT_TRUE(start.started) << start.error;
    ASSERT_TRUE(lastShellCall.made);
    EXPECT_EQ(lastShellCall.file, folder_ + L"\\Game Files\\the game.exe");
    EXPECT_EQ(lastShellCall.parameters, L"-window NoStartup MFill");
    EXPECT_EQ(lastShellCall.directory, folder_ + L"\\Game Files");
    EXPECT_TRUE(lastShellCall.mask & SEE_MASK_NOCLOSEPROCESS) << "no process handle to wait on";
    EXPECT_FALSE(Exists(gameMarker)) << "the stand-in game ended before the wait";
    os::WaitForProcess(start.process);
    EXPECT_TRUE(Exists(gameMarker)) << "the wait returned before the game ended";
}

// "C:\Games\dunmark" with no extension names dunmark.exe, as Windows finds it; a program
// without arguments or folder gets none.
TEST_F(ElevationRequired, AProgramNamedWithoutItsExtensionIsFoundAsWindowsFindsIt) {
    os::ProcessStart start = os::StartProcess("\"Game Files\\the game\"", std::nullopt);
    ASSERT_TRUE(start.started) << start.error;
    EXPECT_EQ(lastShellCall.file, folder_ + L"\\Game Files\\the game.exe");
    EXPECT_EQ(lastShellCall.parameters, L"");
    EXPECT_EQ(lastShellCall.directory, L"");
    os::WaitForProcess(start.process);
}

TEST_F(ElevationRequired, ThePlayersNoIsTheSystemsReason) {
    shellAnswer = ERROR_CANCELLED;
    os::ProcessStart start = os::StartProcess("Game Files\\the game.exe", "Game Files");
    EXPECT_FALSE(start.started);
    EXPECT_EQ(start.error, win32::SystemErrorText(ERROR_CANCELLED));
    EXPECT_FALSE(start.error.empty());
}

// ---- zembra.ini held for a moment ---------------------------------------------------------

class HeldSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = TempFolder() + L"\\held";
        CreateDirectoryW(folder_.c_str(), nullptr);
        for (const std::wstring& name : Listing(folder_)) DeleteFileW((folder_ + L"\\" + name).c_str());
        ini_ = folder_ + L"\\zembra.ini";
        backend::ReplaceWholeFile(win32::Narrow(ini_), Old);
    }
    // Another program holds the file for ms as a scanner or a sync agent does, letting others
    // read and write it but not replace it; returns once it holds it.
    HANDLE HoldFor(int ms) {
        // outside the folder, whose listing the tests read
        const std::wstring ready = folder_ + L"-holding";
        DeleteFileW(ready.c_str());
        HANDLE holder = StartSelf(L"--hold \"" + ini_ + L"\" " + std::to_wstring(ms) + L" \"" + ready + L"\"");
        for (int waited = 0; holder && !Exists(ready) && waited < 5000; waited += 10) Sleep(10);
        return holder;
    }
    static constexpr const char* Old = "[GENERAL]\r\nsLocation=old.exe\r\n";
    std::wstring folder_, ini_;
};

TEST_F(HeldSettingsFile, ASaveWaitsOutAShortHoldAndLeavesNothingStray) {
    HANDLE holder = HoldFor(300);
    ASSERT_NE(holder, nullptr);
    EXPECT_NO_THROW(TIniFile(win32::Narrow(ini_)).WriteStrings({{"GENERAL", "sLocation", "new.exe"}}));
    WaitForSingleObject(holder, INFINITE);
    CloseHandle(holder);
    EXPECT_EQ(ReadAll(ini_), "[GENERAL]\r\nsLocation=new.exe\r\n");
    EXPECT_EQ(Listing(folder_), std::vector<std::wstring>{L"zembra.ini"});
}

TEST_F(HeldSettingsFile, AHoldOfSecondsIsRefusedAndTheFileStaysAsItWas) {
    HANDLE holder = HoldFor(3000);
    ASSERT_NE(holder, nullptr);
    std::string refusal;
    try {
        TIniFile(win32::Narrow(ini_)).WriteStrings({{"GENERAL", "sLocation", "new.exe"}});
    } catch (const Exception& error) {
        refusal = error.what();
    }
    WaitForSingleObject(holder, INFINITE);
    CloseHandle(holder);
    EXPECT_EQ(refusal, "Unable to write to " + win32::Narrow(ini_));
    EXPECT_EQ(ReadAll(ini_), Old);
    EXPECT_EQ(Listing(folder_), std::vector<std::wstring>{L"zembra.ini"});
}

// ---- the backend up, with a window ------------------------------------------------------

class Backend : public ::testing::Test {
protected:
    void SetUp() override {
        Application = &application_;
        application_.Title = "Varnholt Launcher";
        application_.Initialize();
        application_.StartRunning();
    }
    void TearDown() override {
        application_.Shutdown();
        Application = nullptr;
        backend::Shutdown();
    }
    TApplication application_;
};

using TickPrecision = Backend;

// Precise ticks only while a timer runs as fast as the countdown's, once the first frame
// is on screen: not for the music's half-second steps behind the game.
TEST_F(TickPrecision, FollowsTheFastestRunningTimer) {
    win32::State& state = win32::GetState();
    TTimer timer(nullptr, "tmrProgress", 50);
    timer.SetEnabled(true);
    EXPECT_FALSE(state.timerPeriodSet) << "before the first frame";
    state.firstFrameShown = true;
    win32::FollowTickPrecision();
    EXPECT_TRUE(state.timerPeriodSet) << "the countdown";
    timer.SetInterval(500);
    EXPECT_FALSE(state.timerPeriodSet) << "the music behind the game";
    timer.SetInterval(50);
    EXPECT_TRUE(state.timerPeriodSet) << "the countdown again";
    timer.SetEnabled(false);
    EXPECT_FALSE(state.timerPeriodSet) << "no timer";
}

class TestForm : public TForm {
public:
    TestForm() : TForm("frmTest", "Varnholt Loader", 640, 480) {
        picture = TPicture::FromResource("MAIN_BACKGROUND");
        Add<TImage>("imgBackground", 0, 0, 640, 480)->SetPicture(picture);
        row = Add<TLabel>("lblRow", 100, 200, 300, 24);
        row->OnClick = [this](TObject*) { ++clicks; };
    }
    std::shared_ptr<TPicture> picture;
    TLabel* row;
    int clicks = 0;
};

class DpiChange : public Backend {
protected:
    void SetUp() override {
        Backend::SetUp();
        form_ = application_.CreateForm<TestForm>();
        form_->Show();
        for (backend::NativeWindow* window : win32::GetState().windows.All()) {
            if (window->form == form_) window_ = window;
        }
        ASSERT_NE(window_, nullptr);
        UpdateWindow(window_->hwnd);
    }
    // Windows' two messages for a move to a monitor of that DPI, with the rectangle it
    // suggests from the size the window asked for; returns that rectangle.
    RECT MoveTo(UINT dpi, POINT at) {
        SIZE size{};
        EXPECT_TRUE(
            SendMessageW(window_->hwnd, 0x02E4 /* WM_GETDPISCALEDSIZE */, dpi, reinterpret_cast<LPARAM>(&size)));
        RECT suggested{at.x, at.y, at.x + size.cx, at.y + size.cy};
        SendMessageW(window_->hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        UpdateWindow(window_->hwnd);
        return suggested;
    }
    RECT WindowRect() const {
        RECT rect{};
        GetWindowRect(window_->hwnd, &rect);
        return rect;
    }
    // The background's pixels as the window draws them, with their size.
    std::pair<SIZE, std::string> BackgroundPixels() const {
        auto bitmap = static_cast<HBITMAP>(form_->picture->NativeCache.get());
        DIBSECTION section{};
        if (!bitmap || GetObjectW(bitmap, sizeof section, &section) != sizeof section) return {};
        const auto* bits = static_cast<const char*>(section.dsBm.bmBits);
        return {{section.dsBm.bmWidth, section.dsBm.bmHeight},
                std::string(bits, bits + static_cast<std::size_t>(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight)};
    }
    void ClickAt(int x, int y) {
        SendMessageW(window_->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(window_->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    TestForm* form_ = nullptr;
    backend::NativeWindow* window_ = nullptr;
};

TEST_F(DpiChange, TheWindowTakesTheSuggestedRectangleAndDrawsAtTheNewScale) {
    const double first = window_->scale.Factor();
    const std::pair<SIZE, std::string> firstPixels = BackgroundPixels();
    ASSERT_EQ(firstPixels.first.cx, window_->scale.ToDevice(640));

    // 150 %: 960 x 720, the row's click area from (150, 300) to (600, 336).
    const RECT suggested = MoveTo(144, {40, 30});
    EXPECT_EQ(suggested.right - suggested.left, 960);
    EXPECT_EQ(suggested.bottom - suggested.top, 720);
    EXPECT_EQ(WindowRect(), suggested);
    EXPECT_EQ(window_->scale.Factor(), 1.5);
    const std::pair<SIZE, std::string> scaled = BackgroundPixels();
    EXPECT_EQ(scaled.first.cx, 960);
    EXPECT_EQ(scaled.first.cy, 720);
    ClickAt(149, 310);
    EXPECT_EQ(form_->clicks, 0) << "left of the row as drawn at 150 %";
    ClickAt(150, 310);
    EXPECT_EQ(form_->clicks, 1) << "the row's first column as drawn at 150 %";

    // Back: the first pixels exactly, made afresh rather than from the 150 % copy.
    MoveTo(static_cast<UINT>(first * 96), {40, 30});
    EXPECT_EQ(window_->scale.Factor(), first);
    const std::pair<SIZE, std::string> again = BackgroundPixels();
    EXPECT_EQ(again.first.cx, firstPixels.first.cx);
    EXPECT_TRUE(again.second == firstPixels.second) << "the background is not as it first was";
}

}  // namespace

int main(int argc, char** argv) {
    wchar_t path[MAX_PATH * 4];
    self.assign(path, GetModuleFileNameW(nullptr, path, MAX_PATH * 4));
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count == 5 && std::wstring(args[1]) == L"--hold") {
        HANDLE held =
            CreateFileW(args[2], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (held == INVALID_HANDLE_VALUE) return 1;
        HANDLE ready = CreateFileW(args[4], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(ready);
        Sleep(static_cast<DWORD>(_wtoi(args[3])));
        CloseHandle(held);
        return 0;
    }
    if (count == 4 && std::wstring(args[1]) == L"--game") {
        Sleep(static_cast<DWORD>(_wtoi(args[3])));
        HANDLE marker = CreateFileW(args[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        return marker == INVALID_HANDLE_VALUE ? 1 : (CloseHandle(marker), 0);
    }
    LocalFree(args);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
