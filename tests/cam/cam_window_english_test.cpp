// zyrgs-cam's window and its image-settings dialog started in English: no Chinese character
// in any visible text, with a source that has every setting and with one that has none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <opencv2/videoio.hpp>

#include "cam_window.h"
#include "chinese_texts.h"
#include "ui/language.h"

namespace {

struct SourceWithSettings : zyr::cam::FrameSource {
    bool open(int, int, int) override { return true; }
    bool isOpen() const override { return true; }
    bool read(cv::Mat&) override { return false; }
    double setting(int) const override { return 10; }
};

struct SourceWithout : SourceWithSettings {
    double setting(int) const override { return -1; }
};

}  // namespace

TEST(CamWindowEnglish, WindowAndImageSettingsShowNoChineseText) {
    QString error;
    ASSERT_TRUE(zyr::installTranslation(zyr::UiLanguage::English, &error)) << error.toStdString();
    QStringList found;
    {
        zyr::cam::CamWindow w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        found << zyr::test::chineseTexts(&w);
        SourceWithSettings all;
        SourceWithout none;
        for (zyr::cam::FrameSource* source :
             {static_cast<zyr::cam::FrameSource*>(&all), static_cast<zyr::cam::FrameSource*>(&none)}) {
            w.openImageSettings(*source);
            auto* dialog = w.findChild<QDialog*>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            found << zyr::test::chineseTexts(dialog);
            delete dialog;
        }
    }
    zyr::installTranslation(zyr::UiLanguage::Chinese);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
