#include "cli/cli_hooks.h"

#include <cstdio>

namespace zyr::cli {

CliHooks::CliHooks(std::size_t kept, NoticeFn notice) : kept_(kept < 1 ? 1 : kept), notice_(std::move(notice)) {}

void CliHooks::notice(const std::string& line) {
    if (notice_) {
        notice_(line);
        return;
    }
    std::fprintf(stderr, "zyrgs-cli: %s\n", line.c_str());
    std::fflush(stderr);
}

void CliHooks::logLine(std::string_view text) {
    std::lock_guard lock(m_);
    logs_.emplace_back(text);
    if (logs_.size() > kept_) {
        logs_.pop_front();
        if (logsDropped_++ == 0)
            notice("only the last " + std::to_string(kept_) + " log lines are kept in memory from now on");
    }
    if (echo_) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    }
}

void CliHooks::messageBox(std::string_view text) {
    messages_.emplace_back(text);
    ++messagesSeen_;
    if (messages_.size() > kept_) {
        messages_.pop_front();
        if (messagesSeen_ - messages_.size() == 1)
            notice("only the last " + std::to_string(kept_) + " messages are kept in memory from now on");
    }
}

std::size_t CliHooks::droppedLogs() {
    std::lock_guard lock(m_);
    return logsDropped_;
}

void CliHooks::versionLabels(const VersionLabels& labels) {
    labels_ = labels;
    ++versionCount_;
}

void CliHooks::frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) {
    if (frames_) frames_->frameAccepted(code, bytes, status);
}

void CliHooks::strayBytes(std::span<const uint8_t> bytes, StrayKind kind) {
    if (frames_) frames_->strayBytes(bytes, kind);
}

void CliHooks::setEcho(bool on) {
    std::lock_guard lock(m_);
    echo_ = on;
}

std::vector<std::string> CliHooks::logs() {
    std::lock_guard lock(m_);
    return {logs_.begin(), logs_.end()};
}

}  // namespace zyr::cli
