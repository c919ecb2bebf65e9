// The upgrade's next frame handed to the receive road: it leaves on the acknowledgement it
// waits for and on nothing else, once, never after its owner withdrew it, and a link that
// answers from inside the send does not send it twice.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "protocol/frame.h"
#include "protocol/station.h"
#include "recording_hooks.h"

namespace zyr {
namespace {

constexpr uint8_t kData = 0xF1;  // the loader's data-frame command byte

class FollowUp : public ::testing::Test {
protected:
    void reply(uint8_t command) {
        st.DATA_ANL(buildDeviceFrame(dev::IAP_REPLY, std::vector<uint8_t>{command, 0, 0, 1}));
    }
    IapFollowUp::SendFn recorder() {
        return [this](std::span<const uint8_t> b) {
            sent.emplace_back(b.begin(), b.end());
            if (answer) reply(*answer);  // a link that answers before the send returns
            return sendOk;
        };
    }
    test::RecordingHooks hooks;
    Station st{hooks};
    std::vector<std::vector<uint8_t>> sent;
    std::optional<uint8_t> answer;
    bool sendOk = true;
    const int owner = 0;
    const int other = 0;
};

TEST_F(FollowUp, LeavesOnceOnTheAcknowledgementItWaitsFor) {
    st.IAPFollowUp.arm(&owner, {1, 2, 3}, kData, recorder());
    reply(0xA2);  // the erase command byte: not this frame's acknowledgement
    EXPECT_TRUE(sent.empty());
    reply(kData);
    reply(kData);  // a second acknowledgement sends nothing more
    ASSERT_EQ(sent, (std::vector<std::vector<uint8_t>>{{1, 2, 3}}));
    EXPECT_EQ(st.IAPReplyCount.load(), 3u);
    EXPECT_TRUE(st.Event_IAPCommand.isSet());
    EXPECT_EQ(st.IAPFollowUp.disarm(&other).outcome, IapFollowUp::Outcome::NotSent);  // not its frame
    const IapFollowUp::Taken taken = st.IAPFollowUp.disarm(&owner);
    EXPECT_EQ(taken.outcome, IapFollowUp::Outcome::Sent);
    EXPECT_EQ(taken.sentAfterReply, 2u);
    EXPECT_EQ(st.IAPFollowUp.disarm(&owner).outcome, IapFollowUp::Outcome::NotSent);  // taken once
}

TEST_F(FollowUp, WithdrawnFailedAndReenteredSends) {
    // Withdrawn before the acknowledgement: nothing leaves.
    st.IAPFollowUp.arm(&owner, {1}, kData, recorder());
    EXPECT_EQ(st.IAPFollowUp.disarm(&owner).outcome, IapFollowUp::Outcome::NotSent);
    reply(kData);
    EXPECT_TRUE(sent.empty());

    // A send that fails is reported as such.
    sendOk = false;
    st.IAPFollowUp.arm(&owner, {2}, kData, recorder());
    reply(kData);
    EXPECT_EQ(st.IAPFollowUp.disarm(&owner).outcome, IapFollowUp::Outcome::SendFailed);

    // The device answers inside the send: the answer is counted, the frame leaves once.
    sendOk = true;
    sent.clear();
    answer = kData;
    st.IAPFollowUp.arm(&owner, {3}, kData, recorder());
    const uint64_t before = st.IAPReplyCount.load();
    reply(kData);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(st.IAPReplyCount.load(), before + 2);
    EXPECT_EQ(st.IAPFollowUp.disarm(&owner).sentAfterReply, before + 1);
}

// Withdrawing while the road's send is under way waits for it: after disarm() returns the
// owner may go, nothing calls into it any more.
TEST_F(FollowUp, WithdrawingWaitsForASendInProgress) {
    std::atomic<bool> inSend{false}, release{false}, returned{false};
    st.IAPFollowUp.arm(&owner, {9}, kData, [&](std::span<const uint8_t>) {
        inSend = true;
        while (!release) std::this_thread::yield();
        return true;
    });
    std::thread road([&] { reply(kData); });
    while (!inSend) std::this_thread::yield();
    std::thread upgrade([&] {
        EXPECT_EQ(st.IAPFollowUp.disarm(&owner).outcome, IapFollowUp::Outcome::Sent);
        returned = true;
    });
    // The withdrawal cannot return while the send runs.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(returned.load());
        std::this_thread::yield();
    }
    release = true;
    upgrade.join();
    road.join();
    EXPECT_TRUE(returned.load());
}

}  // namespace
}  // namespace zyr
