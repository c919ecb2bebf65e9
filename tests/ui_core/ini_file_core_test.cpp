// The settings file's text without Qt: what counts as UTF-8, the parse, lookups and edits,
// and the text written back in the order the keys were first read or set.
#include <gtest/gtest.h>

#include "ui/ini_file_core.h"

using namespace zyr;

namespace {

TEST(IniText, ByteOrderMarkDroppedAndTheCodePageOfOlderFilesRecognised) {
    const struct {
        std::string_view bytes;
        std::string_view text;
        bool utf8;
    } cases[] = {
        {"\xEF\xBB\xBF[a]\r\nk=1\r\n", "[a]\r\nk=1\r\n", true},
        {"[帧设置0]\r\n使能=1\r\n", "[帧设置0]\r\n使能=1\r\n", true},
        {"[\xD6\xA1\xC9\xE8\xD6\xC3]\r\n", "[\xD6\xA1\xC9\xE8\xD6\xC3]\r\n", false},  // GBK
        {"\xC0\x80", "\xC0\x80", false},                                              // overlong
        {"\xED\xA0\x80", "\xED\xA0\x80", false},                                      // a surrogate
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80", false},                              // past U+10FFFF
        {"\xE4\xB8", "\xE4\xB8", false},                                              // cut short
        {"", "", true},
    };
    for (const auto& c : cases) {
        const IniText t = iniTextOf(c.bytes);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.utf8, c.utf8) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(IniDocumentText, ParsesLooksUpEditsAndWritesBackInFileOrder) {
    IniDocument doc("; comment\r\n[b]\r\nx=1\r\ny = two \r\n[a]\r\nz=3\r\nbroken line\r\n");
    EXPECT_EQ(doc.value("b", "y"), "two");
    EXPECT_EQ(doc.value("a", "z"), "3");
    EXPECT_FALSE(doc.value("a", "x"));
    doc.setValue("a", "new", "4");
    doc.setValue("b", "x", "5");
    doc.setValue("c", "k", "");
    EXPECT_EQ(doc.text(), "[b]\r\nx=5\r\ny=two\r\n[a]\r\nz=3\r\nnew=4\r\n[c]\r\nk=\r\n");
    const IniDocument again(doc.text());
    EXPECT_EQ(again.entries(), doc.entries());
    ASSERT_EQ(doc.entries().size(), 5u);
    // A section line cut short takes no key with it.
    const IniDocument cut("[a]\nx=1\n[b\ny=2\n");
    EXPECT_EQ(cut.entries(), (std::vector<IniEntry>{{"a", "x", "1"}, {"a", "y", "2"}}));
    EXPECT_EQ(doc.entries()[3], (IniEntry{"a", "new", "4"}));
}

}  // namespace
