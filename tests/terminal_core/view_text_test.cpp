/*
 * Checks the soft line breaks put into long runs of text. DisplayLineBreaker keeps its column
 * between split calls, so the expected pieces depend on the calls made before on the same object,
 * until a line break in the text or reset() starts the count again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/view_text_core.h"

using namespace zyr::terminal;

namespace {

// The pieces joined with '\n' where the soft breaks go.
std::u16string shown(DisplayLineBreaker& b, std::u16string_view in) {
    std::u16string out;
    // The pieces are views, so they are copied into out before returning; one caller passes a
    // temporary string.
    const std::vector<std::u16string_view> pieces = b.split(in);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += u'\n';
        out += pieces[i];
    }
    return out;
}

TEST(DisplayLineBreaker, BreaksLongRunsAcrossCalls) {
    DisplayLineBreaker b(4);
    EXPECT_EQ(shown(b, u"AA01"), u"AA01");
    EXPECT_EQ(shown(b, u"FF"), u"\nFF");  // the run goes on from the previous refresh
    // The column stands at 2 after "FF", so "01" fills that line, "0203" the next, and "0" leaves
    // column 1.
    EXPECT_EQ(shown(b, u"0102030"), u"01\n0203\n0");
    EXPECT_EQ(b.column(), 1);
}

TEST(DisplayLineBreaker, ExistingLineBreaksResetTheCount) {
    DisplayLineBreaker b(4);
    EXPECT_EQ(shown(b, u"ab\r\ncdef\r\ngh"), u"ab\r\ncdef\r\ngh");
    EXPECT_EQ(shown(b, u"\rabcd\nabcde"), u"\rabcd\nabcd\ne");
    // The "e" left the column at 1; without the reset a break would come before "z".
    b.reset();
    EXPECT_EQ(shown(b, u"wxyz"), u"wxyz");
}

TEST(DisplayLineBreaker, KeepsSurrogatePairsTogether) {
    DisplayLineBreaker b(2);
    const std::u16string in = u"a\U0001F600b";  // a, surrogate pair, b
    const std::u16string out = shown(b, in);
    EXPECT_EQ(out, u"a\xD83D\xDE00\nb");
}

TEST(DisplayLineBreaker, NoRunLongerThanTheWidth) {
    DisplayLineBreaker b;
    const std::u16string out = shown(b, std::u16string(10 * kViewLineWidth + 7, u'A'));
    std::size_t run = 0;
    for (char16_t c : out) {
        run = c == u'\n' ? 0 : run + 1;
        ASSERT_LE(run, static_cast<std::size_t>(kViewLineWidth));
    }
    // Ten full lines and a rest of 7 make 11 pieces, hence 10 added breaks.
    EXPECT_EQ(out.size(), 10u * kViewLineWidth + 7 + 10);
}

}  // namespace
