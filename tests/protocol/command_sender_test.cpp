// Command frames, the acknowledged send and the PID writer against a scripted device.
//
// A "receive thread" plays the user-interface thread: it owns the station's receive road,
// exactly as the program's links deliver every chunk on one thread. Frames sent by the
// writer are answered by the scripted device through that thread.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "protocol/command_sender.h"
#include "recording_hooks.h"

using namespace zyr;
using namespace zyr::test;
using namespace std::chrono_literals;

namespace {

// Waits that end on a condition; the limit only turns a hang into a failure.
constexpr auto kGenerous = 10s;
// Acknowledgement wait of senders whose acknowledgements arrive: long enough never to run
// out on a loaded machine.
constexpr auto kPatientAck = 5000ms;
// Acknowledgement wait of cases whose acknowledgement never comes.
constexpr auto kShortAck = 30ms;

class ReceiveThread {
public:
    ReceiveThread() : thread_([this](std::stop_token st) { run(st); }) {}
    ~ReceiveThread() {
        thread_.request_stop();
        cv_.notify_all();
    }
    void post(std::function<void()> task, std::chrono::milliseconds delay = 0ms) {
        {
            std::lock_guard lock(m_);
            tasks_.push_back({std::chrono::steady_clock::now() + delay, std::move(task)});
        }
        cv_.notify_all();
    }
    // True once every posted task has run.
    bool waitIdle() {
        std::unique_lock lock(m_);
        return idle_.wait_for(lock, kGenerous, [this] { return tasks_.empty() && !running_; });
    }

private:
    struct Task {
        std::chrono::steady_clock::time_point due;
        std::function<void()> fn;
    };
    void run(std::stop_token st) {
        std::unique_lock lock(m_);
        while (!st.stop_requested()) {
            if (tasks_.empty()) {
                cv_.wait(lock, st, [this] { return !tasks_.empty(); });
                continue;
            }
            auto it = std::min_element(tasks_.begin(), tasks_.end(),
                                       [](const Task& a, const Task& b) { return a.due < b.due; });
            if (it->due > std::chrono::steady_clock::now()) {
                cv_.wait_until(lock, st, it->due, [] { return false; });
                continue;
            }
            auto fn = std::move(it->fn);
            tasks_.erase(it);
            running_ = true;
            lock.unlock();
            fn();
            lock.lock();
            running_ = false;
            idle_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable_any cv_;
    std::condition_variable_any idle_;
    std::deque<Task> tasks_;
    bool running_ = false;
    std::jthread thread_;  // last: starts when the rest exists
};

// What the scripted device answers to a frame that needs an acknowledgement.
enum class Answer { Good, WrongSum, OtherCodeThenGood, OtherCodeOnly, Silent };

class Writer : public ::testing::Test {
protected:
    RecordingHooks hooks;
    Station st{hooks};
    std::mutex sentMutex;
    std::condition_variable sentChanged;
    std::vector<std::vector<uint8_t>> sent;
    std::function<Answer(int attempt)> script = [](int) { return Answer::Good; };
    std::chrono::milliseconds replyDelay = 5ms;  // the device's answer is on its way this long
    std::unique_ptr<CommandSender> sender = makeSender(kPatientAck);
    ReceiveThread rx;  // declared last: stopped first, before the station goes

    void SetUp() override { st.Link_OK = true; }
    void TearDown() override { sender->waitWriter(); }

    std::unique_ptr<CommandSender> makeSender(std::chrono::milliseconds ackTimeout) {
        return std::make_unique<CommandSender>(
            st, [this](std::span<const uint8_t> b) { return deviceReceives(b); }, ackTimeout);
    }

    bool deviceReceives(std::span<const uint8_t> bytes) {
        if (!st.Link_OK) return false;
        std::vector<uint8_t> frame(bytes.begin(), bytes.end());
        int attempt;
        {
            std::lock_guard lock(sentMutex);
            sent.push_back(frame);
            attempt = static_cast<int>(sent.size());
        }
        sentChanged.notify_all();
        const uint8_t code = frame[2], sum = frame.back();
        auto ack = [this](uint8_t c, uint8_t s) {
            const uint8_t payload[2] = {c, s};
            rx.post([this, f = buildDeviceFrame(dev::CHECK, payload)] { st.DATA_ANL(f); }, replyDelay);
        };
        switch (script(attempt)) {
            case Answer::Good:
                ack(code, sum);
                break;
            case Answer::WrongSum:
                ack(code, static_cast<uint8_t>(sum + 1));
                break;
            case Answer::OtherCodeThenGood:
                ack(0x3A, sum);
                ack(code, sum);
                break;
            case Answer::OtherCodeOnly:
                ack(0x3A, sum);
                break;
            case Answer::Silent:
                break;
        }
        return true;
    }
    std::vector<std::vector<uint8_t>> sentFrames() {
        std::lock_guard lock(sentMutex);
        return sent;
    }
    bool waitForSends(std::size_t n) {
        std::unique_lock lock(sentMutex);
        return sentChanged.wait_for(lock, kGenerous, [&] { return sent.size() >= n; });
    }
};

TEST_F(Writer, CommandFramesGoOutOnceAndFailWithoutALink) {
    EXPECT_TRUE(sender->DATA_SEND_COMMAND_01(cmd::CAL_GYRO));
    EXPECT_TRUE(sender->DATA_SEND_COMMAND_02(cmd::REQ_PID));
    EXPECT_EQ(sentFrames(), (std::vector<std::vector<uint8_t>>{hex("AA AF 01 01 02 5D"), hex("AA AF 02 01 01 5D")}));
    st.Link_OK = false;
    EXPECT_FALSE(sender->DATA_SEND_COMMAND_02(cmd::REQ_VERSION));
}

TEST_F(Writer, AcknowledgedSendOutcomes) {
    struct Case {
        const char* name;
        std::function<Answer(int)> script;
        bool result;
        std::vector<std::string> logs;
        std::size_t sends;
        std::chrono::milliseconds ackTimeout;
    };
    const std::vector<Case> cases = {
        {"good", [](int) { return Answer::Good; }, true, {}, 1, kPatientAck},
        {"wrong sum once",
         [](int a) { return a == 1 ? Answer::WrongSum : Answer::Good; },
         true,
         {"校验出错，重试1"},
         2,
         kPatientAck},
        {"other frame's ack first", [](int) { return Answer::OtherCodeThenGood; }, true, {}, 1, kPatientAck},
        {"only other frames' acks",
         [](int a) { return a == 1 ? Answer::OtherCodeOnly : Answer::Good; },
         true,
         {"等待校验数据超时，重试1"},
         2,
         kShortAck},
        {"wrong sum every time",
         [](int) { return Answer::WrongSum; },
         false,
         {"校验出错，重试1", "校验出错，重试2", "校验出错，重试3", "发送失败!"},
         3,
         kPatientAck},
    };
    PidTable t{};
    t[0] = {1, 2, 3};
    for (const Case& c : cases) {
        {
            std::lock_guard lock(sentMutex);
            sent.clear();
            script = c.script;
        }
        hooks.logs.clear();
        sender = makeSender(c.ackTimeout);
        const int tims = c.result ? 5 : 3;
        EXPECT_EQ(sender->DATA_SEND_MULTTIMES(buildPidFrame(1, t), tims), c.result) << c.name;
        EXPECT_EQ(hooks.logSnapshot(), c.logs) << c.name;
        EXPECT_EQ(sentFrames().size(), c.sends) << c.name;
        // Acknowledgements still on their way belong to this case, not to the next one.
        ASSERT_TRUE(rx.waitIdle()) << c.name;
    }
}

TEST_F(Writer, RefusedFramesAndClosedLink) {
    EXPECT_FALSE(sender->DATA_SEND_MULTTIMES(hex("AA AF 02 00 5B"), 5));
    EXPECT_TRUE(sentFrames().empty());
    EXPECT_TRUE(hooks.logSnapshot().empty());
    st.Link_OK = false;
    EXPECT_FALSE(sender->DATA_SEND_MULTTIMES(buildPidFrame(1, PidTable{}), 5));
    EXPECT_EQ(hooks.logSnapshot(), std::vector<std::string>{"发送失败!"});
    hooks.logs.clear();
    sender->DATA_SEND_SET(PidTable{});
    EXPECT_FALSE(sender->writerRunning());
    EXPECT_TRUE(hooks.logSnapshot().empty());
}

TEST_F(Writer, WholeTableInOrderWithItsLogLines) {
    PidTable table{};
    table[0] = {0, 300, 65535};
    table[17][2] = 40000;
    sender->DATA_SEND_SET(table);
    sender->waitWriter();
    const auto frames = sentFrames();
    ASSERT_EQ(frames.size(), 6u);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(frames[n][2], 0x10 + n);
    EXPECT_EQ(std::vector<uint8_t>(frames[0].begin() + 4, frames[0].begin() + 10), hex("0000 012C FFFF"));
    EXPECT_EQ(std::vector<uint8_t>(frames[5].begin() + 20, frames[5].begin() + 22), hex("9C40"));
    std::vector<std::string> expected;
    for (int n = 1; n <= 6; ++n) {
        expected.push_back("发送PID数据帧" + std::to_string(n) + "....");
        expected.push_back("PID数据帧" + std::to_string(n) + "发送成功！");
    }
    EXPECT_EQ(hooks.logSnapshot(), expected);
}

TEST_F(Writer, SilentDeviceCostsFiveTimeoutsAndStopsTheWriter) {
    script = [](int) { return Answer::Silent; };
    sender = makeSender(kShortAck);
    const auto start = std::chrono::steady_clock::now();
    sender->DATA_SEND_SET(PidTable{});
    sender->waitWriter();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 5 * kShortAck);
    EXPECT_EQ(hooks.logSnapshot(),
              (std::vector<std::string>{"发送PID数据帧1....", "等待校验数据超时，重试1", "等待校验数据超时，重试2",
                                        "等待校验数据超时，重试3", "等待校验数据超时，重试4", "等待校验数据超时，重试5",
                                        "发送失败!"}));
    const auto frames = sentFrames();
    ASSERT_EQ(frames.size(), 5u);
    for (const auto& f : frames) EXPECT_EQ(f[2], 0x10);  // no later frame
}

TEST_F(Writer, SecondStartLeavesExactlyOneWriter) {
    // The first writer's frame 1 is never acknowledged: it is still waiting when the second
    // start stops it, and a writer that went on would send frame 1 again.
    script = [](int attempt) { return attempt == 1 ? Answer::Silent : Answer::Good; };
    PidTable table{};
    table[0][0] = 1111;  // marks the first writer's frames
    sender->DATA_SEND_SET(table);
    ASSERT_TRUE(waitForSends(1));
    table[0][0] = 2222;
    sender->DATA_SEND_SET(table);
    sender->waitWriter();  // both writers
    const auto frames = sentFrames();
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(readU16(&frames[0][4]), 1111);  // the first writer's only frame
    EXPECT_EQ(readU16(&frames[1][4]), 2222);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(frames[n][2], 0x10 + n - 1);
    std::vector<std::string> expected{"发送PID数据帧1...."};
    for (int n = 1; n <= 6; ++n) {
        expected.push_back("发送PID数据帧" + std::to_string(n) + "....");
        expected.push_back("PID数据帧" + std::to_string(n) + "发送成功！");
    }
    EXPECT_EQ(hooks.logSnapshot(), expected);
    EXPECT_FALSE(sender->writerRunning());
}

}  // namespace
