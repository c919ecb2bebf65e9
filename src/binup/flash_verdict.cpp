/*
 * Turns a programming tool's output into a pass or fail verdict. addLine folds each line into a
 * few flags and the first failure text, verdict reads that state, and judgeFlash weighs the result
 * against how the process ended; flashResultText words the outcome for the log. Flags are set but
 * never cleared, so a parser serves a single run and must get its lines in the order printed.
 */
#include "binup/flash_verdict.h"

#include <algorithm>
#include <cctype>

namespace zyr::binup {

namespace {

// A quoted line is cut to this many bytes, at a UTF-8 character boundary.
constexpr std::size_t kQuoteBytes = 160;

// std::tolower is undefined for negative values, which UTF-8 bytes are where char is signed, hence
// the cast.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// "error" not being part of a longer word; `s` is lower case.
bool hasErrorWord(std::string_view s) {
    constexpr std::string_view word = "error";
    // The search resumes after a rejected hit: in "errors: error" the match at 0 fails because a
    // letter follows, and the one at 8 counts.
    for (std::size_t at = s.find(word); at != std::string_view::npos; at = s.find(word, at + 1)) {
        const bool before = at > 0 && isLetter(s[at - 1]);
        const bool after = at + word.size() < s.size() && isLetter(s[at + word.size()]);
        if (!before && !after) return true;
    }
    return false;
}

std::string quote(std::string_view line) {
    line = trimmed(line);
    if (line.size() <= kQuoteBytes) return std::string(line);
    // line[n] exists because the line is longer than the limit. If a three-byte character fills
    // bytes 159 to 161, byte 160 is a continuation byte, so n steps back to 159 and the whole
    // character is left out.
    std::size_t n = kQuoteBytes;
    while (n > 0 && (static_cast<unsigned char>(line[n]) & 0xC0u) == 0x80u) --n;
    return std::string(line.substr(0, n)) + "…";
}

}  // namespace

void FlashVerdictParser::addLine(std::string_view line) {
    // Trimming lets the starts_with and ends_with tests below work despite indentation or a
    // trailing carriage return.
    const std::string l = lowered(trimmed(line));
    if (l.empty()) return;
    bool failure = false;
    bool connect = false;
    if (kind_ == FlashToolKind::JLink) {
        connect = contains(l, "cannot connect") || contains(l, "could not connect") ||
                  (contains(l, "connect") && contains(l, "failed"));
        failure = connect || contains(l, "failed") || hasErrorWord(l);
        if (contains(l, "downloading file") || contains(l, "flash download")) downloadSeen_ = true;
        // On a later line, or at the end of the download line itself ("...O.K.").
        if (downloadSeen_ && l.ends_with("o.k.")) okAfterDownload_ = true;
    } else {
        failure = contains(l, "error:") || (l.starts_with("**") && contains(l, "failed"));
        if (contains(l, "** programming finished **")) programmed_ = true;
        if (programmed_ && contains(l, "** verified ok **")) verified_ = true;
    }
    // The connect flag is stored together with the quoted line, so the prefix verdict picks
    // belongs to that same line. Blank lines have already returned, so an empty failureLine_
    // reliably means no failure was seen.
    if (failure && failureLine_.empty()) {
        failureLine_ = quote(line);
        connectFailed_ = connect;
    }
}

FlashVerdict FlashVerdictParser::verdict() const {
    // Tested before the success flags, so a failure line outweighs success markers printed before
    // or after it.
    if (!failureLine_.empty())
        return {false, (connectFailed_ ? "连接失败：" : "烧写工具报告错误：") + failureLine_, true};
    if (kind_ == FlashToolKind::JLink) {
        if (!downloadSeen_) return {false, "烧写工具的输出中没有下载固件的记录", false};
        if (!okAfterDownload_) return {false, "下载固件后没有得到“O.K.”确认", false};
    } else {
        if (!programmed_) return {false, "烧写工具的输出中没有“** Programming Finished **”", false};
        if (!verified_) return {false, "烧写工具的输出中没有“** Verified OK **”", false};
    }
    return {true, {}, false};
}

FlashVerdict judgeFlash(const FlashVerdict& output, ToolEnd end, int exitCode, std::chrono::milliseconds timeout) {
    switch (end) {
        case ToolEnd::TimedOut: {
            const auto ms = timeout.count();
            // 120000 ms reads "120秒", while 1500 ms stays "1500毫秒" rather than losing its half
            // second.
            const std::string span = ms % 1000 == 0 ? std::to_string(ms / 1000) + "秒" : std::to_string(ms) + "毫秒";
            return {false, "超过" + span + "仍未结束，已强行结束烧写工具", false};
        }
        case ToolEnd::Stopped:
            return {false, "已按“停止烧写”强行结束烧写工具", false};
        case ToolEnd::Crashed:
            return {false, output.toolReported ? "烧写工具异常结束；" + output.reason : "烧写工具异常结束", false};
        case ToolEnd::Exited:
            break;
    }
    // A nonzero code fails the run even when the output looked good. Only a quoted tool line is
    // appended; a reason about a missing step is dropped.
    if (exitCode != 0) {
        std::string reason = "退出码" + std::to_string(exitCode);
        if (output.toolReported) reason += "；" + output.reason;
        return {false, reason, output.toolReported};
    }
    return output;
}

std::string flashResultText(const FlashVerdict& verdict) {
    return verdict.ok ? std::string("烧写完成") : "烧写失败（" + verdict.reason + "）";
}

}  // namespace zyr::binup
