// The help page, the notice window and the splash as a user meets them, under Xvfb.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/main_window.h"
#include "app/program_settings_page.h"
#include "app/start_options.h"
#include "help/attention_window.h"
#include "help/help_page.h"
#include "help/splash.h"
#include "page_rig.h"
#include "qt_test_support.h"
#include "screenshot.h"
#include "url_recorder.h"

using namespace zyr::test;

namespace {

TEST(HelpPage, ReadOnlyWrappedTextAndTheSampleCodeAfterItsReminder) {
    QTemporaryDir dir;
    PageRig rig;
    UrlRecorder desktop;
    TForm_help page(rig.context(dir.path() + QLatin1Char('/')));
    page.resize(900, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(page.redt_help->isReadOnly());
    EXPECT_EQ(page.redt_help->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(page.redt_help->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QString text = page.redt_help->toPlainText();
    for (const char* part : {"欢迎使用ZYR科创地面站", "功能简介", "常见问题", "www.zyr-gs.example"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    // Wrapped: no line is wider than the view.
    EXPECT_LE(page.redt_help->document()->idealWidth(), page.redt_help->viewport()->width() + 1);
    saveScreenshot(&page, QStringLiteral("help"));

    EXPECT_EQ(page.btn1->text(), QStringLiteral("打开示例代码"));
    QTest::mouseClick(page.btn1, Qt::LeftButton);
    ASSERT_EQ(rig.boxes().size(), 1u);
    EXPECT_EQ(rig.boxes()[0], "示例代码仅供参考，具体使用还请参考协议和对应下位机程序！");
    ASSERT_EQ(desktop.urls.size(), 2u);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(QDir(dir.path()).filePath(QStringLiteral("ZYR_DT.c"))));
    EXPECT_EQ(desktop.urls[1], QUrl::fromLocalFile(QDir(dir.path()).filePath(QStringLiteral("ZYR_DT.h"))));
}

// Finds the notices through the application's list of top-level widgets, so no window has to keep
// track of them. That list has no promised order: an index says nothing about which notice was
// opened first.
QList<TForm_attention*> noticeWindows() {
    QList<TForm_attention*> out;
    // The cast gives null for other windows, such as the main one, so it is tested before
    // `isVisible()`. Hidden notices are left out, so one that is closed but not yet destroyed does
    // not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TForm_attention*>(w); a && a->isVisible()) out << a;
    return out;
}

TEST(NoticeWindow, EachPressOpensAFurtherNonModalWindow) {
    QTemporaryDir dir;
    TForm_main w(zyr::app::parseStartOptions({QStringLiteral("-fast"), QStringLiteral("--data-dir"), dir.path()}, {}));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QPushButton* button = w.settingsPage()->btn_attention;
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QList<TForm_attention*> windows = noticeWindows();
    // Must stop the test on failure, because the lines below index both entries.
    ASSERT_EQ(windows.size(), 2);
    EXPECT_NE(windows[0], windows[1]);
    for (TForm_attention* a : windows) {
        EXPECT_EQ(a->windowTitle(), QStringLiteral("特别提醒"));
        EXPECT_EQ(a->size(), QSize(657, 175));
        EXPECT_EQ(a->windowModality(), Qt::NonModal);
        EXPECT_TRUE(a->windowFlags().testFlag(Qt::Tool));
        QStringList lines;
        // Labels are gathered at any depth and compared as whole texts, so their order is free but
        // a changed character fails.
        for (QLabel* l : a->findChildren<QLabel*>()) lines << l->text();
        for (const char* line : {"特别提醒：", "上位机下载地址：", "关于通信协议的疑问，请查看上位机内通信协议文档。",
                                 "如何使用请参考相应下位机代码或者参考ZYR飞控源码。", "ZYR科创综合论坛："})
            EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
        // Every line fits the fixed window.
        for (QLabel* l : a->findChildren<QLabel*>())
            EXPECT_LE(l->geometry().bottom(), a->height()) << l->text().toStdString();
    }
    saveScreenshot(windows[0], QStringLiteral("attention"));
    // The main window stays usable while they are open; closing one leaves the other.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Taken before closing, because the notice is destroyed afterwards and the plain pointer in
    // `windows` then dangles. The guarded pointer turns null at that moment, which is what the
    // wait looks for; the count is then taken from a fresh list.
    QPointer<TForm_attention> first = windows[0];
    first->close();
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(noticeWindows().size(), 1);
}

// Short steps, so the whole sequence runs in a fraction of a second; it stays until closed.
constexpr TForm_load::Timings kQuick{40, 40, 40, 40, 40, -1};

qreal opacityOf(QWidget* w) {
    auto* e = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    return e ? e->opacity() : 1.0;
}

TEST(Splash, PlaysItsSequenceAndThenOffersTheEntry) {
    // This splash lives on the stack, so deletion on close is switched off before it is shown;
    // otherwise closing it would delete an object that was never allocated with `new`.
    TForm_load splash(kQuick);
    EXPECT_EQ(splash.size(), QSize(TForm_load::kWidth, TForm_load::kHeight));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Before it starts: headline at X = 500, texts hidden, pictures clear.
    EXPECT_EQ(splash.panel()->headlineX(), 500);
    // `isVisible()` would be false for any child while the splash itself is unshown.
    // `isVisibleTo()` asks whether the label would appear once its window does, so it can really
    // fail here.
    EXPECT_FALSE(splash.lbl_enter->isVisibleTo(&splash));
    EXPECT_FALSE(splash.lbl_site->isVisibleTo(&splash));
    EXPECT_EQ(splash.panel()->secondOpacity(), 0);
    EXPECT_EQ(splash.panel()->brandOpacity(), 0);

    // (The entry text's "正在载入..." phase is checked with a long brand step below; here
    // the steps are too short to catch it reliably on a busy machine.)
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.show();
    // The values below are the end state and are compared exactly, so they hold once the sequence
    // has finished, not while a step is still running.
    ASSERT_TRUE(waitUntil([&] { return splash.finished(); }));
    EXPECT_TRUE(splash.lbl_enter->isVisible());
    EXPECT_EQ(splash.lbl_enter->text(), QStringLiteral("进入地面站"));
    EXPECT_EQ(splash.panel()->turn(), 0);
    EXPECT_EQ(splash.panel()->headlineX(), SplashPanel::kHeadlineEndX);
    EXPECT_EQ(splash.panel()->secondOpacity(), 1);
    for (HoverLabel* l : {splash.lbl_site, splash.lbl_forum, splash.lbl_shop}) {
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(opacityOf(l), 1.0);  // took the brand picture's opacity
    }
    saveScreenshot(&splash, QStringLiteral("splash"));
}

TEST(Splash, HoverColourLinksAndAClickOnTheEntryWhileLoading) {
    // Only the brand step is stretched. The others keep their 40 ms, so the entry text still
    // appears quickly and then stays in its loading phase for a minute.
    TForm_load::Timings slow = kQuick;
    slow.brand = 60000;  // stays in "正在载入..." for the test
    // Allocated with `new` and not deleted here, since the splash frees itself after closing; a
    // `delete` at the end would free it twice.
    auto* splash = new TForm_load(slow);
    QPointer<TForm_load> alive(splash);
    std::vector<QString> opened;
    // Replaces the splash's opener, so links are noted as text and never reach the desktop. The
    // lambda refers to a local vector, which must outlive the splash; the final wait sees to that.
    splash->openUrl = [&](const QString& url) { opened.push_back(url); };
    bool closed = false;
    QObject::connect(splash, &TForm_load::closed, [&] { closed = true; });
    splash->show();
    ASSERT_TRUE(waitUntil([&] { return splash->lbl_enter->isVisible(); }));
    EXPECT_EQ(splash->lbl_enter->text(), QStringLiteral("正在载入..."));

    // Hover colour RGB 30,230,162 while the mouse is over a text.
    HoverLabel* enter = splash->lbl_enter;
    EXPECT_EQ(enter->color(), HoverLabel::normalColor());
    // The events are built by hand and sent directly, so the result does not depend on where the
    // real pointer is, and the colour can be checked on the next line.
    QEnterEvent in(QPointF(2, 2), QPointF(2, 2), enter->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(enter, &in);
    EXPECT_EQ(enter->color(), QColor(30, 230, 162));
    QEvent out(QEvent::Leave);
    QApplication::sendEvent(enter, &out);
    EXPECT_EQ(enter->color(), HoverLabel::normalColor());

    // The panel drags the borderless window.
    QWidget* panel = splash->panel();
    // The window should move by the pointer's travel: pressed at (10, 10) and dragged to (60, 40),
    // it shifts by (50, 30). Both global points are computed before it moves.
    const QPoint before = splash->pos();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), panel->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &press);
    // A move event names no button of its own; the held left button appears in the buttons state
    // that follows.
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 40), panel->mapToGlobal(QPointF(60, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &drag);
    EXPECT_EQ(splash->pos(), before + QPoint(50, 30));

    QTest::mouseClick(splash->lbl_site, Qt::LeftButton);
    QTest::mouseClick(splash->lbl_forum, Qt::LeftButton);
    QTest::mouseClick(splash->lbl_shop, Qt::LeftButton);
    // Comparing the whole list proves the order and also that each click opened exactly one
    // address.
    EXPECT_EQ(opened, (std::vector<QString>{TForm_load::kSiteUrl, TForm_load::kForumUrl, TForm_load::kShopUrl}));

    // The signal arrives during the click, so `closed` is checked directly. Destruction comes
    // later, from the event loop, and needs the wait.
    QTest::mouseClick(enter, Qt::LeftButton);
    EXPECT_TRUE(closed);
    ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }));  // freed once closed
}

TEST(Splash, ClosesItselfAfterItsEndUnlessThePointerIsOverIt) {
    TForm_load::Timings t = kQuick;
    t.linger = 100;
    // The pointer rests on the splash: it stays past its linger time...
    auto* splash = new TForm_load(t);
    QPointer<TForm_load> alive(splash);
    splash->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    QCursor::setPos(splash->frameGeometry().center());
    ASSERT_TRUE(waitUntil([&] { return splash->frameGeometry().contains(QCursor::pos()); }));
    // Its linger time runs out twice while the pointer rests on it.
    auto* linger = splash->findChild<QTimer*>(QStringLiteral("tim_linger"));
    ASSERT_NE(linger, nullptr);
    QSignalSpy expired(linger, &QTimer::timeout);
    ASSERT_TRUE(waitUntil([&] { return expired.count() >= 2; }));
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(splash->isVisible());
    // ...and goes once the pointer has left.
    QCursor::setPos(splash->frameGeometry().bottomRight() + QPoint(40, 40));
    EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
}

TEST(Splash, ShownAtFullStartWithoutHoldingItUpAndNeverWithFast) {
    QTemporaryDir dir;
    auto open = [&](QStringList args) {
        auto w = std::make_unique<TForm_main>(
            zyr::app::parseStartOptions(args << QStringLiteral("--data-dir") << dir.path(), {}));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    };
    {
        auto w = open({QStringLiteral("-fast")});
        EXPECT_EQ(w->findChild<TForm_load*>(), nullptr);
    }
    {
        auto w = open({QStringLiteral("--demo")});  // the demo starts with its data in view
        EXPECT_EQ(w->findChild<TForm_load*>(), nullptr);
        EXPECT_TRUE(w->statusTimer()->isActive());
    }
    auto w = open({});
    TForm_load* splash = w->findChild<TForm_load*>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->finished());
    // The start-up did not wait for it: the status refresh already runs and the window
    // takes input.
    EXPECT_TRUE(w->statusTimer()->isActive());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QPointer<TForm_load> alive(splash);
    // The entry text appears after the full-length animation (about 2.6 s).
    ASSERT_TRUE(waitUntil([&] { return splash->lbl_enter->isVisible(); }, 20000));
    QTest::mouseClick(splash->lbl_enter, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }));
}

}  // namespace
