// The command line's station hooks keep a bounded tail of log lines and messages: a monitor
// that runs for days must not grow without end, and it says once when it starts dropping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_hooks.h"

using namespace zyr::cli;

namespace {

TEST(CliHooksBound, KeepsTheLastLinesAndMessagesAndSaysOnceWhenItDrops) {
    std::vector<std::string> notices;
    CliHooks hooks(100, [&](const std::string& line) { notices.push_back(line); });
    hooks.setEcho(false);
    constexpr int kFed = 10000;
    for (int i = 0; i < kFed; ++i) {
        hooks.logLine("line " + std::to_string(i));
        hooks.messageBox("message " + std::to_string(i));
        ASSERT_LE(hooks.logs().size(), 100u);
        ASSERT_LE(hooks.messages().size(), 100u);
    }
    const auto logs = hooks.logs();
    ASSERT_EQ(logs.size(), 100u);
    EXPECT_EQ(logs.front(), "line 9900");
    EXPECT_EQ(logs.back(), "line 9999");
    EXPECT_EQ(hooks.droppedLogs(), 9900u);
    EXPECT_EQ(hooks.messageCount(), static_cast<std::size_t>(kFed)) << "the count of messages shown goes on";
    EXPECT_EQ(hooks.lastMessage(), "message 9999");
    EXPECT_EQ(hooks.messages().front(), "message 9900");
    EXPECT_EQ(hooks.droppedMessages(), 9900u);
    ASSERT_EQ(notices.size(), 2u) << "one notice per list";
    EXPECT_EQ(notices[0], "only the last 100 log lines are kept in memory from now on");
    EXPECT_EQ(notices[1], "only the last 100 messages are kept in memory from now on");
}

}  // namespace
