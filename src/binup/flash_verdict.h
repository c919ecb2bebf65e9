// Whether a boot loader was written, judged from what the programming tool printed.
//
// J-Link Commander in script mode may end with exit code 0 after it failed to connect or to
// download, and OpenOCD's exit code alone says little about which step failed; so the
// verdict comes from the tool's own lines, and the exit code is a second signal: the chip
// counts as written only when both say so.
//
// J-Link Commander (all matching ignores case):
//   - a line containing "cannot connect" or "could not connect", or containing "connect"
//     together with "failed" ("Connecting to target...FAILED"), means the probe or the
//     target was not reached: failure;
//   - any other line containing "failed", or the word "error" standing alone (not part of a
//     longer word such as "errors" or "OnError"), means failure;
//   - success needs a download line ("Downloading file [...]..." or "Flash download: ...")
//     followed by "O.K." at the end of a line (a later one, or the download line itself),
//     and no failure line anywhere in the output.
//     An "O.K." printed before the download (the probe's USB connection, for one) does not
//     count.
// OpenOCD:
//   - a line containing "Error:", or a "** ... **" banner line containing "failed"
//     ("** Programming Failed **", "** Verify Failed **"), means failure; "Warn :" and
//     "Info :" lines do not;
//   - success needs "** Programming Finished **" followed by "** Verified OK **" (the
//     command asks for verify) and no failure line.
//
// The parser reads the lines as they come and keeps only a few flags and the first failure
// line, so a verdict does not depend on how many lines the caller keeps for display.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyr::binup {

enum class FlashToolKind : uint8_t { JLink, OpenOcd };

struct FlashVerdict {
    bool ok = false;
    std::string reason;         // what went wrong, in the log's language; empty when ok
    bool toolReported = false;  // the reason quotes a failure line the tool printed
};

class FlashVerdictParser {
public:
    explicit FlashVerdictParser(FlashToolKind kind) : kind_(kind) {}

    // One line of output, without its line end.
    void addLine(std::string_view line);
    // The verdict from the lines read so far.
    FlashVerdict verdict() const;

private:
    FlashToolKind kind_;
    bool connectFailed_ = false;
    std::string failureLine_;  // the first failure line
    // J-Link
    bool downloadSeen_ = false;
    bool okAfterDownload_ = false;
    // OpenOCD
    bool programmed_ = false;
    bool verified_ = false;
};

// How the tool's process ended.
enum class ToolEnd : uint8_t {
    Exited,    // on its own, with an exit code
    Crashed,   // killed by a signal nobody here sent, or crashed
    TimedOut,  // killed here because it ran past the time allowed
    Stopped,   // killed here because the operator asked
};

// The final verdict: the output's verdict and the way the process ended must both say
// success. `timeout` is named in the reason of a time-out.
FlashVerdict judgeFlash(const FlashVerdict& output, ToolEnd end, int exitCode, std::chrono::milliseconds timeout);

// The log line for a verdict: "烧写完成", or "烧写失败（reason）".
std::string flashResultText(const FlashVerdict& verdict);

}  // namespace zyr::binup
