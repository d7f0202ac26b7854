// The options screen (OptionsForm.h says why the names are as they are).

#include "OptionsForm.h"

#include <array>
#include <string>

#include "MainGorm.h"

TfrmAdditional* frmAdditional = nullptr;
TParams EditParams{};

namespace {

constexpr int RowCount = ParamCount;

int RowTop(int row) { return 96 + 32 * (row - 1); }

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
static_assert(RowCaptions.size() == RowCount, "one caption for each switch");

// Creation order is stacking order, and where these overlap the order decides which
// one lies on top: the "off" check boxes and the click areas of the rows before the last,
// which is made after the heading.
constexpr int LastRow = RowCount;
constexpr std::array OffBoxOrder{1, 2, 3, 4, 8, 5, 6, 7};
constexpr std::array ClickAreaOrder{1, 5, 6, 7, 4, 3, 8, 2};
static_assert(OffBoxOrder.size() == LastRow - 1 && ClickAreaOrder.size() == LastRow - 1,
              "every row before the last in each stacking order");

const TFont RowFont{"a_AlgeriusCapsNr", 19, clWhite, true};
const TFont HeadingFont{"a_AlgeriusCapsNr", 27, clBlack, true};

std::string RowName(const char* prefix, int row, const char* suffix = "") {
    return prefix + std::to_string(row) + suffix;
}

}  // namespace

TfrmAdditional::TfrmAdditional() : TForm("frmAdditional", "Varnholt Loader - Options", 640, 480) {
    frmAdditional = this;
    auto checkOn = TPicture::FromResource("CHECK_ON");
    auto checkOff = TPicture::FromResource("CHECK_OFF");
    auto addImage = [this](const std::string& name, int left, int top, int width, int height,
                           std::shared_ptr<TPicture> picture) {
        TImage* image = Add<TImage>(name, left, top, width, height);
        image->SetPicture(std::move(picture));
        return image;
    };
    auto addRowCaption = [this](int row) {
        TLabel* label = Add<TLabel>(RowName("Label", row), 128, RowTop(row), 415, 25);
        label->Caption = RowCaptions[row - 1];
        label->Font = RowFont;
        label->VerticallyCentred = true;
    };
    auto addRowArea = [this](int row) {
        TLabel* area = Add<TLabel>(RowName("lblBtn", row), 96, RowTop(row), 449, 25);
        area->OnMouseDown = [this, row](TObject*, TMouseButton, TShiftState, int, int) { lblBtnMouseDown(row); };
        area->OnMouseUp = [this, row](TObject*, TMouseButton, TShiftState, int, int) { lblBtnMouseUp(row); };
    };

    // Creation order is stacking order: later components lie on top.
    imgBackground = addImage("imgBackground", 0, 0, 640, 480, TPicture::FromResource("OPTIONS_BACKGROUND"));
    for (int row = 1; row <= RowCount; ++row) addImage(RowName("imgBtn", row, "On"), 97, RowTop(row), 25, 25, checkOn);
    imgBtnOk = addImage("imgBtnOk", 122, 410, 115, 37, TPicture::FromResource("BTN_OK"));
    imgBtnCancel = addImage("imgBtnCancel", 262, 410, 115, 37, TPicture::FromResource("BTN_CANCEL"));
    for (int row : OffBoxOrder) addImage(RowName("imgBtn", row, "Off"), 96, RowTop(row), 25, 25, checkOff);
    for (int row = 1; row < LastRow; ++row) addRowCaption(row);
    for (int row : ClickAreaOrder) addRowArea(row);
    lblBtnOk = Add<TLabel>("lblBtnOk", 122, 410, 115, 33);
    lblBtnCancel = Add<TLabel>("lblBtnCancel", 262, 410, 115, 33);
    lblCaption = Add<TLabel>("lblCaption", 96, 24, 457, 49);
    lblCaption->Caption = "Дополнительные Опции";
    lblCaption->Font = HeadingFont;
    lblCaption->Alignment = TAlignment::taCenter;
    lblCaption->VerticallyCentred = true;
    addImage(RowName("imgBtn", LastRow, "Off"), 96, RowTop(LastRow), 25, 25, checkOff);
    addRowCaption(LastRow);
    imgBtnClose = addImage("imgBtnClose", 402, 410, 115, 37, TPicture::FromResource("BTN_CLOSE"));
    lblBtnClose = Add<TLabel>("lblBtnClose", 402, 410, 115, 33);
    addRowArea(LastRow);

    lblBtnOk->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { lblBtnOkMouseDown(s, b, sh, x, y); };
    lblBtnOk->OnClick = [this](TObject* s) { lblBtnOkClick(s); };
    lblBtnOk->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { lblBtnOkMouseUp(s, b, sh, x, y); };
    lblBtnCancel->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { lblBtnCancelMouseDown(s, b, sh, x, y); };
    lblBtnCancel->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { lblBtnCancelMouseUp(s, b, sh, x, y); };
    lblBtnClose->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { lblBtnCloseMouseDown(s, b, sh, x, y); };
    lblBtnClose->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { lblBtnCloseMouseUp(s, b, sh, x, y); };

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnHide = [this](TObject* sender) { FormHide(sender); };
    OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    OnKeyUp = [this](TObject* sender, std::uint16_t& key, TShiftState shift) { FormKeyUp(sender, key, shift); };
    // The window system's close request here ends the program as the Close button does.
    OnClose = [](TObject*) { frmMain->Close(); };
}

TfrmAdditional::~TfrmAdditional() {
    if (frmAdditional == this) frmAdditional = nullptr;
}

void TfrmAdditional::FormCreate(TObject*) { DoubleBuffered = true; }

void TfrmAdditional::UpdateCheckImages() {
    for (int row = 1; row <= RowCount; ++row) {
        bool on = EditParams[row - 1] != 0;
        static_cast<TControl*>(FindComponent(RowName("imgBtn", row, "On")))->SetVisible(on);
        static_cast<TControl*>(FindComponent(RowName("imgBtn", row, "Off")))->SetVisible(!on);
    }
}

void TfrmAdditional::FormShow(TObject*) {
    EditParams = frmMain->Params;
    UpdateCheckImages();
    frmMain->Hide();
}

void TfrmAdditional::FormHide(TObject*) { frmMain->tmrProgress->SetEnabled(true); }

void TfrmAdditional::CommitEditParams() { frmMain->Params = EditParams; }

void TfrmAdditional::lblBtnMouseDown(int row) {
    static_cast<TControl*>(FindComponent(RowName("imgBtn", row, "Off")))->Hide();
    static_cast<TControl*>(FindComponent(RowName("imgBtn", row, "On")))->Hide();
}

void TfrmAdditional::lblBtnMouseUp(int row) {
    EditParams[row - 1] = EditParams[row - 1] != 0 ? 0 : 1;
    UpdateCheckImages();
}

void TfrmAdditional::lblBtnOkMouseDown(TObject*, TMouseButton, TShiftState, int, int) { imgBtnOk->Hide(); }

void TfrmAdditional::lblBtnOkClick(TObject*) { CommitEditParams(); }

void TfrmAdditional::lblBtnOkMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    imgBtnOk->Show();
    frmMain->Show();
}

void TfrmAdditional::lblBtnCancelMouseDown(TObject*, TMouseButton, TShiftState, int, int) { imgBtnCancel->Hide(); }

void TfrmAdditional::lblBtnCancelMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    imgBtnCancel->Show();
    frmMain->Show();
}

void TfrmAdditional::lblBtnCloseMouseDown(TObject*, TMouseButton, TShiftState, int, int) { imgBtnClose->Hide(); }

void TfrmAdditional::lblBtnCloseMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    imgBtnClose->Show();
    frmMain->Close();
}

void TfrmAdditional::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == vkEscape) imgBtnCancel->Hide();
    if (Key == vkReturn) imgBtnOk->Hide();
}

void TfrmAdditional::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == vkEscape) {
        imgBtnCancel->Show();
        frmMain->Show();
    } else if (Key == vkReturn) {
        imgBtnOk->Show();
        CommitEditParams();
        frmMain->Show();
    }
}
