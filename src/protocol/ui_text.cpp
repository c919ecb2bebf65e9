#include "protocol/ui_text.h"

#include <atomic>
#include <vector>

namespace zyr {

namespace {
std::atomic<TextTranslator> gTranslator{nullptr};
}

void setTextTranslator(TextTranslator translator) { gTranslator.store(translator, std::memory_order_release); }

std::string uiText(const char* context, const char* source) {
    if (!source) return {};
    const TextTranslator t = gTranslator.load(std::memory_order_acquire);
    if (!t || !*source) return source;
    std::string out = t(context, source);
    return out.empty() ? std::string(source) : out;
}

std::string textArgs(const std::string& pattern, std::initializer_list<std::string> args) {
    const std::vector<std::string> list(args);
    std::string out;
    out.reserve(pattern.size() + 16 * list.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char d = pattern[i + 1];
            if (d >= '1' && d <= '9' && static_cast<std::size_t>(d - '1') < list.size()) {
                out += list[static_cast<std::size_t>(d - '1')];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace zyr
