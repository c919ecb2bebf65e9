// The firmware upgrade's next frame, handed to the receive road: it goes out the moment the
// loader acknowledges the frame before it, from the thread that decoded the acknowledgement.
//
// Without it every frame costs two thread hand-overs on top of the link's round trip: the
// reply wakes the upgrade's thread, whose send wakes the link's thread again. On a fast link
// with small frames those hand-overs are a tenth of the time. Each frame still leaves only
// after its predecessor was acknowledged; the upgrade's thread keeps every time-out, retry
// and log line and withdraws the frame when anything else happened.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace zyr {

class IapFollowUp {
public:
    using SendFn = std::function<bool(std::span<const uint8_t>)>;
    enum class Outcome : uint8_t { NotSent, Sent, SendFailed };
    struct Taken {
        Outcome outcome = Outcome::NotSent;
        uint64_t sentAfterReply = 0;  // the reply count when it went out
    };

    // `frame` goes out through `send` when a reply with command byte `ack` is decoded. One
    // frame at a time: arming replaces what another owner left.
    void arm(const void* owner, std::vector<uint8_t> frame, uint8_t ack, SendFn send);
    // Withdraws the owner's frame and says whether it went out. A send in progress on
    // another thread is waited for, so nothing is sent for the owner after this returns.
    Taken disarm(const void* owner);
    // The receive road decoded a reply, the `replyCount`-th. Called again from inside the
    // send (a link that answers at once), it does nothing.
    void onReply(uint8_t command, uint64_t replyCount);

private:
    enum class State : uint8_t { Empty, Armed, Sending, Done };
    std::mutex mutex_;
    std::condition_variable sent_;
    State state_ = State::Empty;
    const void* owner_ = nullptr;
    std::vector<uint8_t> frame_;
    uint8_t ack_ = 0;
    SendFn send_;
    Taken taken_;
};

}  // namespace zyr
