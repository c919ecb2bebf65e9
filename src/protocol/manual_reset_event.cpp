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
    // A stop wakes the wait through a callback of our own rather than the stop-token wait of
    // condition_variable_any, which never woke on a stop with MinGW's library (Windows). The
    // callback takes the mutex before it notifies, so a stop cannot fall between the
    // waiter's check and its sleep. It is registered before the mutex is taken: a token
    // already stopped runs it at once, on this thread.
    std::stop_callback wake(stop, [this] {
        { const std::lock_guard lock(mutex_); }
        cv_.notify_all();
    });
    std::unique_lock lock(mutex_);
    cv_.wait_until(lock, deadline, [&] { return signalled_ || stop.stop_requested(); });
    return signalled_;
}

}  // namespace zyr
