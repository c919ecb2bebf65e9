// The setup page's rules without widgets: group names, step texts and the six-face
// dialogue as a sequence of answers.
#include <gtest/gtest.h>

#include <vector>

#include "setup/setup_core.h"

using namespace zyr::setup;

TEST(SetupCore, GroupNamesAndStepTexts) {
    EXPECT_EQ(pidGroupName(1), "ROL速率");
    EXPECT_EQ(pidGroupName(10), "位置保持");
    EXPECT_EQ(pidGroupName(18), "PID18");
    EXPECT_TRUE(pidGroupName(0).empty());
    EXPECT_TRUE(pidGroupName(19).empty());
    EXPECT_EQ(sixFaceCaption(1), "传感器六面校准:1");
    EXPECT_EQ(sixFaceText(6), "请将飞行器背面朝上水平稳定放置，然后点击确定。");
    EXPECT_TRUE(sixFaceText(7).empty());
}

// Runs a sequence with the given answers (true = OK) and returns the commands sent.
static std::vector<int> run(const std::vector<bool>& answers, SixFaceSequence& s) {
    std::vector<int> sent;
    EXPECT_TRUE(s.start());
    for (bool ok : answers) {
        // A cancel or the sixth face ends the sequence, so answers left over are dropped and not
        // sent.
        if (!s.running()) break;
        const auto out = s.answer(ok);
        sent.push_back(out.command);
        // Either a pause is pending and pauseOver() moves on to the next face, or the sequence has
        // ended; there is no third outcome.
        if (out.pauseThenNext) {
            EXPECT_TRUE(s.paused());
            s.pauseOver();
        } else {
            EXPECT_FALSE(s.running());
        }
    }
    return sent;
}

TEST(SetupCore, SixFaceSequenceSendsTheFacesInOrderAndAbandonsOnCancel) {
    struct Case {
        std::vector<bool> answers;
        std::vector<int> sent;
    };
    // Confirming face n sends 0x20 + n, so the third OK gives 0x23. A cancel sends 0x20 at the
    // faces tried here, and step() is back at 0 afterwards.
    const Case cases[] = {
        {{false}, {0x20}},
        {{true, true, true, false}, {0x21, 0x22, 0x23, 0x20}},
        {{true, true, true, true, true, true}, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26}},
        {{true, true, true, true, true, false}, {0x21, 0x22, 0x23, 0x24, 0x25, 0x20}},
    };
    for (const Case& c : cases) {
        SixFaceSequence s;
        EXPECT_EQ(run(c.answers, s), c.sent);
        EXPECT_FALSE(s.running());
        EXPECT_EQ(s.step(), 0);
    }
}

TEST(SetupCore, ASecondStartWhileRunningChangesNothing) {
    SixFaceSequence s;
    ASSERT_TRUE(s.start());
    // The second start() falls into the pause after face 1. It must return false and leave that
    // pause standing, or pauseOver() would not lead to face 2.
    s.answer(true);
    EXPECT_FALSE(s.start());
    EXPECT_TRUE(s.paused());
    s.pauseOver();
    EXPECT_EQ(s.step(), 2);
    s.pauseOver();  // no pause pending: stays at face 2
    EXPECT_EQ(s.step(), 2);
}
