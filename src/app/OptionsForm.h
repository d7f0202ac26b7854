#pragma once
// The options screen: nine switches edited on a copy that OK or Enter commits.
// TfrmAdditional in the unit OptionsForm: the names the program and its tests know it by.

#include "core/switches.h"
#include "platform/toolkit.h"

class TfrmAdditional : public TForm {
public:
    TfrmAdditional();
    ~TfrmAdditional() override;

    TImage* imgBackground;
    TImage* imgBtnOk;
    TImage* imgBtnCancel;
    TImage* imgBtnClose;
    TLabel* lblBtnOk;
    TLabel* lblBtnCancel;
    TLabel* lblBtnClose;
    TLabel* lblCaption;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void UpdateCheckImages();

    // Rows 1 to 9: a press shows the pressed look, a release flips the row.
    void lblBtnMouseDown(int row);
    void lblBtnMouseUp(int row);
    void lblBtnOkMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void lblBtnOkClick(TObject* Sender);
    void lblBtnOkMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void lblBtnCancelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void lblBtnCancelMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void lblBtnCloseMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void lblBtnCloseMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    void CommitEditParams();
};

// The working copy of the switches while the options screen is open.
extern TParams EditParams;

extern TfrmAdditional* frmAdditional;
