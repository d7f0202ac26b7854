#pragma once
// The splash screen: counts down, starts the game, stays behind it until it ends.

#include <string>

#include "../core/countdown.h"
#include "../core/switches.h"
#include "../platform/toolkit.h"

class TfrmMain : public TForm {
public:
    TfrmMain();
    ~TfrmMain() override;

    TImage* imgBackground;
    TImage* imgProgress;
    TLabel* Label1;
    TMediaPlayer* MediaPlayer;
    TTimer* tmrProgress;

    // The live settings; the options screen commits into Params.
    std::string Location;
    TParams Params{};

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void tmrProgressTimer(TObject* Sender);
    void ExecuteTerminate(TObject* Sender);
    void RegisterFonts();

    // Countdown state: Progress and Launched.
    const Countdown& CountdownState() const { return FCountdown; }

private:
    void Launch();
    Countdown FCountdown;
};

extern TfrmMain* frmMain;
