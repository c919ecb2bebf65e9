#include "binup/upgrade_run.h"

#include "binup/firmware_image.h"
#include "binup/iap_frames.h"
#include "protocol/command_sender.h"
#include "protocol/station.h"
#include "protocol/ui_text.h"

namespace zyr::binup {

TBinUpdataThread::TBinUpdataThread(Station& station, SendFn send, UpgradeJob job, UpgradeCallbacks callbacks,
                                   UpgradeTiming timing)
    : station_(station),
      send_(std::move(send)),
      job_(std::move(job)),
      cb_(std::move(callbacks)),
      timing_(timing),
      thread_([this](std::stop_token st) { Execute(std::move(st)); }) {}

TBinUpdataThread::~TBinUpdataThread() {
    requestStop();
    join();
}

void TBinUpdataThread::requestStop() {
    stopped_.store(true);
    thread_.request_stop();
}

void TBinUpdataThread::join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TBinUpdataThread::noteVersionReport(int swVersionX100) {
    reportedSw_.store(swVersionX100);
    versionEvent_.set();
}

bool TBinUpdataThread::send(std::span<const uint8_t> bytes) {
    if (stopped_.load()) return false;
    return send_(bytes);
}

bool TBinUpdataThread::IAP_SEND_MULTTIMES(std::span<const uint8_t> bytes, uint8_t check, int tims, milliseconds time) {
    std::optional<IapFollowUp::Taken> none;
    Owed owed;
    if (!sendAcknowledged(bytes, check, tims, time, std::nullopt, {}, none, &owed)) return false;
    absorbOwedReplies(owed);
    return true;
}

bool TBinUpdataThread::replyAfter(uint64_t seen, std::chrono::steady_clock::time_point deadline) {
    // The count grows before the event is set, and is read after each reset: no reply is
    // missed, and a reply to an earlier frame (the event left set) is not taken for one to
    // this frame.
    ManualResetEvent& ev = station_.Event_IAPCommand;
    while (station_.IAPReplyCount.load() <= seen) {
        if (!ev.waitUntil(deadline, stop_)) return station_.IAPReplyCount.load() > seen;
        ev.reset();
    }
    return true;
}

bool TBinUpdataThread::sendAcknowledged(std::span<const uint8_t> bytes, uint8_t check, int tims, milliseconds time,
                                        std::optional<IapFollowUp::Taken> sentAlready, std::span<const uint8_t> next,
                                        std::optional<IapFollowUp::Taken>& nextTaken, Owed* owed) {
    IapFollowUp& followUp = station_.IAPFollowUp;
    nextTaken.reset();
    int sent = 0;        // attempts that reached the link
    uint64_t first = 0;  // the reply count before the first of them
    auto note = [&](uint64_t seen) {
        if (sent++ == 0) first = seen;
        if (owed) *owed = Owed{first, sent, std::chrono::steady_clock::now(), time};
    };
    for (int i = 1; i <= tims; ++i) {
        if (stop_.stop_requested()) return false;
        uint64_t seen = 0;
        if (i == 1 && sentAlready) {
            // The receive road sent the first attempt when the frame before was acknowledged.
            if (sentAlready->outcome != IapFollowUp::Outcome::Sent) continue;
            seen = sentAlready->sentAfterReply;
        } else {
            seen = station_.IAPReplyCount.load();
            if (!send(bytes)) continue;
        }
        note(seen);
        // Armed only once this frame is out, and only on its first attempt: a late reply to
        // an earlier frame, or to an earlier attempt of this one, cannot send the next frame.
        const bool armed = !next.empty() && sent == 1;
        if (armed)
            followUp.arm(this, std::vector<uint8_t>(next.begin(), next.end()), check,
                         [this](std::span<const uint8_t> b) { return send(b); });
        const bool replied = replyAfter(seen, std::chrono::steady_clock::now() + time);
        const IapFollowUp::Taken taken = armed ? followUp.disarm(this) : IapFollowUp::Taken{};
        if (taken.outcome != IapFollowUp::Outcome::NotSent) {
            // The road saw the acknowledgement (and sent the next frame).
            nextTaken = taken;
            return true;
        }
        if (!replied) {
            if (stop_.stop_requested()) return false;
            cb_.log(textArgs(uiText("UpgradeRun", "等待校验数据超时，重试%1"), {std::to_string(i)}));
            continue;
        }
        if ((station_.IAPReply.load() >> 16) == check) return true;
        cb_.log(textArgs(uiText("UpgradeRun", "校验出错，重试%1"), {std::to_string(i)}));
    }
    if (!stop_.stop_requested()) cb_.log(uiText("UpgradeRun", "发送失败!"));
    return false;
}

void TBinUpdataThread::absorbOwedReplies(const Owed& owed) {
    // A frame sent more than once is answered more than once: one reply acknowledged it, the
    // others may still be on their way. Taken for the next frame, such a late reply would
    // acknowledge a frame the loader never got. Wait until every attempt was answered, or
    // until two waits after the last attempt left; a reply that has not come by then was lost.
    if (owed.attempts <= 1) return;
    const uint64_t all = owed.firstSeen + static_cast<uint64_t>(owed.attempts);
    const auto deadline = owed.lastSend + 2 * owed.wait;
    ManualResetEvent& ev = station_.Event_IAPCommand;
    while (station_.IAPReplyCount.load() < all) {
        if (!ev.waitUntil(deadline, stop_)) break;
        ev.reset();
    }
}

void TBinUpdataThread::requestVersion() {
    const auto frame = buildCommandFrame(host::ACK, cmd::REQ_VERSION);
    send(frame);
}

void TBinUpdataThread::Execute(std::stop_token stop) {
    stop_ = std::move(stop);
    UpgradeResult r = run();
    // A stop after the finish frames left changes nothing: the image is in the device.
    if (r != UpgradeResult::Done && stop_.stop_requested()) r = UpgradeResult::Stopped;
    result_.store(r);
    cb_.finished(r);
    if (r == UpgradeResult::Done) checkNewVersion();
    ended_.store(true);
}

UpgradeResult TBinUpdataThread::run() {
    const int64_t length = static_cast<int64_t>(job_.image.size());
    const int frameLen = job_.frameLen;
    const int N = frameCount(length, frameLen);
    if (N > kMaxFrames) {
        cb_.log(textArgs(uiText("UpgradeRun", "固件过大：需要%1帧，超过65535帧，无法升级！"), {std::to_string(N)}));
        return UpgradeResult::TooLarge;
    }

    cb_.log(uiText("UpgradeRun", "重启APP。。。"));
    if (!IAP_SEND_MULTTIMES(buildRestartFrame(), IAP_RESTART, timing_.restartTries, timing_.restartWait)) {
        if (!stop_.stop_requested()) cb_.log(uiText("UpgradeRun", "通信失败，请检查连接！"));
        return UpgradeResult::NoRestart;
    }
    cb_.log(uiText("UpgradeRun", "重启APP成功！"));
    cb_.log(uiText("UpgradeRun", "验证IAP。。。"));
    cb_.clearDeviceVersion();
    requestVersion();
    requestVersion();

    cb_.log(uiText("UpgradeRun", "固件升级开始，发送擦除命令。。。"));
    // Only a reply counted after the erase frame answers it (not a late one to the restart).
    const uint64_t beforeErase = station_.IAPReplyCount.load();
    send(buildEraseFrame());
    if (!replyAfter(beforeErase, std::chrono::steady_clock::now() + timing_.eraseWait)) {
        if (stop_.stop_requested()) return UpgradeResult::Stopped;
        cb_.log(uiText("UpgradeRun", "等待超时，请重试！"));
        return UpgradeResult::EraseTimeout;
    }
    const uint32_t reply = station_.IAPReply.load();
    const uint8_t command = static_cast<uint8_t>(reply >> 16);
    const uint16_t result = static_cast<uint16_t>(reply & 0xFF);
    if (command == IAP_ERASE && result == 1) {
        cb_.log(uiText("UpgradeRun", "芯片擦除成功，开始传输固件。。。"));
    } else if (command == IAP_ERASE && result == 0) {
        cb_.log(uiText("UpgradeRun", "擦除失败，请重试！"));
        return UpgradeResult::EraseFailed;
    } else {
        cb_.log(uiText("UpgradeRun", "通信出错，请检查连接！"));
        return UpgradeResult::EraseUnexpected;
    }

    int cnt = 0;
    frameCnt_.store(0);
    auto frameAt = [&](int index) {
        const int64_t offset = static_cast<int64_t>(index) * frameLen;
        const int64_t n = std::min<int64_t>(frameLen, length - offset);
        return buildImageFrame(
            static_cast<uint16_t>(index + 1),
            std::span(job_.image).subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(n)));
    };
    std::vector<uint8_t> frame = frameAt(0);
    std::optional<IapFollowUp::Taken> sentAlready;
    while (static_cast<int64_t>(cnt) * frameLen < length) {
        const int k = cnt + 1;
        const bool last = static_cast<int64_t>(k) * frameLen >= length;
        const std::vector<uint8_t> next = last ? std::vector<uint8_t>{} : frameAt(k);
        std::optional<IapFollowUp::Taken> nextTaken;
        Owed owed;
        if (!sendAcknowledged(frame, IAP_DATA, timing_.frameTries, timing_.frameWait, sentAlready, next, nextTaken,
                              &owed)) {
            if (stop_.stop_requested()) return UpgradeResult::Stopped;
            cb_.log(textArgs(uiText("UpgradeRun", "第%1帧通信出错，请检查连接！"), {std::to_string(k)}));
            return UpgradeResult::FrameFailed;
        }
        cb_.banner(textArgs(uiText("UpgradeRun", "第%1帧发送成功！"), {std::to_string(k)}));
        // The bar shows the share sent before this frame.
        cb_.progress(static_cast<int>((static_cast<int64_t>(cnt) * 100 + N - 1) / N));
        cnt = k;
        frameCnt_.store(cnt);
        cb_.frameAcknowledged(k, N);
        frame = next;
        sentAlready = nextTaken;
        absorbOwedReplies(owed);
    }

    const auto finish = buildFinishFrame(static_cast<uint32_t>(length), job_.crc);
    int finishSent = 0;
    for (int i = 0; i < 3; ++i) finishSent += send(finish) ? 1 : 0;
    if (stop_.stop_requested()) return UpgradeResult::Stopped;
    if (finishSent == 0) {
        // Without a finish frame the loader never checks the image nor starts it.
        cb_.log(uiText("UpgradeRun", "结束帧发送失败，固件升级未完成，请检查连接！"));
        return UpgradeResult::FinishFailed;
    }
    cb_.log(uiText("UpgradeRun", "【固件升级成功！！！】"));
    cb_.progress(0);
    return UpgradeResult::Done;
}

// The new firmware's first version report tells whether the device runs the image sent. The
// loader needs a moment to check the image and jump to it, and while it runs it reports
// software version 0: ask again every version interval until the firmware itself answers or
// the wait is over.
void TBinUpdataThread::checkNewVersion() {
    const auto deadline = std::chrono::steady_clock::now() + timing_.versionWait;
    int reported = -1;
    while (reported <= 0 && !stop_.stop_requested() && std::chrono::steady_clock::now() < deadline) {
        versionEvent_.reset();
        requestVersion();
        const auto ask = std::min(deadline, std::chrono::steady_clock::now() + timing_.versionInterval);
        while (versionEvent_.waitUntil(ask, stop_)) {
            versionEvent_.reset();
            reported = reportedSw_.load();
            if (reported > 0) break;  // the new firmware; 0 is the loader, still checking
        }
    }
    if (stop_.stop_requested()) return;
    if (reported <= 0) {
        cb_.log(uiText("UpgradeRun", "未能确认新固件版本"));
    } else if (!job_.imageSwVersion) {
        cb_.log(textArgs(uiText("UpgradeRun", "设备报告固件版本：%1"), {versionText(reported)}));
    } else if (reported == *job_.imageSwVersion) {
        cb_.log(textArgs(uiText("UpgradeRun", "新固件版本已确认：%1"), {versionText(reported)}));
    } else {
        cb_.log(textArgs(uiText("UpgradeRun", "设备报告的固件版本%1与固件文件的%2不一致"),
                         {versionText(reported), versionText(*job_.imageSwVersion)}));
    }
}

}  // namespace zyr::binup
