// The Qt-free libraries' texts: the source text without a translator, the translator's
// text with one, and patterns whose arguments a translation may reorder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocol/ui_text.h"

namespace {

std::string toEnglish(const char* context, const char* source) {
    if (std::strcmp(context, "Test") != 0) return {};
    if (std::strcmp(source, "校准完成！") == 0) return "Calibrated!";
    if (std::strcmp(source, "需要%1帧，超过%2帧") == 0) return "%2 frames at most, %1 needed";
    return {};  // unknown: the source is shown
}

struct TranslatorGuard {
    explicit TranslatorGuard(zyr::TextTranslator t) { zyr::setTextTranslator(t); }
    ~TranslatorGuard() { zyr::setTextTranslator(nullptr); }
};

}  // namespace

TEST(UiText, SourceTextWithoutATranslatorAndTheTranslationWithOne) {
    EXPECT_EQ(zyr::uiText("Test", "校准完成！"), "校准完成！");
    {
        TranslatorGuard guard(&toEnglish);
        EXPECT_EQ(zyr::uiText("Test", "校准完成！"), "Calibrated!");
        EXPECT_EQ(zyr::uiText("Other", "校准完成！"), "校准完成！");  // another context
        EXPECT_EQ(zyr::uiText("Test", "未知"), "未知");
        EXPECT_EQ(zyr::uiText("Test", ""), "");
        EXPECT_EQ(zyr::textArgs(zyr::uiText("Test", "需要%1帧，超过%2帧"), {"70000", "65535"}),
                  "65535 frames at most, 70000 needed");
    }
    EXPECT_EQ(zyr::uiText("Test", std::string("校准完成！")), "校准完成！");
}

TEST(UiText, PatternArguments) {
    const struct {
        const char* pattern;
        std::initializer_list<std::string> args;
        const char* out;
    } cases[] = {
        {"重试%1", {"3"}, "重试3"},
        {"%2 / %1", {"a", "b"}, "b / a"},
        {"%1%1", {"x"}, "xx"},
        {"%3 stays", {"a"}, "%3 stays"},          // no third argument
        {"100% done, %", {"x"}, "100% done, %"},  // a percent sign not before a digit
        {"%0 and %1", {"%2", "y"}, "%0 and %2"},  // arguments are not read again
        {"", {"a"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(zyr::textArgs(c.pattern, c.args), c.out) << c.pattern;
}
