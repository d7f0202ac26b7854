#pragma once
// The options screen: nine switches edited on a copy that OK or Enter commits.
// TfrmAdditional in the unit OptionsForm: the names the program and its tests know it by.
//
// It knows nothing of the screen that opens it: Open hands it the switches and the owner,
// and it answers through TOptionsOwner alone.

#include <memory>

#include "core/switches.h"
#include "platform/toolkit/toolkit.h"

// What the options screen tells the screen that opened it, in the order the player's
// actions make it happen.
class TOptionsOwner {
public:
    virtual ~TOptionsOwner() = default;
    // The options screen is about to appear (its show handler): the owner leaves the display.
    virtual void OptionsShowing() = 0;
    // OK or Enter: the edited switches become the committed ones.
    virtual void OptionsCommitted(const TParams& params) = 0;
    // OK, Cancel, Enter or Escape: the owner comes back, hiding the options screen.
    virtual void OptionsLeft() = 0;
    // The options screen has left the display (its hide handler).
    virtual void OptionsHidden() = 0;
    // Close, or the window system's close request: the program ends with what was committed.
    virtual void OptionsCloseProgram() = 0;
};

class TfrmAdditional : public TForm {
public:
    TfrmAdditional();
    ~TfrmAdditional() override;

    // Shows the screen with a fresh copy of params to edit; owner hears what the player does.
    void Open(TOptionsOwner& owner, const TParams& params);

    TImage* imgBackground;
    TImage* imgBtnOk;
    TImage* imgBtnCancel;
    TImage* imgBtnClose;
    TLabel* lblBtnOk;
    TLabel* lblBtnCancel;
    TLabel* lblBtnClose;
    TLabel* lblCaption;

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

    // The working copy of the switches while the screen is open.
    TParams EditParams{};

private:
    void AddRow(int row, const std::shared_ptr<TPicture>& checkOn, const std::shared_ptr<TPicture>& checkOff);
    void AddButton(TImage*& face, TLabel*& area, const char* role, int left, const char* resource);
    TControl* RowImage(int row, bool on) const;
    void ReturnToOwner();

    TOptionsOwner* FOwner = nullptr;
};

// The options screen while it exists, for the tests; the splash screen does not use it.
extern TfrmAdditional* frmAdditional;
