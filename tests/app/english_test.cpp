// The interface started in English: every page of the page table, the program-settings
// page, the dialogs the pages open and the companions' windows show no Chinese character in
// any visible caption, label, tooltip, tab, header, list entry, spin box text, chart axis or
// legend, or log line. Started in Chinese, the other suites check today's texts.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/marquee_label.h"
#include "app/page_frame.h"
#include "app/page_table.h"
#include "app/program_settings_page.h"
#include "app/start_options.h"
#include "chinese_texts.h"
#include "help/attention_window.h"
#include "help/splash.h"
#include "page_lookup.h"
#include "qt_test_support.h"
#include "ui/language.h"
#include "ui/page_form.h"
#include "wave/wave_chart.h"
#include "wave/wave_page.h"
#include "wave/waveset2_form.h"
#include "wave/waveset_form.h"

using namespace zyr::test;

namespace {

// What the banner and the chart paint themselves: the caption, the axis labels, the legend.
QString paintedTexts(QWidget* w) {
    if (auto* m = qobject_cast<MarqueeLabel*>(w)) return m->caption();
    QStringList out;
    if (auto* plot = qobject_cast<QCustomPlot*>(w)) {
        for (QCPAxis* axis : plot->axisRect()->axes()) out << axis->label();
        for (int i = 0; i < plot->graphCount(); ++i) out << plot->graph(i)->name();
    }
    return out.join(QLatin1Char('\n'));
}

QStringList visibleChinese(QWidget* root) { return zyr::test::chineseTexts(root, paintedTexts); }

class English : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QString error;
        ASSERT_TRUE(zyr::installTranslation(zyr::UiLanguage::English, &error)) << error.toStdString();
    }
    static void TearDownTestSuite() { zyr::installTranslation(zyr::UiLanguage::Chinese); }

    QTemporaryDir dir;
    std::unique_ptr<TForm_main> openWindow() {
        auto w = std::make_unique<TForm_main>(
            zyr::app::parseStartOptions({QStringLiteral("-fast"), QStringLiteral("--data-dir"), dir.path()}, {}));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
};

}  // namespace

TEST_F(English, EveryPageShowsNoChineseText) {
    ASSERT_EQ(zyr::currentLanguage(), zyr::UiLanguage::English);
    auto w = openWindow();
    QStringList found;
    for (const PageRow& row : pageTable()) {
        const QString name = QString::fromUtf8(row.objectName);
        w->showPage(name);
        QCoreApplication::processEvents();
        found << visibleChinese(w.get());
    }
    w->pageControl()->setCurrentIndex(w->pageControl()->count() - 1);
    QCoreApplication::processEvents();
    found << visibleChinese(w.get());
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    w->close();
}

// The walk itself: in Chinese it finds the captions, tooltips, tabs and entries it looks at.
TEST_F(English, InChineseTheWalkFindsTheCaptions) {
    zyr::installTranslation(zyr::UiLanguage::Chinese);
    auto w = openWindow();
    w->pageControl()->setCurrentIndex(w->pageControl()->count() - 1);
    QCoreApplication::processEvents();
    const QString found = visibleChinese(w.get()).join(QLatin1Char('\n'));
    for (const char* text :
         {"text: 搜索", "tab: 程序设置", "entry: 跟随系统", "title: 上位机设置", "tooltip: 下次启动地面站时生效"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(text))) << text;
    w->close();
    ASSERT_TRUE(zyr::installTranslation(zyr::UiLanguage::English));
}

TEST_F(English, DialogsAndNoticesShowNoChineseText) {
    auto w = openWindow();
    QStringList found;
    // Windows that delete themselves on close are made on the heap and watched.
    auto walkWindow = [&](QWidget* window) {
        const QPointer<QWidget> alive(window);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        found << visibleChinese(window);
        window->close();
        if (alive) delete window;
    };
    w->showPage(QStringLiteral("Form_wave"));
    auto* wave = livePage<TForm_wave>();
    ASSERT_NE(wave, nullptr);
    walkWindow(new TForm_waveset(wave));
    walkWindow(new TForm_waveset2(wave));
    walkWindow(new TForm_attention);
    walkWindow(new TForm_load);
    // The questions the window asks: closing while the link is open.
    w->btn_linkClick();
    QCoreApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) found << visibleChinese(top);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    w->close();
}
