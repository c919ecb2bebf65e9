/*
 * Holds the fixed texts of the setup page and the step logic of the six-face calibration. A
 * sequence runs as start, then answer and pauseOver in turn; pauseOver alone moves to the next
 * step, and a refused answer or the last face resets it to idle.
 */
#include "setup/setup_core.h"

#include <string>

namespace zyr::setup {

namespace {

constexpr std::array<std::string_view, kPidGroups> kGroupNames = {
    "ROL速率",  "PIT速率", "YAW速率", "自稳ROL", "自稳PIT", "自稳YAW", "高度速率", "高度保持", "位置速率",
    "位置保持", "PID11",   "PID12",   "PID13",   "PID14",   "PID15",   "PID16",    "PID17",    "PID18"};

constexpr std::array<std::string_view, kSixFaces> kSixFaceTexts = {
    "请将飞行器水平稳定放置，然后点击确定。",         "请将飞行器机头朝上垂直稳定放置，然后点击确定。",
    "请将飞行器左侧朝上垂直稳定放置，然后点击确定。", "请将飞行器右侧朝上垂直稳定放置，然后点击确定。",
    "请将飞行器机尾朝上垂直稳定放置，然后点击确定。", "请将飞行器背面朝上水平稳定放置，然后点击确定。",
};

}  // namespace

std::string_view pidGroupName(int group) {
    if (group < 1 || group > kPidGroups) return {};
    return kGroupNames[static_cast<std::size_t>(group - 1)];
}

std::string sixFaceCaption(int step) { return "传感器六面校准:" + std::to_string(step); }

std::string_view sixFaceText(int step) {
    if (step < 1 || step > kSixFaces) return {};
    return kSixFaceTexts[static_cast<std::size_t>(step - 1)];
}

bool SixFaceSequence::start() {
    if (running()) return false;
    step_ = 1;
    paused_ = false;
    return true;
}

SixFaceSequence::Outcome SixFaceSequence::answer(bool ok) {
    if (!ok) {
        reset();
        return {cmd::kSixFaceAbandon, false};
    }
    // Must be computed before reset() clears step_: face 3 gives 0x20 + 3 = 0x23.
    const auto command = static_cast<uint8_t>(cmd::kSixFaceAbandon + step_);
    if (step_ >= kSixFaces) {
        reset();
        return {command, false};
    }
    paused_ = true;
    return {command, true};
}

void SixFaceSequence::pauseOver() {
    // A late call after reset() finds paused_ false and so cannot advance an idle sequence.
    if (!paused_) return;
    paused_ = false;
    ++step_;
}

}  // namespace zyr::setup
