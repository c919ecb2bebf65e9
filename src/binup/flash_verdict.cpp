#include "binup/flash_verdict.h"

#include <algorithm>
#include <cctype>

#include "protocol/ui_text.h"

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
    if (!failureLine_.empty())
        return {false,
                textArgs(connectFailed_ ? uiText("FlashVerdict", "连接失败：%1")
                                        : uiText("FlashVerdict", "烧写工具报告错误：%1"),
                         {failureLine_}),
                true};
    if (kind_ == FlashToolKind::JLink) {
        if (!downloadSeen_) return {false, uiText("FlashVerdict", "烧写工具的输出中没有下载固件的记录"), false};
        if (!okAfterDownload_) return {false, uiText("FlashVerdict", "下载固件后没有得到“O.K.”确认"), false};
    } else {
        if (!programmed_)
            return {false, uiText("FlashVerdict", "烧写工具的输出中没有“** Programming Finished **”"), false};
        if (!verified_) return {false, uiText("FlashVerdict", "烧写工具的输出中没有“** Verified OK **”"), false};
    }
    return {true, {}, false};
}

FlashVerdict judgeFlash(const FlashVerdict& output, ToolEnd end, int exitCode, std::chrono::milliseconds timeout) {
    switch (end) {
        case ToolEnd::TimedOut: {
            const auto ms = timeout.count();
            const std::string reason =
                ms % 1000 == 0
                    ? textArgs(uiText("FlashVerdict", "超过%1秒仍未结束，已强行结束烧写工具"),
                               {std::to_string(ms / 1000)})
                    : textArgs(uiText("FlashVerdict", "超过%1毫秒仍未结束，已强行结束烧写工具"), {std::to_string(ms)});
            return {false, reason, false};
        }
        case ToolEnd::Stopped:
            return {false, uiText("FlashVerdict", "已按“停止烧写”强行结束烧写工具"), false};
        case ToolEnd::Crashed:
            return {false,
                    output.toolReported ? textArgs(uiText("FlashVerdict", "烧写工具异常结束；%1"), {output.reason})
                                        : uiText("FlashVerdict", "烧写工具异常结束"),
                    false};
        case ToolEnd::Exited:
            break;
    }
    if (exitCode != 0) {
        const std::string code = std::to_string(exitCode);
        const std::string reason = output.toolReported
                                       ? textArgs(uiText("FlashVerdict", "退出码%1；%2"), {code, output.reason})
                                       : textArgs(uiText("FlashVerdict", "退出码%1"), {code});
        return {false, reason, output.toolReported};
    }
    return output;
}

std::string flashResultText(const FlashVerdict& verdict) {
    return verdict.ok ? uiText("FlashVerdict", "烧写完成")
                      : textArgs(uiText("FlashVerdict", "烧写失败（%1）"), {verdict.reason});
}

}  // namespace zyr::binup
