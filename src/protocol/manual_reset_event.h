// A manual-reset event: once set it stays signalled until reset. Waits can be cut short by
// a stop token so a cancelled worker never sits out its whole time-out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace zyr {

class ManualResetEvent {
public:
    void set();
    void reset();
    bool isSet() const;

    // True when the event was signalled before the deadline; false on time-out or stop.
    bool waitUntil(std::chrono::steady_clock::time_point deadline, std::stop_token stop = {});
    bool waitFor(std::chrono::milliseconds timeout, std::stop_token stop = {}) {
        return waitUntil(std::chrono::steady_clock::now() + timeout, std::move(stop));
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace zyr
