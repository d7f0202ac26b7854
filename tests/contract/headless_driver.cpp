// The contract test's driver on the headless backend: the test's clock, a scripted media
// device whose plays end when the driver says, settings kept in memory.

#include "contract_driver.h"
#include "platform/headless/headless.h"
#include "platform/toolkit/toolkit.h"

namespace contract {

namespace {
// A play pending this long has reached the end of the sound file.
constexpr unsigned PlayLengthMs = 200;
constexpr unsigned StepMs = 10;
}  // namespace

// A test before this one in the process may have left files, keys or boxes behind.
void SetUp() { headless::Reset(); }

// backend::Shutdown has emptied the state already.
void TearDown() {}

bool RunUntil(const std::function<bool()>& done, unsigned timeoutMs) {
    for (unsigned elapsed = 0;; elapsed += StepMs) {
        if (done()) return true;
        if (elapsed >= timeoutMs) return false;
        headless::AdvanceMs(StepMs);
        if (elapsed + StepMs >= PlayLengthMs) {
            while (headless::FinishPlay(TMPNotifyValue::nvSuccessful)) {
            }
        }
    }
}

void Busy(unsigned ms) { headless::StallMs(ms); }

std::string SoundFile() { return "Music\\tone.wav"; }

std::string OtherSoundFile() { return "Music\\other.wav"; }

std::string SettingsPath() { return "C:\\Contract\\zembra.ini"; }

}  // namespace contract
