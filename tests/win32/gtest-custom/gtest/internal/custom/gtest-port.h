#pragma once
// GoogleTest's own customisation point (gtest/internal/custom/gtest-port.h), for the
// Windows tests. The mingw toolchain's win32 thread model has no std::mutex, of which
// GoogleTest makes its Notification; this one waits on an atomic flag instead. Only
// GoogleTest's own tests of its threads wait on it.

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    void Notify() { notified_ = true; }
    void WaitForNotification() {
        while (!notified_) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing
