// Raw-data captures of the open link: the switch "记录原始数据" (a new capture in the
// captures folder at every opening), a capture to a chosen file, the recorder that writes
// on a thread of its own, and its failures and drops in the log. The link manager owns one,
// hands it every chunk both ways, and says when a link opens or closes.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "capture/capture_format.h"

namespace zyr {

class StationHooks;
namespace capture {
class CaptureRecorder;
}

class LinkRecording : public QObject {
    Q_OBJECT
public:
    explicit LinkRecording(StationHooks& hooks, QObject* parent = nullptr);
    ~LinkRecording() override;

    // The switch: while on, every opening records to a new capture in `capturesFolder`
    // (made when missing). Starting or stopping a capture of a link open now is the link
    // manager's (it knows the link).
    void setRecordRawData(bool on, const std::string& capturesFolder);
    bool recordRawData() const { return recordRawData_; }
    // Every later opening records to `path` (replaced at each opening), from its first byte.
    void recordOpeningsTo(const std::string& path);

    // A link of `mode` opened with this header: starts its capture when the switch is on.
    void startForOpening(const capture::Header& header, std::string_view mode);
    // Records to `path` from now until stop(). False with `error` when the file cannot be made.
    bool start(const std::string& path, const capture::Header& header, std::string& error);
    // Ends the capture: the last blocks are written, a failure and the bytes dropped logged.
    void stop();
    // A refusal to start (no link, a replay): remembered as the last error.
    void refuse(const std::string& why) { error_ = why; }

    // Every chunk of the open link, in the order it went or came; nothing while not recording.
    void append(capture::Direction direction, std::span<const uint8_t> bytes);

    bool recording() const { return recorder_ != nullptr; }
    // The capture being written, or the last one; why the last one could not start or
    // stopped early (empty when it did not).
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

    // Name of a capture started at `when` (local time) on a link of `mode`.
    static std::string captureFileName(std::chrono::system_clock::time_point when, std::string_view mode);

signals:
    // A capture started (its path) or ended (empty).
    void changed(const QString& path);

private:
    // The recorder reported a failed write (on its thread): stop on this one.
    void failed(uint64_t generation, const std::string& why);

    StationHooks& hooks_;
    bool recordRawData_ = false;
    std::string capturesFolder_;
    std::string recordFile_;  // recordOpeningsTo
    std::string error_;
    std::unique_ptr<capture::CaptureRecorder> recorder_;
    std::string path_;
    uint64_t generation_ = 0;
};

}  // namespace zyr
