// The options screen (OptionsForm.h says why the names are as they are).

#include "app/OptionsForm.h"

#include <array>
#include <string>

#include "app/ScreenLayout.h"

// Builds the options screen from pictures and labels, and turns mouse and key events into edits of
// EditParams and calls on FOwner. Open must come before the form is shown, because the show
// handler already calls the owner. From then on the rows change only the copy, and
// OptionsCommitted hands it over. Leaving goes through the owner too: ReturnToOwner calls
// OptionsLeft, and the hide handler reports back with OptionsHidden.
TfrmAdditional* frmAdditional = nullptr;

namespace {

// The row captions, by row; row 8 keeps its trailing space.
constexpr std::array RowCaptions{
    "Убрать заставку",
    "Выключить музыку",
    "Выключить ландшафтные звуки",
    "Выключить все звуки",
    "Заменить курсор на стандартный",
    "Автосохранение игры каждые 5 минут",
    "Убрать черные пятна (для некоторых видеокарт)",
    "Воспроизводить звук синхронно ",
    "NoSC",
};
// The array takes its size from the list above, so a switch added without a caption stops the
// build instead of making AddRow read past the end.
static_assert(RowCaptions.size() == layout::RowCount, "one caption for each switch");

const TFont RowFont{"a_AlgeriusCapsNr", 19, clWhite, true};
const TFont HeadingFont{"a_AlgeriusCapsNr", 27, clBlack, true};

// RowName("imgBtn", 3, "On") gives "imgBtn3On". AddRow creates the components under these names
// and RowImage finds them again by the same names, so both must build them alike.
std::string RowName(const char* prefix, int row, const char* suffix = "") {
    return prefix + std::to_string(row) + suffix;
}

}  // namespace

// Creation order is stacking order, later on top. Only the parts of one row, and a button's
// face and click area, overlap; each click area lies on top of what it covers.
TfrmAdditional::TfrmAdditional()
    : TForm("frmAdditional", "Varnholt Loader - Options", layout::ScreenWidth, layout::ScreenHeight) {
    frmAdditional = this;
    imgBackground = Add<TImage>("imgBackground", 0, 0, layout::ScreenWidth, layout::ScreenHeight);
    imgBackground->SetPicture(TPicture::FromResource("OPTIONS_BACKGROUND"));
    // Loaded once and shared by all the rows.
    const auto checkOn = TPicture::FromResource("CHECK_ON");
    const auto checkOff = TPicture::FromResource("CHECK_OFF");
    for (int row = 1; row <= layout::RowCount; ++row) AddRow(row, checkOn, checkOff);
    AddButton(imgBtnOk, lblBtnOk, "Ok", layout::OkLeft, "BTN_OK");
    AddButton(imgBtnCancel, lblBtnCancel, "Cancel", layout::CancelLeft, "BTN_CANCEL");
    AddButton(imgBtnClose, lblBtnClose, "Close", layout::CloseLeft, "BTN_CLOSE");
    const TRect& heading = layout::Heading;
    lblCaption = Add<TLabel>("lblCaption", heading.Left, heading.Top, heading.Width, heading.Height);
    lblCaption->Caption = "Дополнительные Опции";
    lblCaption->Font = HeadingFont;
    lblCaption->Alignment = TAlignment::taCenter;
    lblCaption->VerticallyCentred = true;

    lblBtnOk->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lblBtnOkMouseDown(s, b, sh, x, y);
    };
    // OK splits its work: the click commits the switches, while the mouse-up handler restores the
    // face and leaves. Cancel and Close have no click handler.
    lblBtnOk->OnClick = [this](TObject* s) { lblBtnOkClick(s); };
    lblBtnOk->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lblBtnOkMouseUp(s, b, sh, x, y);
    };
    lblBtnCancel->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lblBtnCancelMouseDown(s, b, sh, x, y);
    };
    lblBtnCancel->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lblBtnCancelMouseUp(s, b, sh, x, y);
    };
    lblBtnClose->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lblBtnCloseMouseDown(s, b, sh, x, y);
    };
    lblBtnClose->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lblBtnCloseMouseUp(s, b, sh, x, y);
    };

    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnHide = [this](TObject* sender) { FormHide(sender); };
    OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    OnKeyUp = [this](TObject* sender, std::uint16_t& key, TShiftState shift) { FormKeyUp(sender, key, shift); };
    // The window system's close request here ends the program as the Close button does.
    OnClose = [this](TObject*) {
        // FOwner is null until the first Open; a close request before that is ignored here.
        if (FOwner) FOwner->OptionsCloseProgram();
    };
}

TfrmAdditional::~TfrmAdditional() {
    // Cleared only if it still points here, so a form created later keeps its registration.
    if (frmAdditional == this) frmAdditional = nullptr;
}

// A row's Off box over its On box, then its caption, then its click area over the whole row.
void TfrmAdditional::AddRow(int row, const std::shared_ptr<TPicture>& checkOn,
                            const std::shared_ptr<TPicture>& checkOff) {
    // Row 3 starts at 96 + 32 * 2 = 160; with boxes 25 high, 7 pixels stay free between rows.
    const int top = layout::RowTop(row);
    const int box = layout::CheckSize;
    Add<TImage>(RowName("imgBtn", row, "On"), layout::OnBoxLeft, top, box, box)->SetPicture(checkOn);
    Add<TImage>(RowName("imgBtn", row, "Off"), layout::OffBoxLeft, top, box, box)->SetPicture(checkOff);

    TLabel* caption = Add<TLabel>(RowName("Label", row), layout::CaptionLeft, top, layout::CaptionWidth, box);
    caption->Caption = RowCaptions[row - 1];
    caption->Font = RowFont;
    caption->VerticallyCentred = true;

    // This label has no text and only catches the mouse. It spans x from 96 to 545, past the
    // caption's end at 543.
    TLabel* area = Add<TLabel>(RowName("lblBtn", row), layout::OffBoxLeft, top, layout::RowAreaWidth, box);
    // The row is captured by value because the handler runs long after this call has returned.
    area->OnMouseDown = [this, row](TObject*, TMouseButton, TShiftState, int, int) { lblBtnMouseDown(row); };
    area->OnMouseUp = [this, row](TObject*, TMouseButton, TShiftState, int, int) { lblBtnMouseUp(row); };
}

// "imgBtn" + role, the face, then "lblBtn" + role, its click area.
void TfrmAdditional::AddButton(TImage*& face, TLabel*& area, const char* role, int left, const char* resource) {
    // Both parameters are references to the form's pointer members, so these assignments fill in
    // imgBtnOk, lblBtnOk and the like.
    face = Add<TImage>(std::string("imgBtn") + role, left, layout::ButtonTop, layout::ButtonWidth,
                       layout::ButtonFaceHeight);
    face->SetPicture(TPicture::FromResource(resource));
    area = Add<TLabel>(std::string("lblBtn") + role, left, layout::ButtonTop, layout::ButtonWidth,
                       layout::ButtonAreaHeight);
}

void TfrmAdditional::Open(TOptionsOwner& owner, const TParams& params) {
    // The owner and the copy are set before Show because FormShow uses both.
    FOwner = &owner;
    EditParams = params;
    Show();
}

TControl* TfrmAdditional::RowImage(int row, bool on) const {
    // The cast is unchecked: it relies on AddRow having made an image under this name, which holds
    // for rows 1 to RowCount.
    return static_cast<TControl*>(FindComponent(RowName("imgBtn", row, on ? "On" : "Off")));
}

void TfrmAdditional::UpdateCheckImages() {
    for (int row = 1; row <= layout::RowCount; ++row) {
        // Any nonzero value counts as on, and exactly one of the row's two boxes is left visible.
        bool on = EditParams[row - 1] != 0;
        RowImage(row, true)->SetVisible(on);
        RowImage(row, false)->SetVisible(!on);
    }
}

void TfrmAdditional::FormShow(TObject*) {
    UpdateCheckImages();
    FOwner->OptionsShowing();
}

// The splash screen restarts its timer on this call.
void TfrmAdditional::FormHide(TObject*) { FOwner->OptionsHidden(); }

void TfrmAdditional::ReturnToOwner() { FOwner->OptionsLeft(); }

void TfrmAdditional::lblBtnMouseDown(int row) {
    // Both boxes go, whichever was visible; UpdateCheckImages brings the right one back on
    // release.
    RowImage(row, false)->Hide();
    RowImage(row, true)->Hide();
}

void TfrmAdditional::lblBtnMouseUp(int row) {
    // Any nonzero value becomes 0, and 0 becomes 1. The owner's switches stay as they are until a
    // commit.
    EditParams[row - 1] = EditParams[row - 1] != 0 ? 0 : 1;
    UpdateCheckImages();
}

void TfrmAdditional::lblBtnOkMouseDown(TObject*, TMouseButton, TShiftState, int, int) { imgBtnOk->Hide(); }

void TfrmAdditional::lblBtnOkClick(TObject*) { FOwner->OptionsCommitted(EditParams); }

void TfrmAdditional::lblBtnOkMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    // The face is restored before leaving, so the button is not still pressed at the next opening.
    imgBtnOk->Show();
    ReturnToOwner();
}

void TfrmAdditional::lblBtnCancelMouseDown(TObject*, TMouseButton, TShiftState, int, int) { imgBtnCancel->Hide(); }

// Nothing is committed, and the next Open overwrites the abandoned edits.
void TfrmAdditional::lblBtnCancelMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    imgBtnCancel->Show();
    ReturnToOwner();
}

void TfrmAdditional::lblBtnCloseMouseDown(TObject*, TMouseButton, TShiftState, int, int) { imgBtnClose->Hide(); }

void TfrmAdditional::lblBtnCloseMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    imgBtnClose->Show();
    // Ends the program without OptionsCommitted, so edits not yet confirmed are dropped.
    FOwner->OptionsCloseProgram();
}

void TfrmAdditional::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    // The key press only changes the look, so repeated key-down events do no more than hide the
    // face again; the action waits for the release.
    if (Key == vkEscape) imgBtnCancel->Hide();
    if (Key == vkReturn) imgBtnOk->Hide();
}

void TfrmAdditional::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == vkEscape) {
        imgBtnCancel->Show();
        ReturnToOwner();
    } else if (Key == vkReturn) {
        imgBtnOk->Show();
        // Commits before leaving, so the owner already holds the new switches when it comes back.
        FOwner->OptionsCommitted(EditParams);
        ReturnToOwner();
    }
}
