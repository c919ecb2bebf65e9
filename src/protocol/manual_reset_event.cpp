/*
 * Implements the event as a flag under a mutex, with a condition variable to wake every waiter.
 */
#include "protocol/manual_reset_event.h"

namespace zyr {

void ManualResetEvent::set() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_all();
}

void ManualResetEvent::reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool ManualResetEvent::isSet() const {
    std::lock_guard lock(mutex_);
    return signalled_;
}

bool ManualResetEvent::waitUntil(std::chrono::steady_clock::time_point deadline, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // The result is the flag itself: an event already set gives true even after the deadline or a
    // stop.
    return cv_.wait_until(lock, stop, deadline, [this] { return signalled_; });
}

}  // namespace zyr
