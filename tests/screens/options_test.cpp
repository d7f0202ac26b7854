// The options screen: nine switches edited on a copy, committed by OK or Enter.

#include <functional>
#include <string>

#include "fixture.h"

namespace {

using namespace screens;

const TParams NoneOn{};
// Rows count from 1 and the array from 0, so rows 1 and 7 are elements 0 and 6.
const TParams Rows1And7On{1, 0, 0, 0, 0, 0, 1, 0, 0};

// commits tells whether the edits must reach frmMain->Params; the test derives both the expected
// switches and the expected command line from it.
struct LeaveCase {
    const char* name;
    std::function<void()> leave;
    bool commits;
};
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class LeavingOptions : public LauncherTest, public ::testing::WithParamInterface<LeaveCase> {};

// Makes the same two edits for each case, leaves, and then checks that the main form is back with
// its timer running and that the edits show up in Params and in the started command line only if
// the case commits.
TEST_P(LeavingOptions, ReturnsToTheCountdownCommittingOnlyOnOkOrEnter) {
    OpenOptions();
    Click(Row(1));
    Click(Row(7));
    EXPECT_TRUE(RowImage(1, true)->Visible());
    EXPECT_TRUE(RowImage(7, true)->Visible());
    EXPECT_EQ(frmMain->Params, NoneOn) << "edits stay on the copy until committed";

    GetParam().leave();

    EXPECT_TRUE(headless::IsShown(frmMain));
    EXPECT_FALSE(headless::IsShown(frmAdditional));
    EXPECT_EQ(headless::ActiveForm(), frmMain);
    EXPECT_TRUE(frmMain->tmrProgress->Enabled());
    // Both button faces must be visible again, also after a press on OK that ended elsewhere and
    // so never became a click.
    EXPECT_TRUE(frmAdditional->imgBtnOk->Visible());
    EXPECT_TRUE(frmAdditional->imgBtnCancel->Visible());
    EXPECT_EQ(frmMain->Params, GetParam().commits ? Rows1And7On : NoneOn);
    EXPECT_FALSE(headless::QuitRequested());

    // The ticks are counted from the return: this one brings the bar to width 6, and with the
    // LaunchTick - 1 below they add up to LaunchTick, when the game starts.
    Tick();
    EXPECT_EQ(frmMain->imgProgress->Width(), 6);
    Tick(LaunchTick - 1);
    auto started = Started(1);
    ASSERT_EQ(started.size(), 1u);
    // Switches 1 and 7 become NoStartup and MFill, in row order; with no switch on, the command
    // line is the location alone, without a trailing space.
    EXPECT_EQ(started[0].commandLine, std::string(GameLocation) + (GetParam().commits ? " NoStartup MFill" : ""));
}

INSTANTIATE_TEST_SUITE_P(
    Options, LeavingOptions,
    ::testing::Values(LeaveCase{"ClickOk", [] { Click(OkButton); }, true},
                      LeaveCase{"Enter", [] { headless::PressAndRelease(vkReturn); }, true},
                      LeaveCase{"ClickCancel", [] { Click(CancelButton); }, false},
                      LeaveCase{"Escape", [] { headless::PressAndRelease(vkEscape); }, false},
                      LeaveCase{"OkDraggedOffTheFace",
                                [] {
                                    Press(OkButton);
                                    Release({600, 5});
                                },
                                false},
                      LeaveCase{"OkReleasedOutsideTheWindow",
                                [] {
                                    Press(OkButton);
                                    Release({-50, 700});
                                },
                                false},
                      // Alt+Tab with OK held: the system takes the capture, the player released nothing.
                      LeaveCase{"OkHeldWhileTheSystemTakesTheCapture",
                                [] {
                                    Press(OkButton);
                                    // The capture is lost at OK's own position, so the pointer is
                                    // still over the button and its place alone cannot decide that
                                    // nothing is committed.
                                    headless::LoseMouseCapture(OnDevice(OkButton).x, OnDevice(OkButton).y);
                                },
                                false},
                      LeaveCase{"OkWithTheRightButton", [] { Click(OkButton, TMouseButton::mbRight); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

class OptionsRow : public LauncherTest, public ::testing::WithParamInterface<int> {};

// Exactly one of a row's two pictures shows at rest. Comparing all of Params at the end also
// catches a row that flips a neighbour's switch.
TEST_P(OptionsRow, FlipsItsOwnSwitch) {
    const int row = GetParam();
    OpenOptions();
    EXPECT_FALSE(RowImage(row, true)->Visible());
    EXPECT_TRUE(RowImage(row, false)->Visible());

    Click(Row(row));
    EXPECT_TRUE(RowImage(row, true)->Visible());
    EXPECT_FALSE(RowImage(row, false)->Visible());
    Click(OkButton);

    TParams expected{};
    expected[row - 1] = 1;
    EXPECT_EQ(frmMain->Params, expected);
}

// Range leaves out its end, so ParamCount + 1 is needed to include the last row.
INSTANTIATE_TEST_SUITE_P(Options, OptionsRow, ::testing::Range(1, ParamCount + 1));

class RowReleasedAt : public LauncherTest, public ::testing::WithParamInterface<Point> {};

// A row acts on the release itself and not on a click, so the place of the release does not
// matter. The form holds the capture from press to release, which is how a release outside the
// window still reaches the row.
TEST_P(RowReleasedAt, FlipsTheRowWhereverThePrimaryButtonComesUp) {
    OpenOptions();
    Press(Row(3));
    EXPECT_FALSE(RowImage(3, true)->Visible()) << "pressed look: neither picture";
    EXPECT_FALSE(RowImage(3, false)->Visible());
    EXPECT_TRUE(headless::HasCapture(frmAdditional));

    Release(GetParam());
    EXPECT_TRUE(RowImage(3, true)->Visible());
    EXPECT_FALSE(RowImage(3, false)->Visible());
    EXPECT_FALSE(headless::HasCapture(frmAdditional));
    EXPECT_TRUE(headless::IsShown(frmAdditional)) << "a release over a button is not that button's";

    Click(OkButton);
    EXPECT_EQ(frmMain->Params, (TParams{0, 0, 1, 0, 0, 0, 0, 0, 0}));
}

// The row itself, a spot away from it, a point outside the window, and two buttons that would
// leave the screen if the release counted as theirs.
INSTANTIATE_TEST_SUITE_P(Options, RowReleasedAt,
                         ::testing::Values(Row(3), Point{600, 5}, Point{-50, 700}, OkButton, CloseButton));

struct FaceCase {
    Point at;
    const char* face;
};
void PrintTo(const FaceCase& c, std::ostream* out) { *out << c.face << " at (" << c.at.x << ", " << c.at.y << ")"; }

class FaceBottomEdge : public LauncherTest, public ::testing::WithParamInterface<FaceCase> {};

// The faces are 4 pixels taller than their click areas.
TEST_P(FaceBottomEdge, PressDoesNothing) {
    OpenOptions();
    // An edit is made first so that the test can tell a screen left untouched from one that was
    // reopened or reset.
    Click(Row(1));
    TControl* face = Control(frmAdditional, GetParam().face);

    Press(GetParam().at);
    // A press that was taken would hide the face, so it is checked while the button is still down
    // and again after the release.
    EXPECT_TRUE(face->Visible());
    Release(GetParam().at);

    EXPECT_TRUE(face->Visible());
    EXPECT_TRUE(headless::IsShown(frmAdditional));
    EXPECT_FALSE(headless::IsShown(frmMain));
    EXPECT_FALSE(headless::QuitRequested());
    EXPECT_EQ(frmMain->Params, NoneOn);
    EXPECT_TRUE(RowImage(1, true)->Visible()) << "the edit is still there";
}

INSTANTIATE_TEST_SUITE_P(Options, FaceBottomEdge,
                         ::testing::Values(FaceCase{{150, 445}, "imgBtnOk"}, FaceCase{{150, 443}, "imgBtnOk"},
                                           FaceCase{{300, 446}, "imgBtnCancel"}, FaceCase{{450, 445}, "imgBtnClose"}));

// Unlike OK, which ignores the right button, a row flips with it: rows answer to press and
// release, which other buttons deliver too, while a click comes from the primary button alone.
TEST_F(LauncherTest, RightButtonOnARowFlipsIt) {
    OpenOptions();
    Press(Row(5), TMouseButton::mbRight);
    EXPECT_FALSE(RowImage(5, true)->Visible());
    EXPECT_FALSE(RowImage(5, false)->Visible());
    Release(Row(5), TMouseButton::mbRight);
    EXPECT_TRUE(RowImage(5, true)->Visible());
    EXPECT_FALSE(RowImage(5, false)->Visible());

    Click(OkButton);
    EXPECT_EQ(frmMain->Params, (TParams{0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(LauncherTest, DoubleClickOnARowFlipsItTwice) {
    OpenOptions();
    Press(Row(2));
    Release(Row(2));
    EXPECT_TRUE(RowImage(2, true)->Visible());
    // The last argument marks this press as the second of a double click. It must count as a full
    // press, hiding both pictures, and its release flips the row back to off.
    Press(Row(2), TMouseButton::mbLeft, true);
    EXPECT_FALSE(RowImage(2, true)->Visible());
    EXPECT_FALSE(RowImage(2, false)->Visible());
    Release(Row(2));
    EXPECT_FALSE(RowImage(2, true)->Visible());
    EXPECT_TRUE(RowImage(2, false)->Visible());

    Click(OkButton);
    EXPECT_EQ(frmMain->Params, NoneOn);
}

class OptionsWithStoredFlags : public LauncherTest {
protected:
    // bNoSound is switch 4 and bNoSC is switch 9, so the tests below start from 000100001.
    void Arrange() override {
        Store("PARAMETRES", "bNoSound", "1");
        Store("PARAMETRES", "bNoSC", "1");
    }
};

// With Space held, each tick on the main form opens the options again. The three openings show
// that the copy is taken anew from Params: a committed edit reappears, a cancelled one does not.
TEST_F(OptionsWithStoredFlags, SpaceStillHeldReopensWithAFreshCopy) {
    HoldSpace();
    Tick();
    ASSERT_TRUE(headless::IsShown(frmAdditional));
    EXPECT_TRUE(RowImage(4, true)->Visible());
    EXPECT_TRUE(RowImage(9, true)->Visible());
    Click(Row(2));
    Click(OkButton);
    ASSERT_TRUE(headless::IsShown(frmMain));
    EXPECT_EQ(frmMain->Params, (TParams{0, 1, 0, 1, 0, 0, 0, 0, 1}));

    Tick();
    ASSERT_TRUE(headless::IsShown(frmAdditional)) << "Space is still held";
    EXPECT_FALSE(frmMain->tmrProgress->Enabled());
    EXPECT_TRUE(RowImage(2, true)->Visible());
    Click(Row(3));
    // Row 9 was on, so this turns it off on the copy; after the cancel it must be on again, just
    // as row 3 must be off.
    Click(Row(9));
    Click(CancelButton);
    ASSERT_TRUE(headless::IsShown(frmMain));
    EXPECT_TRUE(frmMain->tmrProgress->Enabled());

    Tick();
    ASSERT_TRUE(headless::IsShown(frmAdditional));
    EXPECT_FALSE(RowImage(3, true)->Visible()) << "cancelled edits are not carried over";
    EXPECT_TRUE(RowImage(3, false)->Visible());
    EXPECT_TRUE(RowImage(9, true)->Visible());
    EXPECT_FALSE(RowImage(9, false)->Visible());

    // Space has to be up before the return, or the next tick would open the options again and the
    // countdown would never reach LaunchTick.
    ReleaseSpace();
    Click(OkButton);
    Tick(LaunchTick);
    auto started = Started(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, std::string(GameLocation) + " NoMusic NoSound NoSC");
}

struct EndCase {
    const char* name;
    std::function<void()> end;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class EndingFromOptions : public OptionsWithStoredFlags, public ::testing::WithParamInterface<EndCase> {};

// Row 1 is committed on top of the stored 4 and 9, giving 100100001. The second visit turns 2 on
// and 4 off without committing; had those edits leaked, 110000001 would be saved.
TEST_P(EndingFromOptions, EndsTheProgramSavingOnlyCommittedFlags) {
    OpenOptions();
    Click(Row(1));
    Click(OkButton);
    OpenOptions();
    Click(Row(2));
    Click(Row(4));

    GetParam().end();
    EXPECT_TRUE(headless::QuitRequested());
    EXPECT_TRUE(Started(1, 100).empty());

    // The saved values are read only after the shutdown, since the test checks what is left behind
    // once the program has ended.
    ShutDown();
    EXPECT_EQ(SavedFlags(), "100100001");
    EXPECT_EQ(Saved("GENERAL", "sLocation"), std::optional<std::string>(GameLocation));
    EXPECT_TRUE(headless::ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Options, EndingFromOptions,
                         ::testing::Values(EndCase{"CloseButton", [] { Click(CloseButton); }},
                                           EndCase{"AltF4", [] { headless::RequestClose(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, ComponentsAreFoundWhateverTheLetterCase) {
    const std::pair<const char*, const char*> names[] = {
        {"IMGBTN1ON", "imgBtn1On"},
        {"imgbtn9off", "imgBtn9Off"},
        {"LblBtnOK", "lblBtnOk"},
    };
    for (const auto& [asked, actual] : names) {
        TComponent* found = frmAdditional->FindComponent(asked);
        ASSERT_NE(found, nullptr) << asked;
        // The lookup ignores case, but the component keeps the spelling it was created with.
        EXPECT_EQ(found->Name(), actual);
    }
    EXPECT_EQ(frmAdditional->FindComponent("imgBtn10On"), nullptr);
    // A beginning shared by imgBtn1On and imgBtn1Off must not match: the whole name counts, and a
    // miss gives null.
    EXPECT_EQ(frmAdditional->FindComponent("imgBtn1O"), nullptr);
    EXPECT_EQ(frmMain->FindComponent("IMGPROGRESS"), frmMain->imgProgress);
}

}  // namespace
