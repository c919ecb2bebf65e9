#include "setup/setup_core.h"

#include <string>

#include "protocol/ui_text.h"

namespace zyr::setup {

namespace {

// The names as the PID table file stores them; the page shows them translated.
constexpr std::array<std::string_view, kPidGroups> kGroupNames = {
    ZYR_TEXT_NOOP("SetupCore", "ROL速率"),
    ZYR_TEXT_NOOP("SetupCore", "PIT速率"),
    ZYR_TEXT_NOOP("SetupCore", "YAW速率"),
    ZYR_TEXT_NOOP("SetupCore", "自稳ROL"),
    ZYR_TEXT_NOOP("SetupCore", "自稳PIT"),
    ZYR_TEXT_NOOP("SetupCore", "自稳YAW"),
    ZYR_TEXT_NOOP("SetupCore", "高度速率"),
    ZYR_TEXT_NOOP("SetupCore", "高度保持"),
    ZYR_TEXT_NOOP("SetupCore", "位置速率"),
    ZYR_TEXT_NOOP("SetupCore", "位置保持"),
    "PID11",
    "PID12",
    "PID13",
    "PID14",
    "PID15",
    "PID16",
    "PID17",
    "PID18",
};

constexpr std::array<const char*, kSixFaces> kSixFaceTexts = {
    ZYR_TEXT_NOOP("SetupCore", "请将飞行器水平稳定放置，然后点击确定。"),
    ZYR_TEXT_NOOP("SetupCore", "请将飞行器机头朝上垂直稳定放置，然后点击确定。"),
    ZYR_TEXT_NOOP("SetupCore", "请将飞行器左侧朝上垂直稳定放置，然后点击确定。"),
    ZYR_TEXT_NOOP("SetupCore", "请将飞行器右侧朝上垂直稳定放置，然后点击确定。"),
    ZYR_TEXT_NOOP("SetupCore", "请将飞行器机尾朝上垂直稳定放置，然后点击确定。"),
    ZYR_TEXT_NOOP("SetupCore", "请将飞行器背面朝上水平稳定放置，然后点击确定。"),
};

}  // namespace

std::string_view pidGroupName(int group) {
    if (group < 1 || group > kPidGroups) return {};
    return kGroupNames[static_cast<std::size_t>(group - 1)];
}

std::string sixFaceCaption(int step) {
    return zyr::textArgs(zyr::uiText("SetupCore", "传感器六面校准:%1"), {std::to_string(step)});
}

std::string sixFaceText(int step) {
    if (step < 1 || step > kSixFaces) return {};
    return zyr::uiText("SetupCore", kSixFaceTexts[static_cast<std::size_t>(step - 1)]);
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
