// The interface language: the stored or given choice resolved against the system's locale,
// and the built-in English translation installed for Qt's texts and the Qt-free libraries'.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "protocol/ui_text.h"
#include "ui/language.h"

using zyr::UiLanguage;

TEST(Language, ChoiceResolvesAgainstTheSystemLocale) {
    const struct {
        const char* choice;
        QLocale::Language system;
        UiLanguage resolved;
    } cases[] = {
        {"zh", QLocale::English, UiLanguage::Chinese},     {"en", QLocale::Chinese, UiLanguage::English},
        {"system", QLocale::English, UiLanguage::English}, {"system", QLocale::Chinese, UiLanguage::Chinese},
        {"system", QLocale::German, UiLanguage::Chinese},  {"fr", QLocale::English, UiLanguage::Chinese},
        {"", QLocale::English, UiLanguage::Chinese},       {"EN", QLocale::Chinese, UiLanguage::Chinese},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zyr::resolveLanguage(QString::fromLatin1(c.choice), QLocale(c.system)), c.resolved) << c.choice;
    EXPECT_TRUE(zyr::isLanguageChoice(QStringLiteral("system")));
    EXPECT_FALSE(zyr::isLanguageChoice(QStringLiteral("de")));
}

TEST(Language, EnglishTranslatesQtAndCoreTextsAndChineseTakesItAway) {
    const char* caption = "界面语言";
    const char* coreText = "加速度计校准完成！";
    EXPECT_EQ(QCoreApplication::translate("ProgramSettingsPage", caption), QString::fromUtf8(caption));

    QString error;
    ASSERT_TRUE(zyr::installTranslation(UiLanguage::English, &error)) << error.toStdString();
    EXPECT_EQ(zyr::currentLanguage(), UiLanguage::English);
    EXPECT_EQ(QCoreApplication::translate("ProgramSettingsPage", caption), QStringLiteral("Interface language"));
    EXPECT_EQ(zyr::uiText("Station", coreText), "Accelerometer calibrated!");
    // Installing again replaces the translator instead of stacking a second one.
    ASSERT_TRUE(zyr::installTranslation(UiLanguage::English));

    ASSERT_TRUE(zyr::installTranslation(UiLanguage::Chinese));
    EXPECT_EQ(zyr::currentLanguage(), UiLanguage::Chinese);
    EXPECT_EQ(QCoreApplication::translate("ProgramSettingsPage", caption), QString::fromUtf8(caption));
    EXPECT_EQ(zyr::uiText("Station", coreText), coreText);
}
