#include <gtest/gtest.h>

#include "view_text_core.h"

using namespace zyr::terminal;

namespace {

TEST(DisplayLineBreaker, BreaksLongRunsAcrossCalls) {
    DisplayLineBreaker b(4);
    EXPECT_EQ(b.apply(u"AA01"), u"AA01");
    EXPECT_EQ(b.apply(u"FF"), u"\nFF");  // the run goes on from the previous refresh
    EXPECT_EQ(b.apply(u"0102030"), u"01\n0203\n0");
    EXPECT_EQ(b.column(), 1);
}

TEST(DisplayLineBreaker, ExistingLineBreaksResetTheCount) {
    DisplayLineBreaker b(4);
    EXPECT_EQ(b.apply(u"ab\r\ncdef\r\ngh"), u"ab\r\ncdef\r\ngh");
    EXPECT_EQ(b.apply(u"\rabcd\nabcde"), u"\rabcd\nabcd\ne");
    b.reset();
    EXPECT_EQ(b.apply(u"wxyz"), u"wxyz");
}

TEST(DisplayLineBreaker, KeepsSurrogatePairsTogether) {
    DisplayLineBreaker b(2);
    const std::u16string in = u"a\U0001F600b";  // a, surrogate pair, b
    const std::u16string out = b.apply(in);
    EXPECT_EQ(out, u"a\xD83D\xDE00\nb");
}

TEST(DisplayLineBreaker, NoRunLongerThanTheWidth) {
    DisplayLineBreaker b;
    const std::u16string out = b.apply(std::u16string(10 * kViewLineWidth + 7, u'A'));
    std::size_t run = 0;
    for (char16_t c : out) {
        run = c == u'\n' ? 0 : run + 1;
        ASSERT_LE(run, static_cast<std::size_t>(kViewLineWidth));
    }
    EXPECT_EQ(out.size(), 10u * kViewLineWidth + 7 + 10);
}

}  // namespace
