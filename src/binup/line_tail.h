// The last lines of a child program's output, bounded both in lines and in bytes: the
// oldest lines go first, and the number that went is counted so the reader can say so.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zyr::binup {

class LineTail {
public:
    // Defaults: what the boot loader programmer keeps of its tool's output.
    static constexpr std::size_t kDefaultMaxLines = 200;
    static constexpr std::size_t kDefaultMaxBytes = 64 * 1024;

    explicit LineTail(std::size_t maxLines = kDefaultMaxLines, std::size_t maxBytes = kDefaultMaxBytes);

    // Keeps `line`, dropping the oldest lines while either bound is passed. A single line
    // longer than the byte bound is kept cut to it.
    void push(std::string_view line);
    void clear();

    const std::deque<std::string>& lines() const { return lines_; }
    // The last `n` lines kept (fewer when fewer are kept), oldest first.
    std::vector<std::string> last(std::size_t n) const;
    std::size_t bytes() const { return bytes_; }
    // Lines dropped since the last clear.
    std::size_t dropped() const { return dropped_; }

private:
    std::size_t maxLines_;
    std::size_t maxBytes_;
    std::deque<std::string> lines_;
    std::size_t bytes_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace zyr::binup
