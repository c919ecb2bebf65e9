// The in-application upgrade, TBinUpdataThread: restart the device into its loader, ask for
// its version, erase, send the image in numbered frames (each acknowledged before the next
// leaves), send the finish frame with length and CRC three times, then wait a little for
// the new firmware's version report.
//
// It runs on a thread of its own so the receive road, which decodes the loader's replies
// and sets Event_IAPCommand, keeps running. Reply fields are read only after a signalled
// wait. Every time-out and retry count is a parameter (UpgradeTiming), so tests run it
// with short ones. A stopped run sends nothing more and its waits end at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "protocol/iap_follow_up.h"
#include "protocol/manual_reset_event.h"

namespace zyr {
class Station;
}

namespace zyr::binup {

using std::chrono::milliseconds;

struct UpgradeTiming {
    milliseconds restartWait{1000};
    int restartTries = 3;
    milliseconds eraseWait{10000};
    milliseconds frameWait{500};
    int frameTries = 8;
    // After the finish frames: how long to wait for the new firmware's version report, and
    // how often to ask for it meanwhile (the loader answers 0 until it has started the image).
    milliseconds versionWait{5000};
    milliseconds versionInterval{500};
};

enum class UpgradeResult : uint8_t {
    Running,
    Done,             // every frame acknowledged and the finish frames sent
    NoRestart,        // restart not acknowledged
    EraseTimeout,     // no reply to the erase frame
    EraseFailed,      // the loader reported that the erase failed
    EraseUnexpected,  // another reply came to the erase frame
    FrameFailed,      // a data frame was never acknowledged
    FinishFailed,     // every frame acknowledged, but no finish frame reached the link
    TooLarge,         // the image needs more frames than a 16-bit frame number counts
    Stopped,          // stopped from outside
};

// What to send: the image body, its CRC and the image bytes per frame (FRAME_LEN).
struct UpgradeJob {
    std::vector<uint8_t> image;
    uint16_t crc = 0;
    int frameLen = 43;
    // The software version ×100 of a ".zyr" image's header; none for a custom image.
    std::optional<int> imageSwVersion;
};

// Reports of a run. All are called on the run's thread; the owner hands them to its own.
struct UpgradeCallbacks {
    std::function<void(const std::string&)> log = [](const std::string&) {};
    // "第k帧发送成功！" for the status banner.
    std::function<void(const std::string&)> banner = [](const std::string&) {};
    // The progress bar, 0 .. 100.
    std::function<void(int)> progress = [](int) {};
    // Frame k of N was acknowledged.
    std::function<void(int, int)> frameAcknowledged = [](int, int) {};
    // Clears the snapshot's identity fields (hardware type and versions) before the loader
    // is asked for its version; the owner runs it on the receive road's thread.
    std::function<void()> clearDeviceVersion = [] {};
    // The run has its result. After Done only the check of the new firmware's version
    // follows (log lines only); after anything else this is the last call.
    std::function<void(UpgradeResult)> finished = [](UpgradeResult) {};
};

class TBinUpdataThread {
public:
    using SendFn = std::function<bool(std::span<const uint8_t>)>;

    // Starts at once. `send` is DATA_SEND_BYTES; it may be called from this run's thread.
    TBinUpdataThread(Station& station, SendFn send, UpgradeJob job, UpgradeCallbacks callbacks,
                     UpgradeTiming timing = {});
    ~TBinUpdataThread();  // stops and joins
    TBinUpdataThread(const TBinUpdataThread&) = delete;
    TBinUpdataThread& operator=(const TBinUpdataThread&) = delete;

    // Stops the run: no frame leaves after this returns, except one already handed to the
    // link. Any thread.
    void requestStop();
    bool stopRequested() const { return stopped_.load(); }
    void join();
    bool finished() const { return result_.load() != UpgradeResult::Running; }
    // The thread has nothing more to do (after Done: the version check is over too).
    bool ended() const { return ended_.load(); }
    UpgradeResult result() const { return result_.load(); }
    // Data frames acknowledged so far.
    int BIN_FRAME_CNT() const { return frameCnt_.load(); }

    // The device reported its version (software version ×100). Any thread.
    void noteVersionReport(int swVersionX100);

    // Acknowledged send of one upgrade frame: up to `tims` attempts, each waiting `time` for
    // a reply whose command byte is `check`. Replies still owed to earlier attempts are
    // taken in before it returns true.
    bool IAP_SEND_MULTTIMES(std::span<const uint8_t> bytes, uint8_t check, int tims, milliseconds time);

private:
    // IAP_SEND_MULTTIMES for a data frame: `sentAlready` tells that the receive road sent
    // the first attempt (and when); `next`, when not empty, is handed to the road to go out
    // on this frame's acknowledgement, and `nextTaken` says whether it did.
    // `owed`, when given, receives how many attempts reached the link and the reply count
    // before the first of them.
    struct Owed {
        uint64_t firstSeen = 0;
        int attempts = 0;
        std::chrono::steady_clock::time_point lastSend;
        milliseconds wait{0};  // the wait of each attempt
    };
    bool sendAcknowledged(std::span<const uint8_t> bytes, uint8_t check, int tims, milliseconds time,
                          std::optional<IapFollowUp::Taken> sentAlready, std::span<const uint8_t> next,
                          std::optional<IapFollowUp::Taken>& nextTaken, Owed* owed);
    // Waits until the replies owed to every attempt of an acknowledged frame are in.
    void absorbOwedReplies(const Owed& owed);
    // A loader reply counted after `seen` came before the deadline.
    bool replyAfter(uint64_t seen, std::chrono::steady_clock::time_point deadline);
    void Execute(std::stop_token stop);
    UpgradeResult run();
    bool send(std::span<const uint8_t> bytes);
    void requestVersion();
    void checkNewVersion();

    Station& station_;
    SendFn send_;
    UpgradeJob job_;
    UpgradeCallbacks cb_;
    UpgradeTiming timing_;
    std::stop_token stop_;
    std::atomic<bool> stopped_{false};
    std::atomic<UpgradeResult> result_{UpgradeResult::Running};
    std::atomic<bool> ended_{false};
    std::atomic<int> frameCnt_{0};
    ManualResetEvent versionEvent_;
    std::atomic<int> reportedSw_{-1};
    std::jthread thread_;  // last member: starts after everything else is ready
};

}  // namespace zyr::binup
