// Reads arbitrary bytes as a boot loader tool's output, split into lines the way the page
// splits them, through both tools' rules and the bounded tail. A success must never come
// with a reason, a failure always with one, and the tail must stay within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "binup/flash_verdict.h"
#include "binup/line_tail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zyr::binup;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FlashVerdictParser jlink(FlashToolKind::JLink);
    FlashVerdictParser openocd(FlashToolKind::OpenOcd);
    LineTail tail(8, 256);
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            const std::string_view line = text.substr(from, i - from);
            jlink.addLine(line);
            openocd.addLine(line);
            tail.push(line);
            from = i + 1;
        }
    }
    for (const FlashVerdict& v : {jlink.verdict(), openocd.verdict()}) {
        if (v.ok != v.reason.empty()) std::abort();
        const FlashVerdict end = judgeFlash(v, ToolEnd::Exited, 0, std::chrono::milliseconds(1000));
        if (end.ok != v.ok || flashResultText(end).empty()) std::abort();
        if (judgeFlash(v, ToolEnd::Exited, 1, std::chrono::milliseconds(1000)).ok) std::abort();
    }
    if (tail.lines().size() > 8 || tail.bytes() > 256) std::abort();
    return 0;
}
