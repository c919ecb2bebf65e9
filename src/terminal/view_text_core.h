// Text bound for the receive views. A flood of hex (1 MB/s of bytes is 2 million digits a
// second, without a single line break) must not freeze the window: text layout of one huge
// line costs seconds, so the views split runs longer than kViewLineWidth characters into
// display lines (soft breaks: shown, never copied), and keep only the newest kViewMaxChars
// characters.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zyr::terminal {

inline constexpr int kViewLineWidth = 256;            // characters per display line at most
inline constexpr std::size_t kViewMaxChars = 262144;  // characters kept in a view (256 Ki)

// Splits long runs of text for display. Remembers the length of the open last line between
// calls, so runs that span several refreshes are split at the same width.
class DisplayLineBreaker {
public:
    explicit DisplayLineBreaker(int width = kViewLineWidth) : width_(width) {}

    // `in` cut into pieces with a soft break between consecutive pieces: one after every
    // `width` characters without a line break. The first piece goes on the open last line.
    // CR LF and lone CR count as line breaks; a surrogate pair is never cut. The pieces view
    // `in` and cover it exactly.
    std::vector<std::u16string_view> split(std::u16string_view in);
    // The view was emptied: the next text starts a new line.
    void reset() { column_ = 0; }
    int column() const { return column_; }

private:
    int width_;
    int column_ = 0;
};

}  // namespace zyr::terminal
