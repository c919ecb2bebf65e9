// One background job of a kind at a time (the PID writer, the firmware upgrade). Starting a
// new one stops the running one without joining it: its last send may be waiting for the
// very thread that starts the next. The stopped job is parked and reaped once it has ended.
// Each start counts a generation, so reports of an older job can be told from the current
// one's. Not thread-safe by itself: its owner serialises the calls (a mutex, or one thread).
//
// Job: requestStop(), finished(), join().
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace zyr {

template <typename Job>
class JobSlot {
public:
    JobSlot() = default;
    JobSlot(const JobSlot&) = delete;
    JobSlot& operator=(const JobSlot&) = delete;
    ~JobSlot() { joinAll(); }

    // Stops the current job (parked until it ends), then makes the new one.
    template <typename... Args>
    Job& start(Args&&... args) {
        reap();
        if (current_) {
            current_->requestStop();
            stopped_.push_back(std::move(current_));
        }
        ++generation_;
        current_ = std::make_unique<Job>(std::forward<Args>(args)...);
        return *current_;
    }

    // The last job started (running or ended), or nullptr.
    Job* current() const { return current_.get(); }
    bool running() const { return current_ && !current_->finished(); }
    int generation() const { return generation_; }

    // Asks the current job and every parked one to stop at their next step.
    void stopAll() {
        if (current_) current_->requestStop();
        for (auto& j : stopped_) j->requestStop();
    }
    // Forgets the parked jobs that have ended.
    void reap() {
        std::erase_if(stopped_, [](const auto& j) { return j->finished(); });
    }
    // Hands over every job, current and parked, for the caller to join (outside its lock).
    std::vector<std::unique_ptr<Job>> takeAll() {
        std::vector<std::unique_ptr<Job>> all = std::move(stopped_);
        stopped_.clear();
        if (current_) all.push_back(std::move(current_));
        return all;
    }
    // Waits for every job to end. Not on the thread a job's sends wait for.
    void joinAll() {
        for (auto& j : takeAll()) j->join();
    }

private:
    std::unique_ptr<Job> current_;
    std::vector<std::unique_ptr<Job>> stopped_;  // stopped, not yet ended
    int generation_ = 0;
};

}  // namespace zyr
