// A send box's text survives RX1SET.INI whatever it holds: a profile value is one line and
// loses the spaces at its ends, so the stored form must carry neither.
#include <gtest/gtest.h>

#include "terminal/ini_text_core.h"

using namespace zyr::terminal;

namespace {

TEST(IniText, EveryTextComesBackIdentical) {
    const char* texts[] = {
        "",
        "AA AF 01",
        "line 1\nline 2\n\nline 4",
        "\n",
        " lead and trail ",
        "  ",
        "tab\there\t",
        "C:\\path\\n not a break",
        "\\",
        "ends with backslash\\",
        "中文 文本\n第二行",
        "\\n\\s\\t",
    };
    for (const char* t : texts) {
        const std::string stored = encodeIniText(t);
        EXPECT_EQ(stored.find('\n'), std::string::npos) << t;
        EXPECT_EQ(stored.find('\r'), std::string::npos) << t;
        EXPECT_EQ(stored.find('\t'), std::string::npos) << t;
        if (!stored.empty()) {
            EXPECT_NE(stored.front(), ' ') << t;
            EXPECT_NE(stored.back(), ' ') << t;
        }
        EXPECT_EQ(decodeIniText(stored), t) << "stored as " << stored;
    }
}

TEST(IniText, StoredForm) {
    EXPECT_EQ(encodeIniText("AA\nBB"), "AA\\nBB");
    EXPECT_EQ(encodeIniText("AA\r\nBB\rCC"), "AA\\nBB\\nCC");  // any line break reads back as one
    EXPECT_EQ(encodeIniText(" a b "), "\\sa b\\s");
    EXPECT_EQ(encodeIniText("a\\b"), "a\\\\b");
}

TEST(IniText, UnknownEscapesAndPlainValuesReadAsWritten) {
    EXPECT_EQ(decodeIniText("C:\\data\\x"), "C:\\data\\x");
    EXPECT_EQ(decodeIniText("trailing\\"), "trailing\\");
    EXPECT_EQ(decodeIniText("AA AF 01"), "AA AF 01");
}

}  // namespace
