// The toolkit's guard at the edge of every handler and every paint: whatever escapes, our
// own error or any other, is shown in the standard error box with its message, the rest of
// that handler or paint is skipped, and the program goes on.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/toolkit/toolkit.h"

namespace {

std::function<void()> failure;  // what the handler or the paint under test throws
std::vector<std::string> events;

// A control whose painting runs the failure.
class FailingControl : public TControl {
public:
    using TControl::TControl;
    void Paint(TCanvas&) const override {
        events.push_back("paint");
        failure();
        events.push_back("painted");
    }
};

class GuardForm : public TForm {
public:
    GuardForm() : TForm("frmGuard", "Guard", 200, 100) {
        Add<FailingControl>("failing", 0, 0, 10, 10);
        OnKeyUp = [](TObject*, std::uint16_t& key, TShiftState) {
            events.push_back("key " + std::to_string(key));
            if (key == 'F') failure();
            events.push_back("handled " + std::to_string(key));
        };
    }
};

// A fresh application with the form shown, for one case.
class GuardRun {
public:
    GuardRun() {
        headless::Reset();
        events.clear();
        Application = &application_;
        application_.Title = "Guard";
        form = application_.CreateForm<GuardForm>();
        application_.StartRunning();
    }
    ~GuardRun() {
        application_.Shutdown();
        Application = nullptr;
        failure = nullptr;
        headless::Reset();
    }
    GuardForm* form;

private:
    TApplication application_;
};

struct FailureCase {
    const char* what;
    std::function<void()> raise;
    std::string boxText;
};

const std::vector<FailureCase>& Failures() {
    static const std::vector<FailureCase> cases = {
        {"our own error", [] { throw Exception("Unable to write to C:\\x.ini"); }, "Unable to write to C:\\x.ini."},
        {"a library's error", [] { throw std::runtime_error("JPEG error: bad scan"); }, "JPEG error: bad scan."},
        {"out of memory", [] { throw std::bad_alloc(); }, TApplication::ErrorBoxText(std::bad_alloc().what())},
        {"no exception class at all", [] { throw 42; }, "Unknown error."},
    };
    return cases;
}

using Events = std::vector<std::string>;

TEST(ErrorGuard, AnythingEscapingAHandlerIsShownAndTheNextEventIsHandled) {
    for (const FailureCase& c : Failures()) {
        GuardRun run;
        failure = c.raise;
        headless::PressAndRelease('F');
        headless::PressAndRelease('G');
        ASSERT_EQ(headless::ErrorBoxes().size(), 1u) << c.what;
        EXPECT_EQ(headless::ErrorBoxes()[0].title, "Guard") << c.what;
        EXPECT_EQ(headless::ErrorBoxes()[0].text, c.boxText) << c.what;
        EXPECT_EQ(events, (Events{"key 70", "key 71", "handled 71"})) << c.what;
        EXPECT_FALSE(headless::QuitRequested()) << c.what;
    }
}

TEST(ErrorGuard, AnythingEscapingAPaintIsShownAndTheProgramGoesOn) {
    for (const FailureCase& c : Failures()) {
        GuardRun run;
        failure = c.raise;
        headless::Paint(run.form);
        ASSERT_EQ(headless::ErrorBoxes().size(), 1u) << c.what;
        EXPECT_EQ(headless::ErrorBoxes()[0].text, c.boxText) << c.what;
        failure = [] {};
        headless::Paint(run.form);
        headless::PressAndRelease('G');
        EXPECT_EQ(events, (Events{"paint", "paint", "painted", "key 71", "handled 71"})) << c.what;
        EXPECT_EQ(headless::ErrorBoxes().size(), 1u) << c.what;
    }
}

}  // namespace
