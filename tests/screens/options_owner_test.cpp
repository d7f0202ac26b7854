// The options screen on its own, opened by a stand-in owner that records what it is told:
// what the screen hands back for each way of leaving it, and in what order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using namespace screens;

// The main form here; it records and otherwise does nothing, so the options screen stays.
class RecordingOwner : public TForm, public TOptionsOwner {
public:
    RecordingOwner() : TForm("frmOwner", "Owner", 640, 480) {}
    std::vector<std::string> told;
    TfrmAdditional* options = nullptr;

    // Asks whether the options screen is shown at the moment of the call, so the entry proves that
    // the owner is told before the screen appears. The options pointer must be set before Open is
    // called.
    void OptionsShowing() override {
        told.push_back(std::string("showing, screen ") + (headless::IsShown(options) ? "up" : "not yet up"));
    }
    // Writes one digit per switch in row order, so the last switch alone gives "000000001".
    void OptionsCommitted(const TParams& params) override {
        std::string flags;
        for (std::uint8_t flag : params) flags += flag != 0 ? '1' : '0';
        told.push_back("committed " + flags);
    }
    void OptionsLeft() override { told.push_back("left"); }
    void OptionsHidden() override { told.push_back("hidden"); }
    void OptionsCloseProgram() override { told.push_back("close the program"); }
};

// One way of leaving; told holds just the calls which that way causes, without the "showing" entry
// before them or the "hidden" one after.
struct LeaveCase {
    const char* name;
    std::function<void()> leave;
    std::vector<std::string> told;
};
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class OptionsOwner : public ::testing::TestWithParam<LeaveCase> {
protected:
    // Application is set before the forms are created, and the owner gets its pointer to the
    // options screen before a test can open it.
    void SetUp() override {
        headless::Reset();
        app_ = std::make_unique<TApplication>();
        Application = app_.get();
        app_->Title = Title;
        app_->Initialize();
        owner_ = app_->CreateForm<RecordingOwner>();
        owner_->options = app_->CreateForm<TfrmAdditional>();
        app_->StartRunning();
    }
    // Shutdown runs while Application still points at the object; the object is destroyed only
    // after the global is cleared, so the global never dangles.
    void TearDown() override {
        app_->Shutdown();
        headless::Reset();
        Application = nullptr;
        app_.reset();
    }
    std::unique_ptr<TApplication> app_;
    RecordingOwner* owner_ = nullptr;
};

TEST_P(OptionsOwner, HearsOfEachWayOfLeavingInOrder) {
    // Starts with switch 9 on; the click on row 1 then makes 100000001, so a committed entry shows
    // both the value handed in and the edit.
    owner_->options->Open(*owner_, TParams{0, 0, 0, 0, 0, 0, 0, 0, 1});
    ASSERT_TRUE(headless::IsShown(owner_->options));
    Click(Row(1));
    GetParam().leave();

    std::vector<std::string> expected{"showing, screen not yet up"};
    expected.insert(expected.end(), GetParam().told.begin(), GetParam().told.end());
    // The whole list is compared, so an extra call, a missing one or a swapped pair fails, as does
    // "hidden" told before the owner hides the screen.
    EXPECT_EQ(owner_->told, expected);

    // The owner shows itself in answer to "left", which hides the options screen.
    owner_->options->Hide();
    EXPECT_EQ(owner_->told.back(), "hidden");
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionsOwner,
    ::testing::Values(LeaveCase{"ClickOk", [] { Click(OkButton); }, {"committed 100000001", "left"}},
                      LeaveCase{"Enter", [] { headless::PressAndRelease(vkReturn); }, {"committed 100000001", "left"}},
                      LeaveCase{"ClickCancel", [] { Click(CancelButton); }, {"left"}},
                      LeaveCase{"Escape", [] { headless::PressAndRelease(vkEscape); }, {"left"}},
                      LeaveCase{"OkDraggedOffTheFace",
                                [] {
                                    Press(OkButton);
                                    Release({600, 5});
                                },
                                {"left"}},
                      LeaveCase{"CloseButton", [] { Click(CloseButton); }, {"close the program"}},
                      LeaveCase{"AltF4", [] { headless::RequestClose(); }, {"close the program"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
