// The upgrade run against a scripted loader that answers inside the send call, through the
// station's receive road, on the run's own thread. Time-outs are a few milliseconds; the
// tests wait for the run to end, never for a clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

#include "binup/firmware_image.h"
#include "binup/iap_frames.h"
#include "binup/upgrade_run.h"
#include "protocol/command_sender.h"
#include "protocol/frame.h"
#include "protocol/station.h"

using namespace zyr;
using namespace zyr::binup;
using namespace std::chrono_literals;

namespace {

using Bytes = std::vector<uint8_t>;

// Drives TBinUpdataThread through whole upgrades against ScriptedLoader. The run's send callback
// leads to ScriptedLoader::send, which records the frame and hands its answer to Station::DATA_ANL
// before it returns, so a reply can be there before the run begins to wait. A test sets the
// loader's switches and the timing, calls start(), then joins through finish() and checks the
// result, the frames and the log. Tests that act in mid-run first wait in waitSent() for a certain
// frame. Loader and fixture each guard their records with a mutex of their own.
Bytes pattern(std::size_t n) {
    Bytes b(n);
    // The term i / 251 shifts the multiples of 7, so bytes 256 apart differ: byte 0 is 0, byte 256
    // is 1792 + 1, which is 1 as a byte.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return b;
}

// The device side: records what arrives and answers as told.
class ScriptedLoader {
public:
    // Failed answers the erase command with result 0, Unexpected answers with a different command
    // byte, and Silent gives no answer, so the run's erase wait runs out.
    enum class Erase { Ok, Failed, Unexpected, Silent };
    // These switches have no lock and are read on the run's thread, so they are set before start()
    // and left alone until the run has been joined.
    bool answerRestart = true;
    Erase erase = Erase::Ok;
    int silentFrame = 0;      // data frame never answered (0: none)
    int wrongReplyFrame = 0;  // data frame answered once with a wrong command byte
    bool linkOpen = true;
    bool finishFails = false;  // the link refuses the finish frames

    explicit ScriptedLoader(Station& s) : station_(s) {}

    // Called on the run's thread in place of a real link. The two refusals come before the
    // recording, so sent() lists only frames the link took, and a refused finish frame does not
    // appear in it.
    bool send(std::span<const uint8_t> f) {
        if (!linkOpen) return false;
        if (finishFails && f[2] == host::IAP && f[5] == IAP_FINISH) return false;
        std::unique_lock lock(m_);
        sent_.emplace_back(f.begin(), f.end());
        // Wakes waitSent() for each recorded frame, before the answer goes out.
        changed_.notify_all();
        if (f[2] == host::ACK) return true;  // version request: no upgrade reply
        uint8_t answer = 0, result = 0;
        if (f[2] == host::IAP && f[5] == IAP_RESTART) {
            if (!answerRestart) return true;
            answer = IAP_RESTART;
        } else if (f[2] == host::IAP && f[5] == IAP_ERASE) {
            if (erase == Erase::Silent) return true;
            answer = erase == Erase::Unexpected ? IAP_DATA : IAP_ERASE;
            result = erase == Erase::Ok ? 1 : 0;
        } else if (f[2] == host::IAP_DATA) {
            const int k = readU16(&f[4]);
            if (k == silentFrame) return true;
            // Only the first arrival gets the wrong command byte, and its block is not stored. The
            // retry then takes the normal path, so the image can still become complete.
            if (k == wrongReplyFrame && !wrongSent_) {
                wrongSent_ = true;
                answer = IAP_RESTART;
            } else {
                // The length byte counts the two number bytes as well, so a value of 45 means 43
                // image bytes, which start at byte 6.
                const std::size_t n = f[3] - 2u;
                // Only the next block in order is stored. A repeated frame is acknowledged again
                // but not stored twice, and after a skipped frame the image would no longer match.
                if (k == static_cast<int>(blocks_) + 1) {
                    image_.insert(image_.end(), f.begin() + 6, f.begin() + 6 + static_cast<long>(n));
                    ++blocks_;
                }
                answer = IAP_DATA;
            }
        } else {
            return true;  // finish: no reply
        }
        // The station is called without the lock: std::mutex is not recursive, so code reached
        // from DATA_ANL could not otherwise get back into send() on the same thread.
        lock.unlock();
        // The answered command comes first and the result last. The result is 1 only for a
        // successful erase; a data frame is acknowledged by its command byte with result 0.
        const uint8_t payload[4] = {answer, 0, 0, result};
        station_.DATA_ANL(buildDeviceFrame(0xF0, payload));
        return true;
    }

    // Returns a copy made under the lock, so a test can look through the frames while the run goes
    // on sending.
    std::vector<Bytes> sent() {
        std::lock_guard lock(m_);
        return sent_;
    }
    Bytes image() {
        std::lock_guard lock(m_);
        return image_;
    }
    // Waits until a sent frame matches.
    // Waits until what was sent so far satisfies `pred`.
    template <typename Pred>
    void waitSent(Pred pred) {
        // The predicate is tested before the first wait, so a frame that has already arrived
        // counts. It runs with m_ held and must use the list it is given, because sent() and
        // image() take the same lock. There is no time limit.
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return pred(sent_); });
    }

private:
    Station& station_;
    std::mutex m_;
    std::condition_variable changed_;
    std::vector<Bytes> sent_;
    Bytes image_;
    std::size_t blocks_ = 0;
    bool wrongSent_ = false;
};

class UpgradeRunTest : public ::testing::Test {
protected:
    // Timing changes have to come before this call, which passes the timing to the run. A second
    // call builds the new run before the old one is destroyed, since both share the loader and the
    // station, so finish() has to come in between.
    void start(const Bytes& image, int frameLen, std::optional<int> sw = std::nullopt) {
        UpgradeJob job{image, IdHashCRC16(image), frameLen, sw};
        UpgradeCallbacks cb;
        cb.log = [this](const std::string& l) { add(logs_, l); };
        cb.banner = [this](const std::string& l) { add(banners_, l); };
        cb.progress = [this](int p) {
            std::lock_guard lock(m_);
            progress_.push_back(p);
        };
        // Logged as a line of its own, so its place among the real log lines can be checked.
        cb.clearDeviceVersion = [this] { add(logs_, "<clear>"); };
        run = std::make_unique<TBinUpdataThread>(
            station, [this](std::span<const uint8_t> b) { return loader.send(b); }, job, cb, timing);
    }
    // The result is read only after the thread has ended, so it is final, and the version check is
    // over too.
    UpgradeResult finish() {
        run->join();
        return run->result();
    }
    void add(std::vector<std::string>& v, const std::string& l) {
        std::lock_guard lock(m_);
        v.push_back(l);
    }
    std::vector<std::string> logs() {
        std::lock_guard lock(m_);
        return logs_;
    }
    std::vector<Bytes> framesWithCode(uint8_t code) {
        std::vector<Bytes> out;
        for (auto& f : loader.sent())
            if (f[2] == code) out.push_back(f);
        return out;
    }
    long countLines(const std::string& prefix) {
        const auto l = logs();
        return std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.starts_with(prefix); });
    }
    // An IAP frame has its command in byte 5; restart and erase frames share the same code in byte
    // 2 and are left out here.
    std::vector<Bytes> finishFrames() {
        std::vector<Bytes> out;
        for (auto& f : framesWithCode(host::IAP))
            if (f[5] == IAP_FINISH) out.push_back(f);
        return out;
    }

    StationHooks hooks;
    Station station{hooks};
    ScriptedLoader loader{station};
    // The 3 is the number of attempts for the restart and the 8 the number for each data frame;
    // the retry counts in the failure table below depend on both.
    UpgradeTiming timing{5ms, 3, 50ms, 5ms, 8, 5ms};
    std::unique_ptr<TBinUpdataThread> run;
    std::mutex m_;
    std::vector<std::string> logs_, banners_;
    std::vector<int> progress_;
};

TEST_F(UpgradeRunTest, WholeImageInNumberedFramesThenFinishThreeTimes) {
    // 53876 bytes are 1252 frames of 43 and a last one of 40, which is why the last frame is
    // shorter.
    const Bytes image = pattern(53876);
    start(image, 43);
    ASSERT_EQ(finish(), UpgradeResult::Done);

    const auto data = framesWithCode(host::IAP_DATA);
    ASSERT_EQ(data.size(), 1253u);
    for (std::size_t i = 0; i < data.size(); ++i) ASSERT_EQ(readU16(&data[i][4]), i + 1);
    EXPECT_EQ(data.front().size(), 43u + 7);
    EXPECT_EQ(data.back().size(), 40u + 7);
    EXPECT_EQ(loader.image(), image);
    // The loader never answers the finish frame, and the run sends the same bytes three times.
    const auto fin = finishFrames();
    ASSERT_EQ(fin.size(), 3u);
    EXPECT_EQ(fin[0], buildFinishFrame(53876, IdHashCRC16(image)));
    EXPECT_EQ(fin[1], fin[0]);
    EXPECT_EQ(fin[2], fin[0]);
    EXPECT_EQ(run->BIN_FRAME_CNT(), 1253);

    // Order of what was sent: restart, two version requests, erase, data, finish, and one
    // version request for the check.
    const auto sent = loader.sent();
    EXPECT_EQ(sent[0], buildRestartFrame());
    EXPECT_EQ(sent[1], buildCommandFrame(host::ACK, cmd::REQ_VERSION));
    EXPECT_EQ(sent[2], buildCommandFrame(host::ACK, cmd::REQ_VERSION));
    EXPECT_EQ(sent[3], buildEraseFrame());
    EXPECT_EQ(sent.back(), buildCommandFrame(host::ACK, cmd::REQ_VERSION));

    const std::vector<std::string> expected = {"重启APP。。。",
                                               "重启APP成功！",
                                               "验证IAP。。。",
                                               "<clear>",
                                               "固件升级开始，发送擦除命令。。。",
                                               "芯片擦除成功，开始传输固件。。。",
                                               "【固件升级成功！！！】",
                                               "未能确认新固件版本"};
    // The whole log is compared, so a retry line or a changed order fails the test.
    EXPECT_EQ(logs(), expected);
    std::lock_guard lock(m_);
    ASSERT_EQ(banners_.size(), 1253u);
    EXPECT_EQ(banners_.front(), "第1帧发送成功！");
    EXPECT_EQ(banners_.back(), "第1253帧发送成功！");
    // Entry k holds the progress with k frames sent, from 0 to 1252, and one more 0 follows at the
    // end: 1253 + 1 entries.
    ASSERT_EQ(progress_.size(), 1254u);
    EXPECT_EQ(progress_.front(), 0) << "the count before the first frame";
    EXPECT_EQ(progress_[1], 1) << "ceil(1/1253 × 100)";
    // 1252 of 1253 frames are 99.92 percent, which rounds up to 100 before the last frame is
    // acknowledged.
    EXPECT_EQ(progress_[1252], 100);
    EXPECT_EQ(progress_.back(), 0) << "back to 0 after the finish frames";
}

TEST_F(UpgradeRunTest, ExactMultipleEndsWithAFullFrameAndWiderFrames) {
    // 996 bytes fill four frames exactly, and no empty fifth frame may follow.
    start(pattern(249 * 4), 249);
    ASSERT_EQ(finish(), UpgradeResult::Done);
    const auto data = framesWithCode(host::IAP_DATA);
    ASSERT_EQ(data.size(), 4u);
    for (const auto& f : data) EXPECT_EQ(f.size(), 256u);
    EXPECT_EQ(loader.image(), pattern(249 * 4));
}

TEST_F(UpgradeRunTest, WrongCommandByteIsRetried) {
    loader.wrongReplyFrame = 2;
    // 100 bytes make three frames, of 43, 43 and 14 bytes, so four data frames in the log mean one
    // retry. A wrong answer has its own log line, different from the one for a time-out.
    start(pattern(100), 43);
    ASSERT_EQ(finish(), UpgradeResult::Done);
    EXPECT_EQ(countLines("校验出错，重试1"), 1);
    EXPECT_EQ(framesWithCode(host::IAP_DATA).size(), 4u) << "frame 2 went twice";
    EXPECT_EQ(loader.image(), pattern(100));
}

struct FailureCase {
    const char* name;
    // Sets the loader's switches before the run starts.
    std::function<void(ScriptedLoader&)> setUp;
    UpgradeResult result;
    // Only the end of the log is compared, so the opening lines that cases have in common need not
    // be listed.
    std::vector<std::string> tail;  // the last log lines
    long retryLines;
    std::size_t dataFrames;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second ::testing::Test base.
class UpgradeFailureTest : public UpgradeRunTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UpgradeFailureTest, EndsWithItsLinesAndNoFinishFrame) {
    const FailureCase& c = GetParam();
    c.setUp(loader);
    // 300 bytes make seven frames, six of 43 bytes and one of 42.
    start(pattern(300), 43);
    ASSERT_EQ(finish(), c.result);
    const auto l = logs();
    ASSERT_GE(l.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(l.end() - static_cast<long>(c.tail.size()), l.end()), c.tail);
    EXPECT_EQ(countLines("等待校验数据超时，重试"), c.retryLines);
    EXPECT_EQ(framesWithCode(host::IAP_DATA).size(), c.dataFrames);
    EXPECT_TRUE(finishFrames().empty());
}

// A given-up attempt logs its time-out line as well, so three restarts without an answer give
// three lines. For frame 3 the count is frames 1 and 2 once each and frame 3 eight times, 10 in
// all. When the finish frames are refused, the seven data frames have already gone. A closed link
// fails in the send call itself, so there is no wait and no retry line.
INSTANTIATE_TEST_SUITE_P(
    Failures, UpgradeFailureTest,
    ::testing::Values(FailureCase{"SilentDevice",
                                  [](ScriptedLoader& l) { l.answerRestart = false; },
                                  UpgradeResult::NoRestart,
                                  {"等待校验数据超时，重试3", "发送失败!", "通信失败，请检查连接！"},
                                  3,
                                  0},
                      FailureCase{"EraseNotAnswered",
                                  [](ScriptedLoader& l) { l.erase = ScriptedLoader::Erase::Silent; },
                                  UpgradeResult::EraseTimeout,
                                  {"固件升级开始，发送擦除命令。。。", "等待超时，请重试！"},
                                  0,
                                  0},
                      FailureCase{"EraseFailed",
                                  [](ScriptedLoader& l) { l.erase = ScriptedLoader::Erase::Failed; },
                                  UpgradeResult::EraseFailed,
                                  {"擦除失败，请重试！"},
                                  0,
                                  0},
                      FailureCase{"EraseAnsweredOtherwise",
                                  [](ScriptedLoader& l) { l.erase = ScriptedLoader::Erase::Unexpected; },
                                  UpgradeResult::EraseUnexpected,
                                  {"通信出错，请检查连接！"},
                                  0,
                                  0},
                      FailureCase{"FrameThreeNeverAcknowledged",
                                  [](ScriptedLoader& l) { l.silentFrame = 3; },
                                  UpgradeResult::FrameFailed,
                                  {"等待校验数据超时，重试8", "发送失败!", "第3帧通信出错，请检查连接！"},
                                  8,
                                  2 + 8},
                      FailureCase{"FinishFramesNeverLeave",
                                  [](ScriptedLoader& l) { l.finishFails = true; },
                                  UpgradeResult::FinishFailed,
                                  {"结束帧发送失败，固件升级未完成，请检查连接！"},
                                  0,
                                  7},
                      FailureCase{"LinkClosedFailsWithoutWaiting",
                                  [](ScriptedLoader& l) { l.linkOpen = false; },
                                  UpgradeResult::NoRestart,
                                  {"重启APP。。。", "发送失败!", "通信失败，请检查连接！"},
                                  0,
                                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeRunTest, StoppedRunSendsNothingMore) {
    loader.silentFrame = 2;
    // The long wait holds the run at frame 2. With the usual 5ms a retry could slip in between the
    // count below and the stop, and the comparison would fail by chance.
    timing.frameWait = 60s;
    start(pattern(500), 43);
    loader.waitSent([](const std::vector<Bytes>& sent) {
        return std::any_of(sent.begin(), sent.end(),
                           [](const Bytes& f) { return f[2] == host::IAP_DATA && readU16(&f[4]) == 2; });
    });
    const std::size_t before = loader.sent().size();
    run->requestStop();
    EXPECT_EQ(finish(), UpgradeResult::Stopped);
    EXPECT_EQ(loader.sent().size(), before);
    // A stop is not a failed send, so neither the general failure line nor the one naming frame 2
    // may appear.
    EXPECT_EQ(countLines("发送失败!"), 0);
    EXPECT_EQ(countLines("第2帧"), 0);
}

TEST_F(UpgradeRunTest, NewFirmwareVersionIsComparedWithTheImage) {
    // With a wait this long only the report can end the version check, not a time-out.
    timing.versionWait = 60s;
    for (const auto& [reported, line] : {std::pair{111, "新固件版本已确认：V1.11"},
                                         std::pair{300, "设备报告的固件版本V3.00与固件文件的V1.11不一致"}}) {
        // Both rounds share one loader, so frames of the first round are still in its list and
        // have to be skipped. Its stored image does not start again either: the two blocks of
        // round one stay, and those of round two are only acknowledged.
        const std::size_t before = loader.sent().size();
        start(pattern(50), 43, 111);
        // The check's version request is the one after the finish frames.
        loader.waitSent([&](const std::vector<Bytes>& sent) {
            // The size is compared first, so the search from position before starts within the
            // list. The last frame must be a version request, and a finish frame must have been
            // sent in this round.
            return sent.size() > before && sent.back()[2] == host::ACK &&
                   std::any_of(sent.begin() + static_cast<long>(before), sent.end(),
                               [](const Bytes& f) { return f[2] == host::IAP && f[5] == IAP_FINISH; });
        });
        // The report comes from the test itself, since the loader does not answer version
        // requests: 111 matches the image, 300 does not.
        run->noteVersionReport(reported);
        ASSERT_EQ(finish(), UpgradeResult::Done);
        EXPECT_EQ(logs().back(), line);
    }
}

// After the finish frames the image is in the device: a stop during the version check ends
// the check, never the success. The check asks again while the loader (version 0) answers.
TEST_F(UpgradeRunTest, VersionCheckWaitsForTheNewFirmwareAndAStopKeepsDone) {
    timing.versionWait = 60s;
    // The short interval makes the run ask again quickly, while the long versionWait keeps the
    // check open until the stop.
    timing.versionInterval = 5ms;
    start(pattern(50), 43, 111);
    auto versionRequestsAfterFinish = [](const std::vector<Bytes>& sent) {
        // With no finish frame yet, the search returns the end and the count is 0, so the wait
        // goes on.
        auto fin = std::find_if(sent.begin(), sent.end(),
                                [](const Bytes& f) { return f[2] == host::IAP && f[5] == IAP_FINISH; });
        return std::count_if(fin, sent.end(), [](const Bytes& f) { return f[2] == host::ACK; });
    };
    loader.waitSent([&](const std::vector<Bytes>& sent) { return versionRequestsAfterFinish(sent) >= 1; });
    // finished() tells that the result is fixed, ended() that the thread's work is over; the
    // version check lies between the two.
    EXPECT_TRUE(run->finished()) << "the result is known before the version check";
    EXPECT_EQ(run->result(), UpgradeResult::Done);
    run->noteVersionReport(0);  // still the loader
    loader.waitSent([&](const std::vector<Bytes>& sent) { return versionRequestsAfterFinish(sent) >= 3; });
    EXPECT_FALSE(run->ended()) << "a loader's report does not end the check";
    // A stop while frames were still going out would give Stopped; at this point it ends the check
    // alone and the result stays Done.
    run->requestStop();
    EXPECT_EQ(finish(), UpgradeResult::Done);
    EXPECT_TRUE(run->ended());
    EXPECT_EQ(logs().back(), "【固件升级成功！！！】") << "no version line after a stop";
}

}  // namespace
