// The contract test's driver on the Win32 backend, run under wine (tests/win32/run-contract.sh):
// the real message loop and clock, MCI playing a short wav (wine needs a sound server for
// its plays to end in real time: the test desktop's PulseAudio null sink), a settings file
// in a folder of the test's own, read and replaced whole (real_backend_driver.cpp).

#include <string>

#include "contract_driver.h"
#include "real_backend_driver.h"
#include "platform/win32/win32_backend.h"

namespace contract {

void SetUp() { MakeTestFolder("varnholt-contract-" + std::to_string(GetCurrentProcessId())); }

void Busy(unsigned ms) { Sleep(ms); }

}  // namespace contract
