// The station's hooks for the command line: log lines go to standard error as they come
// (from any thread, in order), messages and version labels are kept for the commands, the
// PID edits are a table in memory, and frame events go to a listener while one is set.
// A monitor may run for days: of the log lines and messages only the last kKeptLines each
// are kept in memory (every log line still reaches standard error), and the first drop of
// each says so once.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/command_sender.h"
#include "protocol/station_hooks.h"

namespace zyr::cli {

// Receives the station's frame events (see station_hooks.h).
class FrameListener {
public:
    virtual ~FrameListener() = default;
    virtual void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) = 0;
    virtual void strayBytes(std::span<const uint8_t> bytes, StrayKind kind) = 0;
};

class CliHooks : public StationHooks {
public:
    static constexpr std::size_t kKeptLines = 1000;
    using NoticeFn = std::function<void(const std::string& line)>;

    // `kept`: how many log lines and messages stay in memory. Notices (the drop) go to
    // `notice`, by default standard error.
    explicit CliHooks(std::size_t kept = kKeptLines, NoticeFn notice = {});

    void logLine(std::string_view text) override;
    void messageBox(std::string_view text) override;
    void versionLabels(const VersionLabels& labels) override;
    void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) override;
    void strayBytes(std::span<const uint8_t> bytes, StrayKind kind) override;
    void csvRowRequested() override {
        if (csvRow_) csvRow_();
    }

    // CSV row triggers go to `row` (none: nullptr). Receive-road thread only.
    void setCsvRowListener(std::function<void()> row) { csvRow_ = std::move(row); }

    // Frame events go to `listener` (none: nullptr). Receive-road thread only.
    void setFrameListener(FrameListener* listener) { frames_ = listener; }

    // Log lines reach standard error only while this is on.
    void setEcho(bool on);
    // The log lines kept, oldest first.
    std::vector<std::string> logs();
    // The messages kept, oldest first; messageCount() counts every message ever shown.
    std::vector<std::string> messages() const { return {messages_.begin(), messages_.end()}; }
    std::size_t messageCount() const { return messagesSeen_; }
    const std::string& lastMessage() const { return messages_.back(); }
    // Log lines and messages no longer kept.
    std::size_t droppedLogs();
    std::size_t droppedMessages() const { return messagesSeen_ - messages_.size(); }
    int versionCount() const { return versionCount_; }
    const VersionLabels& labels() const { return labels_; }

private:
    void notice(const std::string& line);

    std::size_t kept_;
    NoticeFn notice_;
    std::mutex m_;
    bool echo_ = true;
    std::deque<std::string> logs_;
    std::size_t logsDropped_ = 0;
    std::deque<std::string> messages_;
    std::size_t messagesSeen_ = 0;
    VersionLabels labels_;
    int versionCount_ = 0;
    FrameListener* frames_ = nullptr;
    std::function<void()> csvRow_;
};

}  // namespace zyr::cli
