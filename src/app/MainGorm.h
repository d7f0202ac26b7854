#pragma once
// The splash screen: counts down, starts the game, stays behind it until it ends.
// MainGorm, TfrmMain, Label1, tmrProgress: the names the program and its tests know it by.

#include <memory>
#include <string>

#include "core/countdown.h"
#include "core/music.h"
#include "core/switches.h"
#include "app/OptionsForm.h"
#include "platform/toolkit/toolkit.h"

class TfrmMain : public TForm, private TOptionsOwner {
public:
    TfrmMain();
    ~TfrmMain() override;

    // The options screen that Space opens; set once, before the loop runs.
    void ConnectOptions(TfrmAdditional& options) { FOptions = &options; }

    TImage* imgBackground;
    TImage* imgProgress;
    TLabel* Label1;
    TMediaPlayer* MediaPlayer;
    TTimer* tmrProgress;

    // The live settings; what the options screen commits replaces Params.
    std::string Location;
    TParams Params{};

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void tmrProgressTimer(TObject* Sender);
    void ExecuteTerminate(TObject* Sender);
    void MediaPlayerNotify(TObject* Sender);
    void RegisterFonts();

    // Countdown state: Progress and Launched.
    const Countdown& CountdownState() const { return FCountdown; }
    // Music state: the list, the current track and its two flags.
    const BackgroundMusic& MusicState() const { return *FMusic; }

private:
    void Launch();

    // The options screen's answers.
    void OptionsShowing() override { Hide(); }
    void OptionsCommitted(const TParams& params) override { Params = params; }
    void OptionsLeft() override { Show(); }
    void OptionsHidden() override { tmrProgress->SetEnabled(true); }
    void OptionsCloseProgram() override { Close(); }

    TfrmAdditional* FOptions = nullptr;
    Countdown FCountdown;
    std::unique_ptr<MusicPlayer> FMusicPlayer;
    std::unique_ptr<BackgroundMusic> FMusic;
};

// The splash screen while it exists, for the tests; the options screen does not use it.
extern TfrmMain* frmMain;
