/*
 * One mutex guards the log lines, the echo switch and the PID table, so several threads may use
 * them. Messages, version labels and the frame listener are reached without it. PID values are
 * kept as plain ints and become unsigned 16-bit only when pidTable hands them out.
 */
#include "cli/cli_hooks.h"

#include <cstdio>

namespace zyr::cli {

void CliHooks::logLine(std::string_view text) {
    std::lock_guard lock(m_);
    logs_.emplace_back(text);
    if (echo_) {
        // The precision bounds the print, since a string_view need not end in a zero byte.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    }
}

void CliHooks::messageBox(std::string_view text) { messages_.emplace_back(text); }

void CliHooks::versionLabels(const VersionLabels& labels) {
    labels_ = labels;
    ++versionCount_;
}

void CliHooks::setPidEditValue(int group, int term, int value) {
    std::lock_guard lock(m_);
    // Groups count from 1 and terms from 0: group 18, term 2 is pid_[17][2].
    if (group >= 1 && group <= 18 && term >= 0 && term < 3) pid_[group - 1][term] = value;
}

int CliHooks::pidEditValue(int group, int term) {
    std::lock_guard lock(m_);
    return group >= 1 && group <= 18 && term >= 0 && term < 3 ? pid_[group - 1][term] : 0;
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
    return logs_;
}

void CliHooks::setPidTable(const PidTable& table) {
    std::lock_guard lock(m_);
    for (int g = 0; g < 18; ++g)
        for (int t = 0; t < 3; ++t) pid_[g][t] = table[g][t];
}

PidTable CliHooks::pidTable() {
    std::lock_guard lock(m_);
    PidTable t{};
    // Keeps the low 16 bits, so an edit of -1 leaves as 65535.
    for (int g = 0; g < 18; ++g)
        for (int k = 0; k < 3; ++k) t[g][k] = static_cast<uint16_t>(pid_[g][k] & 0xFFFF);
    return t;
}

}  // namespace zyr::cli
