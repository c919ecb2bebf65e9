/*
 * Holds one prepared frame and sends it from whichever thread reports the awaited reply. The state
 * runs from Armed through Sending to Done, and disarm collects the result and returns it to Empty.
 * The mutex guards all fields but is released during the send.
 */
#include "protocol/iap_follow_up.h"

#include <utility>

namespace zyr {

void IapFollowUp::arm(const void* owner, std::vector<uint8_t> frame, uint8_t ack, SendFn send) {
    std::unique_lock lock(mutex_);
    sent_.wait(lock, [this] { return state_ != State::Sending; });
    state_ = State::Armed;
    owner_ = owner;
    frame_ = std::move(frame);
    ack_ = ack;
    send_ = std::move(send);
    taken_ = {};
}

IapFollowUp::Taken IapFollowUp::disarm(const void* owner) {
    std::unique_lock lock(mutex_);
    sent_.wait(lock, [this] { return state_ != State::Sending; });
    // A frame armed by another owner is left untouched.
    if (owner_ != owner || state_ == State::Empty) return {};
    const Taken taken = state_ == State::Done ? taken_ : Taken{};
    state_ = State::Empty;
    owner_ = nullptr;
    frame_.clear();
    send_ = nullptr;
    return taken;
}

void IapFollowUp::onReply(uint8_t command, uint64_t replyCount) {
    std::vector<uint8_t> frame;
    SendFn send;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Armed || command != ack_) return;
        // Sending makes a nested onReply return at once and holds arm and disarm back until the
        // result is stored.
        state_ = State::Sending;
        frame.swap(frame_);
        send = std::move(send_);
    }
    // Sent outside the lock: a link that answers from inside the send comes back here.
    const bool ok = send(frame);
    {
        std::lock_guard lock(mutex_);
        taken_ = {ok ? Outcome::Sent : Outcome::SendFailed, replyCount};
        state_ = State::Done;
    }
    sent_.notify_all();
}

}  // namespace zyr
