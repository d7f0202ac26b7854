// The splash screen (MainGorm.h says why the names are as they are).

#include "app/MainGorm.h"

#include <memory>
#include <optional>
#include <string>

#include "core/paths.h"
#include "core/settings.h"
#include "platform/Execute.h"
#include "platform/os.h"
#include "app/MusicPlayerAdapter.h"
#include "app/ScreenLayout.h"

// Runs the splash screen from one timer. FormCreate loads the settings, registers fonts and scans
// for music; from then on tmrProgressTimer advances FCountdown, opens the options screen when the
// countdown asks for it, or calls Launch. After the launch the same timer drives FMusic instead,
// until ExecuteTerminate stops it and closes the form. Location and Params are the live settings:
// read from IniFile, built into the command line, and written back by FormDestroy.
TfrmMain* frmMain = nullptr;

namespace {

// Created with the main screen and kept until the process ends.
std::unique_ptr<TIniFile> IniFile;

}  // namespace

// The strip is full when the countdown is.
static_assert(layout::ProgressStrip.Width == Countdown::Full);

TfrmMain::TfrmMain() : TForm("frmMain", "Varnholt Loader", layout::ScreenWidth, layout::ScreenHeight) {
    frmMain = this;
    imgBackground = Add<TImage>("imgBackground", 0, 0, layout::ScreenWidth, layout::ScreenHeight);
    imgBackground->SetPicture(TPicture::FromResource("MAIN_BACKGROUND"));
    const TRect& strip = layout::ProgressStrip;
    // Starts with no width; tmrProgressTimer widens it as the countdown advances.
    imgProgress = Add<TImage>("imgProgress", strip.Left, strip.Top, 0, strip.Height);
    imgProgress->SetPicture(TPicture::FromResource("PROGRESS"));
    const TRect& version = layout::Version;
    Label1 = Add<TLabel>("Label1", version.Left, version.Top, version.Width, version.Height);
    Label1->Caption = "V E R S I O N   1 . 0";
    Label1->Font = TFont{"MS Sans Serif", 11, clWindow, true};
    MediaPlayer = Add<TMediaPlayer>("MediaPlayer");
    MediaPlayer->OnNotify = [this](TObject* sender) { MediaPlayerNotify(sender); };
    // The adapter and the music each keep to the object built just before them, so this order
    // matters: player, adapter, music.
    FMusicPlayer = std::make_unique<TMusicPlayerAdapter>(*MediaPlayer);
    FMusic = std::make_unique<BackgroundMusic>(*FMusicPlayer, SteadyClockMs);
    tmrProgress = Add<TTimer>("tmrProgress", Countdown::TickMs);
    tmrProgress->OnTimer = [this](TObject* sender) { tmrProgressTimer(sender); };
    tmrProgress->SetEnabled(true);

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
    OnKeyUp = [this](TObject* sender, std::uint16_t& key, TShiftState shift) { FormKeyUp(sender, key, shift); };
}

TfrmMain::~TfrmMain() {
    // The pointer is cleared only if it still names this form, so destroying an older form cannot
    // wipe out a newer one's entry.
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::FormCreate(TObject*) {
    // Opened before LoadSettings reads it, and kept open because FormDestroy saves through the
    // same object.
    IniFile = std::make_unique<TIniFile>(SettingsFilePath(os::ExecutablePath(), os::SystemPathSyntax()));
    Settings settings = LoadSettings(*IniFile);
    Location = settings.Location;
    Params = settings.Params;
    RegisterFonts();
    os::MakeDirectory(BackgroundMusic::Folder);
    FMusic->ScanMusic(os::ListDirectory);
}

void TfrmMain::RegisterFonts() {
    // Failures are of no consequence: a missing font falls back to a substitute.
    os::MakeDirectory("Fonts");
    // The listing gives bare file names, so the folder is put back in front of each.
    for (const std::string& name : os::ListDirectory("Fonts\\*.ttf")) os::RegisterFont("Fonts\\" + name);
}

void TfrmMain::FormShow(TObject*) {
    // FOptions is null until ConnectOptions. On the way back from the options screen, this Hide
    // leads to OptionsHidden, which restarts the timer.
    if (FOptions) FOptions->Hide();
}

void TfrmMain::FormDestroy(TObject*) {
    // Without FormCreate there is no file and nothing is saved. Params holds the last committed
    // switches, so cancelled edits never get here.
    if (IniFile) SaveSettings(*IniFile, Settings{Location, Params});
}

void TfrmMain::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == vkEscape) {
        Close();
    } else if (Key == vkReturn) {
        // Skip changes the countdown's state and no more; Launch is called from the timer's
        // handler.
        FCountdown.Skip();
    }
}

void TfrmMain::tmrProgressTimer(TObject*) {
    // Checked first, so that Tick is not called again after the launch and Space no longer opens
    // the options.
    if (FCountdown.Launched()) {
        // The player's errors go on to the standard error box.
        FMusic->MusicStep(os::GetKeyState(vkScroll));
        return;
    }
    // The 0x8000 bit says the key is down now; the low bit is its toggle state. So 0x8001 counts
    // as held and 0x0001 does not.
    bool spaceHeld = (os::GetKeyState(vkSpace) & 0x8000) != 0;
    Countdown::TickResult result = FCountdown.Tick(spaceHeld);
    if (result == Countdown::TickResult::OpenOptions) {
        // Needs ConnectOptions to have been called. The timer then stays off until OptionsHidden,
        // so no ticks are counted while the switches are edited.
        FOptions->Open(*this, Params);
        tmrProgress->SetEnabled(false);
        return;
    }
    // Progress is already in pixels, since the strip's full width equals Countdown::Full.
    imgProgress->SetWidth(FCountdown.Progress());
    if (result == Countdown::TickResult::Launch) Launch();
}

void TfrmMain::Launch() {
    tmrProgress->SetInterval(Countdown::MusicStepMs);
    // The worker frees itself once ExecuteTerminate has run.
    std::string commandLine = BuildCommandLine(Location, Params, os::FileExists);
    // Worked out before the call below, which moves commandLine away.
    std::optional<std::string> folder = GameWorkingDirectory(commandLine, os::FileExists, os::SystemPathSyntax());
    new TExecute(std::move(commandLine), std::move(folder), [this](TObject* sender) { ExecuteTerminate(sender); });
}

void TfrmMain::MediaPlayerNotify(TObject*) {
    // Any value other than nvSuccessful is passed on as false.
    FMusic->MediaPlayerNotify(MediaPlayer->NotifyValue() == TMPNotifyValue::nvSuccessful);
}

void TfrmMain::ExecuteTerminate(TObject* Sender) {
    // Stopped before the error box, so that no music step runs while it is open. The cast below
    // relies on Sender being the TExecute made in Launch.
    tmrProgress->SetEnabled(false);
    const std::string& startError = static_cast<TExecute*>(Sender)->StartError();
    if (!startError.empty()) {
        Application->ShowException(Exception("Unable to start the game \"" + Location + "\": " + startError));
    }
    Close();
}
