#include "link/link_recording.h"

#include <ctime>
#include <filesystem>

#include "capture/capture_recorder.h"
#include "link/link_texts.h"
#include "protocol/station_hooks.h"
#include "protocol/ui_text.h"
#include "ui/log_categories.h"
#include "ui/platform.h"

namespace zyr {

LinkRecording::LinkRecording(StationHooks& hooks, QObject* parent) : QObject(parent), hooks_(hooks) {}

LinkRecording::~LinkRecording() = default;

std::string LinkRecording::captureFileName(std::chrono::system_clock::time_point when, std::string_view mode) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    const std::tm local = platform::localTime(t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(stamp) + "-" + std::string(mode) + std::string(capture::kExtension);
}

void LinkRecording::setRecordRawData(bool on, const std::string& capturesFolder) {
    recordRawData_ = on;
    capturesFolder_ = capturesFolder;
    recordFile_.clear();
}

void LinkRecording::recordOpeningsTo(const std::string& path) {
    recordRawData_ = true;
    recordFile_ = path;
}

void LinkRecording::startForOpening(const capture::Header& header, std::string_view mode) {
    namespace fs = std::filesystem;
    if (!recordRawData_) return;
    std::string error;
    if (!recordFile_.empty()) {
        if (!start(recordFile_, header, error)) hooks_.logLine(linkText(link_text::kRecordingFailed) + error);
        return;
    }
    std::error_code ec;
    fs::create_directories(capturesFolder_, ec);
    const std::string name = captureFileName(std::chrono::system_clock::now(), mode);
    fs::path path = fs::path(capturesFolder_) / name;
    // Two openings within one second get files of their own.
    for (int n = 2; fs::exists(path, ec); ++n)
        path = fs::path(capturesFolder_) / (name.substr(0, name.size() - capture::kExtension.size()) + "-" +
                                            std::to_string(n) + std::string(capture::kExtension));
    if (!start(path.string(), header, error)) hooks_.logLine(linkText(link_text::kRecordingFailed) + error);
}

bool LinkRecording::start(const std::string& path, const capture::Header& header, std::string& error) {
    stop();
    error_.clear();
    auto recorder = std::make_unique<capture::CaptureRecorder>();
    const uint64_t generation = ++generation_;
    recorder->onError = [this, generation](const std::string& why) {
        QMetaObject::invokeMethod(
            this, [this, generation, why] { failed(generation, why); }, Qt::QueuedConnection);
    };
    // The appending thread (this one) says it, once per recording; the log pane is safe to
    // call from any thread.
    recorder->onDropped = [this](const std::string& file) {
        hooks_.logLine(textArgs(tr("记录原始数据: 磁盘写入跟不上, 开始丢弃数据: %1").toStdString(), {file}));
    };
    if (!recorder->open(path, header, error)) {
        error_ = error;
        return false;
    }
    recorder_ = std::move(recorder);
    path_ = path;
    qCInfo(lcCapture).noquote() << "capture started:" << QString::fromStdString(path);
    hooks_.logLine(linkText(link_text::kRecordingStarted) + path);
    emit changed(QString::fromStdString(path));
    return true;
}

void LinkRecording::stop() {
    if (!recorder_) return;
    // Close before the recorder goes: its last flush may still report a failure.
    auto recorder = std::move(recorder_);
    ++generation_;
    qCInfo(lcCapture).noquote() << "capture ending:" << QString::fromStdString(recorder->path()) << "dropped"
                                << recorder->droppedBytes() << "bytes";
    if (!recorder->close()) {
        error_ = recorder->error();
        hooks_.logLine(linkText(link_text::kRecordingFailed) + error_);
    }
    if (const uint64_t dropped = recorder->droppedBytes())
        hooks_.logLine(textArgs(tr("记录原始数据: 共丢弃 %1 字节: %2").toStdString(),
                                {std::to_string(dropped), recorder->path()}));
    emit changed(QString());
}

void LinkRecording::append(capture::Direction direction, std::span<const uint8_t> bytes) {
    if (recorder_) recorder_->append(direction, bytes);
}

void LinkRecording::failed(uint64_t generation, const std::string& why) {
    if (generation != generation_ || !recorder_) return;
    qCInfo(lcCapture).noquote() << "capture failed:" << QString::fromStdString(why);
    error_ = why;
    hooks_.logLine(linkText(link_text::kRecordingFailed) + why);
    ++generation_;
    recorder_->close();
    recorder_.reset();
    emit changed(QString());
}

}  // namespace zyr
