/*
 * Keeps recent lines in a queue with a running byte total, so evicting old ones needs no recount.
 */
#include "binup/line_tail.h"

#include <algorithm>

namespace zyr::binup {

LineTail::LineTail(std::size_t maxLines, std::size_t maxBytes)
    : maxLines_(std::max<std::size_t>(maxLines, 1)), maxBytes_(std::max<std::size_t>(maxBytes, 1)) {}

void LineTail::push(std::string_view line) {
    // Cutting first guarantees the new line fits alone; with both limits at least 1, the eviction
    // loop stops before removing it.
    if (line.size() > maxBytes_) line = line.substr(0, maxBytes_);
    lines_.emplace_back(line);
    bytes_ += line.size();
    while (lines_.size() > maxLines_ || bytes_ > maxBytes_) {
        bytes_ -= lines_.front().size();
        lines_.pop_front();
        ++dropped_;
    }
}

void LineTail::clear() {
    lines_.clear();
    bytes_ = 0;
    dropped_ = 0;
}

std::vector<std::string> LineTail::last(std::size_t n) const {
    const std::size_t k = std::min(n, lines_.size());
    return {lines_.end() - static_cast<std::ptrdiff_t>(k), lines_.end()};
}

}  // namespace zyr::binup
