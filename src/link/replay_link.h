// The replay link ("回放"): feeds a capture file into the receive road at its recorded
// timing, as if its device were sending again, so every page works as it did live.
//
// It is read-only: a write is refused, and "回放中，不发送" is said once per opening (a
// joystick would repeat it 50 times a second); the link stays open. The
// speed (1×, 2×, 4×, 8× or as fast as possible), pause and a jump to any point can change
// while it runs; a jump restarts from the last received chunk at or before the point and
// says so (jumped()), so the views and the receive buffer can start afresh. At full speed
// chunks are fed in batches with the event loop turning in between, so the window stays live.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

#include "capture/capture_format.h"
#include "capture/replay_cursor.h"
#include "link/link.h"

namespace zyr {

// Marked for translation and shown translated in the context "ReplayLink"; kMode is also the
// stored link mode, which stays as it is.
namespace replay_text {
inline constexpr std::string_view kMode = QT_TRANSLATE_NOOP("ReplayLink", "回放");
inline constexpr std::string_view kNoSend = QT_TRANSLATE_NOOP("ReplayLink", "回放中，不发送");
inline constexpr std::string_view kNotACapture = QT_TRANSLATE_NOOP("ReplayLink", "不是记录文件, 无法回放: ");
inline constexpr std::string_view kCannotRead = QT_TRANSLATE_NOOP("ReplayLink", "无法读取记录文件: ");
inline constexpr std::string_view kIsFolder = QT_TRANSLATE_NOOP("ReplayLink", "是文件夹, 不是记录文件, 无法回放: ");
inline constexpr std::string_view kIsPipe = QT_TRANSLATE_NOOP("ReplayLink", "是管道, 不是记录文件, 无法回放: ");
inline constexpr std::string_view kIsDevice = QT_TRANSLATE_NOOP("ReplayLink", "是设备, 不是记录文件, 无法回放: ");
inline constexpr std::string_view kTooLarge = QT_TRANSLATE_NOOP("ReplayLink", "记录文件超过2 GiB, 无法回放: ");
inline constexpr std::string_view kFinished = QT_TRANSLATE_NOOP("ReplayLink", "回放结束");
}  // namespace replay_text

class ReplayLink : public Link {
    Q_OBJECT
public:
    // Chunks fed per turn of the event loop at full speed.
    static constexpr int kBatch = 64;
    // How early a chunk may go: half the timers' millisecond.
    static constexpr uint64_t kEarlyMicros = 500;

    explicit ReplayLink(QObject* parent = nullptr);
    ~ReplayLink() override;

    // Reads the capture named by the settings' replay file and starts feeding it. A folder,
    // a pipe, a device or a file over capture::kMaxCaptureFileBytes is refused unread.
    bool open(const LinkOpenRequest& request, LinkOpenError& error) override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool write(std::span<const uint8_t> bytes) override;
    LinkWriteFailure writeFailure() const override;
    LinkDisplay display() const override;
    // The station decodes as on the link the capture was made on (HID zero bytes).
    std::optional<T_Link_Model> modelWhileOpen() const override;

    // 1, 2, 4, 8 ... or capture::ReplayCursor::kFullSpeed.
    void setSpeed(int speed);
    int speed() const;
    void setPaused(bool paused);
    bool paused() const;
    // Jumps to `micros` since the capture's start.
    void seek(uint64_t micros);
    uint64_t position() const;
    uint64_t duration() const;
    bool finished() const;
    const capture::Capture& capture() const { return capture_; }

signals:
    // A jump: what the views show belongs to another time now.
    void jumped();
    // Speed, pause or end changed.
    void stateChanged();

private:
    uint64_t wall() const;
    void feed();
    void schedule();

    std::vector<uint8_t> bytes_;
    capture::Capture capture_;
    std::unique_ptr<capture::ReplayCursor> cursor_;
    std::string fileName_;
    QElapsedTimer clock_;
    QTimer timer_;
    bool open_ = false;
    bool finishedLogged_ = false;
    // The refusal of a write has been said since the opening.
    mutable bool noSendLogged_ = false;
};

}  // namespace zyr
