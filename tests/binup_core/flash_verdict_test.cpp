// The verdict on a boot loader tool's run, from its output lines and its end, and the bounded
// tail of its output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binup/flash_verdict.h"
#include "binup/line_tail.h"

using namespace zyr::binup;
using namespace std::chrono_literals;

namespace {

// Judges the run of a flashing tool in two steps. FlashVerdictParser takes the output line by line
// and gives a verdict with a reason; judgeFlash then joins that verdict with how the process
// ended, and flashResultText turns the outcome into the message shown. The helpers here replay a
// list of lines through a new parser, so no state passes from one case to the next. The last test
// covers LineTail, which keeps the end of the output within a line bound and a byte bound.
FlashVerdict read(FlashToolKind kind, const std::vector<std::string>& lines) {
    FlashVerdictParser p(kind);
    for (const auto& l : lines) p.addLine(l);
    return p.verdict();
}
FlashVerdict jlink(const std::vector<std::string>& lines) { return read(FlashToolKind::JLink, lines); }
FlashVerdict openocd(const std::vector<std::string>& lines) { return read(FlashToolKind::OpenOcd, lines); }

// The tests insert lines by position: begin() + 3 is just after the target connection starts, and
// end() - 2 is just before the final "O.K.". The second line also ends in "O.K.", but it comes
// before the download and confirms nothing.
const std::vector<std::string> kJlinkGood = {
    "SEGGER J-Link Commander V7.88c (Compiled Jun 12 2023 14:57:47)",
    "Connecting to J-Link via USB...O.K.",
    "Connecting to target via SWD",
    "Cortex-M3 identified.",
    "Downloading file [/home/op/bl.zyrbl]...",
    "Verifying flash   [100%] Done.",
    "J-Link: Flash download: Bank 0 @ 0x08000000: 1 range affected (16384 bytes)",
    "O.K.",
    "Script processing completed.",
};

}  // namespace

TEST(FlashVerdict, JlinkGoodRun) {
    const FlashVerdict v = jlink(kJlinkGood);
    EXPECT_TRUE(v.ok);
    EXPECT_TRUE(v.reason.empty());
    // Line ends and letter case do not matter.
    EXPECT_TRUE(jlink({"DOWNLOADING FILE [x.bin]...\r", "  o.k.  "}).ok);
    // "O.K." at the end of the download line itself.
    EXPECT_TRUE(jlink({"Downloading file [x.bin]...O.K."}).ok);
    // "Flash download:" is a download line too.
    EXPECT_TRUE(jlink({"J-Link: Flash download: Total time needed: 0.5s", "O.K."}).ok);
}

TEST(FlashVerdict, JlinkConnectFailuresAreFailuresWhateverFollows) {
    for (const char* line : {"Cannot connect to target.", "Connecting to target...FAILED",
                             "Could not connect to target.", "Connecting to J-Link via USB...FAILED"}) {
        // A new copy for each line, so the failures do not add up and each one is judged alone.
        std::vector<std::string> lines = kJlinkGood;
        lines.insert(lines.begin() + 3, line);
        const FlashVerdict v = jlink(lines);
        EXPECT_FALSE(v.ok) << line;
        EXPECT_EQ(v.reason, std::string("连接失败：") + line);
        // toolReported is true because the tool itself printed the failure; it is false when the
        // verdict only rests on lines that are absent.
        EXPECT_TRUE(v.toolReported);
    }
}

TEST(FlashVerdict, JlinkErrorAndFailedLinesAreFailures) {
    for (const char* line :
         {"ERROR: Could not open file", "****** Error: Programming failed @ address 0x08000000", "Failed to halt CPU.",
          "Error while programming flash: Erase failed.", "Unspecified error -1"}) {
        std::vector<std::string> lines = kJlinkGood;
        // The failure goes in after the download and before the closing "O.K.", so a later
        // confirmation must not clear it.
        lines.insert(lines.end() - 2, line);
        const FlashVerdict v = jlink(lines);
        EXPECT_FALSE(v.ok) << line;
        EXPECT_EQ(v.reason, std::string("烧写工具报告错误：") + line);
    }
    // The first failure line is the one named.
    EXPECT_EQ(jlink({"Downloading file [a]...", "Failed A", "ERROR B", "O.K."}).reason, "烧写工具报告错误：Failed A");
}

TEST(FlashVerdict, JlinkErrorMustBeAWordOfItsOwn) {
    // Both added lines contain "error" only inside longer words, such as "ExitOnErrors", "mirrors"
    // and "errors". A summary with "0 errors" must not turn a good run into a failure.
    std::vector<std::string> lines = kJlinkGood;
    lines.insert(lines.begin() + 1, "J-Link Commander will now exit on ExitOnErrors");
    lines.insert(lines.begin() + 1, "Terrors and mirrors: 0 errors");
    EXPECT_TRUE(jlink(lines).ok);
}

TEST(FlashVerdict, JlinkNeedsADownloadFollowedByOk) {
    // Silence is not success: with no output there is no failure line, but no record of a download
    // either.
    EXPECT_EQ(jlink({}).reason, "烧写工具的输出中没有下载固件的记录");
    EXPECT_EQ(jlink({"Connecting to J-Link via USB...O.K.", "Script processing completed."}).reason,
              "烧写工具的输出中没有下载固件的记录");
    // An "O.K." before the download does not count.
    const FlashVerdict v = jlink(
        {"Connecting to J-Link via USB...O.K.", "O.K.", "Downloading file [a]...", "Script processing completed."});
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.reason, "下载固件后没有得到“O.K.”确认");
    EXPECT_FALSE(v.toolReported);
}

// Success needs the programmed line and, after it, the verified line. Unlike in J-Link output, the
// word "Failed" alone is no failure here, since the good run has it in a warning.
TEST(FlashVerdict, OpenocdNeedsProgrammedAndVerified) {
    const std::vector<std::string> good = {"Open On-Chip Debugger 0.12.0",
                                           "Info : SWD DPIDR 0x1ba01477",
                                           "Warn : Failed to read memory via AP (ignored by this rule)",
                                           "** Programming Started **",
                                           "** Programming Finished **",
                                           "** Verify Started **",
                                           "** Verified OK **",
                                           "** Resetting Target **"};
    EXPECT_TRUE(openocd(good).ok) << "Warn and Info lines are not failures";
    EXPECT_EQ(openocd({"** Programming Started **"}).reason, "烧写工具的输出中没有“** Programming Finished **”");
    EXPECT_EQ(openocd({"** Programming Finished **"}).reason, "烧写工具的输出中没有“** Verified OK **”");
    EXPECT_FALSE(openocd({"** Verified OK **", "** Programming Finished **"}).ok) << "verified before programmed";
    for (const char* line : {"Error: Error connecting DP: cannot read IDR", "** Programming Failed **",
                             "** Verify Failed **", "embedded:startup.tcl:1187: Error: ** Programming Failed **"}) {
        std::vector<std::string> lines = good;
        // The line goes in after "** Verified OK **", so a failure still counts once both success
        // lines have been seen. One of the cases has its "Error:" in the middle of the line, after
        // a script position.
        lines.insert(lines.end() - 1, line);
        const FlashVerdict v = openocd(lines);
        EXPECT_FALSE(v.ok) << line;
        EXPECT_EQ(v.reason, std::string("烧写工具报告错误：") + line);
    }
}

TEST(FlashVerdict, LongLinesAreQuotedCutAtACharacter) {
    // 7 + 100 single bytes and 20 characters of three bytes make 167 bytes, so a cut beyond byte
    // 107 can fall inside a character and must move back to its start.
    std::string line = "ERROR: " + std::string(100, 'x');
    for (int i = 0; i < 20; ++i) line += "错";  // three bytes each: the cut falls inside one
    const FlashVerdict v = jlink({line});
    // size() counts bytes, which is what substr needs to take off the prefix, whose characters are
    // several bytes long.
    const std::string quoted = v.reason.substr(std::string("烧写工具报告错误：").size());
    EXPECT_LT(quoted.size(), line.size());
    EXPECT_TRUE(quoted.ends_with("…"));
    // Whole UTF-8 characters only: the quoted text before "…" ends with a complete "错".
    EXPECT_TRUE(quoted.substr(0, quoted.size() - std::string("…").size()).ends_with("错"));
}

TEST(JudgeFlash, BothTheOutputAndTheEndMustSaySuccess) {
    // The fields are ok, reason and toolReported. The same good verdict is used with each way of
    // ending, so only the ending can cause the failures that follow.
    const FlashVerdict good{true, {}, false};
    EXPECT_TRUE(judgeFlash(good, ToolEnd::Exited, 0, 120s).ok);
    EXPECT_EQ(flashResultText(judgeFlash(good, ToolEnd::Exited, 0, 120s)), "烧写完成");

    EXPECT_EQ(flashResultText(judgeFlash(good, ToolEnd::Exited, 3, 120s)), "烧写失败（退出码3）");
    // The exit code is 0 here and does not matter, because only a tool that exited by itself is
    // judged by its code.
    EXPECT_EQ(flashResultText(judgeFlash(good, ToolEnd::TimedOut, 0, 120s)),
              "烧写失败（超过120秒仍未结束，已强行结束烧写工具）");
    // A limit of 250ms is given in milliseconds, since in whole seconds it would read as 0.
    EXPECT_EQ(flashResultText(judgeFlash(good, ToolEnd::TimedOut, 0, 250ms)),
              "烧写失败（超过250毫秒仍未结束，已强行结束烧写工具）");
    EXPECT_EQ(flashResultText(judgeFlash(good, ToolEnd::Stopped, 0, 120s)),
              "烧写失败（已按“停止烧写”强行结束烧写工具）");
    EXPECT_EQ(flashResultText(judgeFlash(good, ToolEnd::Crashed, 0, 120s)), "烧写失败（烧写工具异常结束）");

    const FlashVerdict connect = jlink({"Cannot connect to target."});
    EXPECT_EQ(flashResultText(judgeFlash(connect, ToolEnd::Exited, 0, 120s)),
              "烧写失败（连接失败：Cannot connect to target.）");
    // The exit code comes first, then the reason the tool printed.
    EXPECT_EQ(flashResultText(judgeFlash(connect, ToolEnd::Exited, 1, 120s)),
              "烧写失败（退出码1；连接失败：Cannot connect to target.）");
    // A non-zero exit with no failure line: the exit code alone says it.
    EXPECT_EQ(flashResultText(judgeFlash(jlink({}), ToolEnd::Exited, 2, 120s)), "烧写失败（退出码2）");
}

TEST(LineTail, KeepsTheLastLinesWithinBothBounds) {
    // At most 3 lines and 100 bytes. Five pushes drop the two oldest lines, and last() gives what
    // there is when asked for more.
    LineTail t(3, 100);
    for (int i = 0; i < 5; ++i) t.push("line " + std::to_string(i));
    EXPECT_EQ(std::vector<std::string>(t.lines().begin(), t.lines().end()),
              (std::vector<std::string>{"line 2", "line 3", "line 4"}));
    EXPECT_EQ(t.dropped(), 2u);
    EXPECT_EQ(t.last(2), (std::vector<std::string>{"line 3", "line 4"}));
    EXPECT_EQ(t.last(10).size(), 3u);

    t.push(std::string(60, 'a'));
    t.push(std::string(60, 'b'));
    EXPECT_EQ(t.lines().size(), 1u) << "bytes bound";
    EXPECT_EQ(t.bytes(), 60u);
    EXPECT_EQ(t.dropped(), 6u);

    // A line over the byte bound keeps its first 100 bytes and takes up the whole bound, which
    // pushes out the line before it.
    t.push(std::string(500, 'c'));
    EXPECT_EQ(t.lines().size(), 1u);
    EXPECT_EQ(t.lines().back(), std::string(100, 'c')) << "a line longer than the bound is cut";
    EXPECT_LE(t.bytes(), 100u);

    t.clear();
    EXPECT_TRUE(t.lines().empty());
    EXPECT_EQ(t.dropped(), 0u);
    EXPECT_EQ(t.bytes(), 0u);

    LineTail d;
    // Lines of one byte reach the line bound first: 1000 pushed and 800 dropped leave 200, the
    // default number of lines.
    for (int i = 0; i < 1000; ++i) d.push("x");
    EXPECT_EQ(d.lines().size(), LineTail::kDefaultMaxLines);
    EXPECT_EQ(d.dropped(), 800u);
}
