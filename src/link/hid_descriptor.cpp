#include "link/hid_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

#include "protocol/ui_text.h"

namespace zyr {

namespace {

// The global state that Push saves and Pop restores as a whole; it stays in force from one main
// item to the next.
struct Globals {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// Item tags (bits 7..4) by item type (bits 3..2).
constexpr uint8_t kTypeMain = 0, kTypeGlobal = 1;
constexpr uint8_t kMainInput = 0x8, kMainOutput = 0x9;
constexpr uint8_t kGlobalReportSize = 0x7, kGlobalReportId = 0x8, kGlobalReportCount = 0x9;
constexpr uint8_t kGlobalPush = 0xA, kGlobalPop = 0xB;
constexpr uint8_t kLongItem = 0xFE;

// Sums of report fields stop growing here: far beyond any length the link takes, and far
// from wrapping around.
constexpr uint64_t kBitsCeiling = uint64_t{1} << 40;

// Rounds up to whole bytes: 9 bits need 2.
std::size_t bytesFor(uint64_t bits) { return static_cast<std::size_t>((bits + 7) / 8); }

}  // namespace

std::optional<HidReportLayout> parseHidReportDescriptor(std::span<const uint8_t> d) {
    Globals g;
    std::vector<Globals> stack;
    std::map<uint32_t, uint64_t> outputBits, inputBits;  // by report id
    bool numbered = false;
    std::size_t i = 0;
    while (i < d.size()) {
        const uint8_t prefix = d[i];
        if (prefix == kLongItem) {
            if (i + 1 >= d.size()) return std::nullopt;
            i += 3 + d[i + 1];
            if (i > d.size()) return std::nullopt;
            continue;
        }
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + size > d.size()) return std::nullopt;
        uint32_t value = 0;
        for (std::size_t k = 0; k < size; ++k) value |= uint32_t{d[i + 1 + k]} << (8 * k);
        const uint8_t type = (prefix >> 2) & 3, tag = prefix >> 4;
        if (type == kTypeGlobal) {
            switch (tag) {
                case kGlobalReportSize:
                    g.reportSize = value;
                    break;
                case kGlobalReportCount:
                    g.reportCount = value;
                    break;
                case kGlobalReportId:
                    g.reportId = value;
                    numbered = true;
                    break;
                case kGlobalPush:
                    stack.push_back(g);
                    break;
                case kGlobalPop:
                    if (stack.empty()) return std::nullopt;
                    g = stack.back();
                    stack.pop_back();
                    break;
                default:
                    break;
            }
        } else if (type == kTypeMain) {
            const uint64_t bits = std::min(uint64_t{g.reportSize} * g.reportCount, kBitsCeiling);
            auto add = [&](uint64_t& sum) { sum = std::min(sum + bits, kBitsCeiling); };
            if (tag == kMainOutput)
                add(outputBits[g.reportId]);
            else if (tag == kMainInput)
                add(inputBits[g.reportId]);
        }
        i += 1 + size;
    }
    HidReportLayout layout;
    layout.numberedReports = numbered;
    for (const auto& [id, bits] : outputBits)
        if (bits > 0) layout.outputReportLength = std::max(layout.outputReportLength, bytesFor(bits) + 1);
    for (const auto& [id, bits] : inputBits)
        if (bits > 0) layout.inputReportLength = std::max(layout.inputReportLength, bytesFor(bits) + 1);
    return layout;
}

std::string hidReportLengthProblem(std::size_t outputLength, std::size_t inputLength) {
    const std::size_t longest = std::max(outputLength, inputLength);
    if (longest <= kMaxHidReportLength) return {};
    return textArgs(uiText("HidDescriptor", "HID设备声明的报告过长（%1字节，最多%2字节），无法打开"),
                    {std::to_string(longest), std::to_string(kMaxHidReportLength)});
}

}  // namespace zyr
