// The window on the screens people have. CTest runs this suite once per screen, each time on
// an Xvfb display of that size (ZYRGS_FIT_SCREEN names it, QT_SCALE_FACTOR may scale it,
// ZYRGS_TEST_LANG=en runs it in English):
// the window's frame lies inside the screen, the link button and the status bar are visible,
// and every page of the page table, shown in turn, has no visible control outside its parent,
// squeezed below its minimum size or overlapping a sibling. Floated pages fit their screen,
// and on a scaled screen the window, its icons and the 3D view are drawn at the screen's
// pixel ratio.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QOpenGLWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidgetItem>

#include <functional>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/page_frame.h"
#include "app/page_table.h"
#include "app/program_settings_page.h"
#include "app/start_options.h"
#include "app/status_bar.h"
#include "app/status_icons.h"
#include "app/title_bar.h"
#include "page_lookup.h"
#include "qt_test_support.h"
#include "scene3d/scene_view.h"
#include "screenshot.h"
#include "state/state_page.h"
#include "ui/language.h"
#include "ui/page_form.h"

using namespace zyr::test;

namespace {

QString describe(const QWidget* w) {
    QString path;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        const QString name =
            p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName();
        path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
        if (qobject_cast<const PageForm*>(p)) break;
    }
    return path;
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Controls that draw their own insides: their child widgets are their own business.
bool isControl(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w)) return false;
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QOpenGLWidget*>(w);
}

std::vector<QWidget*> visibleChildren(const QWidget* w) {
    std::vector<QWidget*> out;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (c && !c->isWindow() && c->isVisible()) out.push_back(c);
    }
    return out;
}

// Walks the visible widgets under `w`: each lies inside its parent, is not smaller than the
// least its layout may give it, and overlaps none of its visible siblings. The content of a
// scroll area is walked on its own (it may be larger than the area's viewport).
void walk(const QWidget* w, QStringList& problems) {
    if (isControl(w)) return;
    if (auto* area = qobject_cast<const QScrollArea*>(w)) {
        if (area->widget() && area->widget()->isVisible()) walk(area->widget(), problems);
        return;
    }
    const std::vector<QWidget*> kids = visibleChildren(w);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        QWidget* c = kids[i];
        if (!w->rect().contains(c->geometry()))
            problems << QStringLiteral("%1 at %2 lies outside its parent (%3)")
                            .arg(describe(c), rectText(c->geometry()), rectText(w->rect()));
        const QSize least = QWidgetItem(c).minimumSize();
        if (c->width() < least.width() || c->height() < least.height())
            problems << QStringLiteral("%1 is %2x%3, squeezed below %4x%5")
                            .arg(describe(c))
                            .arg(c->width())
                            .arg(c->height())
                            .arg(least.width())
                            .arg(least.height());
        for (std::size_t j = i + 1; j < kids.size(); ++j) {
            const QRect both = c->geometry() & kids[j]->geometry();
            if (!both.isEmpty())
                problems << QStringLiteral("%1 at %2 overlaps %3 at %4")
                                .arg(describe(c), rectText(c->geometry()), describe(kids[j]),
                                     rectText(kids[j]->geometry()));
        }
        walk(c, problems);
    }
}

// True when the widget is shown and every pixel of it lies inside the window.
bool fullyVisibleIn(const QWidget* w, const QWidget* window) {
    if (!w->isVisible()) return false;
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    return window->rect().contains(r);
}

QSize expectedScreen() {
    const QString text = qEnvironmentVariable("ZYRGS_FIT_SCREEN");
    const QStringList wh = text.split(QLatin1Char('x'));
    if (wh.size() != 2) return {};
    return {wh[0].toInt(), wh[1].toInt()};
}

class WindowFit : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TForm_main> w;
    QString screenName;

    void SetUp() override {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        const QSize pixels = (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
        screenName = QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height());
        // The suite checks the screen it was meant for, not whatever display it found.
        if (expectedScreen().isValid()) {
            ASSERT_EQ(pixels, expectedScreen());
        }
        w = std::make_unique<TForm_main>(
            zyr::app::parseStartOptions({QStringLiteral("-fast"), QStringLiteral("--data-dir"), dir.path()}, {}));
        w->placeOnScreen(screen);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        settle();
    }
    void TearDown() override {
        if (w) w->close();
        w.reset();
    }
    void settle() {
        // Layouts run from posted events; two rounds let nested layouts follow their parents.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    QRect available() const { return w->screen()->availableGeometry(); }

    // Shows every page of the page table in turn, then the program-settings page, and
    // returns what the walk found on each. `pageCallback` runs with each page showing.
    QStringList walkEveryPage(const std::function<void(const QString&)>& pageCallback = {}) {
        QStringList problems;
        auto check = [&](const QString& name) {
            settle();
            QStringList found;
            walk(w.get(), found);
            for (const QString& p : found) problems << name + QStringLiteral(": ") + p;
            if (pageCallback) pageCallback(name);
        };
        for (const PageRow& row : pageTable()) {
            const QString name = QString::fromUtf8(row.objectName);
            w->showPage(name);
            PageForm* page = w->page(name);
            EXPECT_TRUE(page && page->isVisible()) << name.toStdString();
            check(name);
        }
        w->pageControl()->setCurrentIndex(w->pageControl()->count() - 1);
        EXPECT_TRUE(w->settingsPage()->isVisible());
        check(QStringLiteral("程序设置"));
        return problems;
    }
    // Empty when the page's sheet shows no scroll bar; otherwise what the page needs and what
    // the sheet gives it.
    QString sheetScrolls(const QString& objectName) {
        QWidget* page = objectName.isEmpty() ? static_cast<QWidget*>(w->settingsPage()) : w->page(objectName);
        for (QWidget* p = page; p; p = p->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(p);
            if (!area || area->widget() != page) continue;
            if (!area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible()) return {};
            const QSize least = page->minimumSizeHint();
            QString text = QStringLiteral("%1 needs %2x%3 in %4x%5")
                               .arg(objectName.isEmpty() ? QStringLiteral("程序设置") : objectName)
                               .arg(least.width())
                               .arg(least.height())
                               .arg(area->viewport()->width())
                               .arg(area->viewport()->height());
            // What asks for the room: the page's widgets two levels down, with their least sizes.
            std::function<void(const QWidget*, int)> list = [&](const QWidget* parent, int depth) {
                for (QWidget* c : visibleChildren(parent)) {
                    const QSize m = QWidgetItem(c).minimumSize();
                    text += QStringLiteral("\n  %1%2 %3x%4")
                                .arg(QString(depth * 2, QLatin1Char(' ')), describe(c))
                                .arg(m.width())
                                .arg(m.height());
                    if (depth < 2 && !isControl(c)) list(c, depth + 1);
                }
            };
            list(page, 0);
            return text;
        }
        return {};
    }
};

TEST_F(WindowFit, FirstShowFitsTheScreenAndIsCentred) {
    const QRect screen = available();
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << rectText(w->frameGeometry()).toStdString();
    const QSize wanted(1150, 700);
    if (screen.width() >= wanted.width() && screen.height() >= wanted.height()) {
        EXPECT_EQ(w->size(), wanted);
        EXPECT_LE((w->frameGeometry().center() - screen.center()).manhattanLength(), 2);
    } else {
        EXPECT_EQ(w->size(), wanted.boundedTo(screen.size()));
    }
    // Whatever the screen, the window can be made small enough for a 1280 x 720 one.
    EXPECT_LE(w->minimumWidth(), 1280);
    EXPECT_LE(w->minimumHeight(), 720 - 40);
    EXPECT_TRUE(fullyVisibleIn(w->titleBar(), w.get()));
    EXPECT_TRUE(fullyVisibleIn(w->statusBar(), w.get()));
    EXPECT_TRUE(fullyVisibleIn(w->statusBar()->btn_link, w.get()));
    EXPECT_EQ(w->statusBar()->btn_link->text(), zyr::currentLanguage() == zyr::UiLanguage::English
                                                    ? QStringLiteral("Connect")
                                                    : QStringLiteral("打开连接"));
}

TEST_F(WindowFit, EveryPageLaysOutInsideTheFirstShowSize) {
    QStringList scrolling;
    const QStringList problems = walkEveryPage([&](const QString& name) {
        // At the first-show size a page fits its tab sheet; only its own panels may scroll.
        saveScreenshot(
            w.get(), QStringLiteral("fit_%1_%2%3")
                         .arg(screenName, name,
                              zyr::currentLanguage() == zyr::UiLanguage::English ? QStringLiteral("_en") : QString()));
        if (w->size() != QSize(1150, 700)) return;
        const QString scrolls = sheetScrolls(name == QStringLiteral("程序设置") ? QString() : name);
        if (!scrolls.isEmpty()) scrolling << scrolls;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(scrolling.isEmpty()) << scrolling.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(available().contains(w->frameGeometry()));
}

TEST_F(WindowFit, EveryPageIsUsableAtTheMinimumSize) {
    w->resize(w->minimumSize());
    ASSERT_TRUE(waitUntil([&] { return w->size() == w->minimumSize(); }));
    const QStringList problems = walkEveryPage();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fullyVisibleIn(w->statusBar()->btn_link, w.get()));
    EXPECT_EQ(w->size(), w->minimumSize());
}

TEST_F(WindowFit, FloatedPagesOpenInsideTheirScreen) {
    int floated = 0;
    for (const PageRow& row : pageTable()) {
        if (!row.canFloat) continue;
        const QString name = QString::fromUtf8(row.objectName);
        PageForm* page = w->page(name);
        ASSERT_NE(page, nullptr);
        w->showPage(name);
        PageFrame* frame = row.frame == PageFrameId::Main ? w->pageControl() : w->otherFunControl();
        w->floatTab(frame, frame->currentIndex());
        ASSERT_TRUE(page->isFloating()) << row.objectName;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        settle();
        const QRect screen = page->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(page->frameGeometry()))
            << row.objectName << " at " << rectText(page->frameGeometry()).toStdString();
        QStringList problems;
        walk(page, problems);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        w->dockPage(page);
        EXPECT_FALSE(page->isFloating());
        ++floated;
    }
    EXPECT_GT(floated, 0);
}

TEST_F(WindowFit, TheWindowIsDrawnAtTheScreensPixelRatio) {
    const qreal ratio = w->devicePixelRatioF();
    EXPECT_EQ(ratio, w->screen()->devicePixelRatio());
    w->showPage(QStringLiteral("Form_state"));
    settle();
    const QPixmap shot = w->grab();
    EXPECT_EQ(shot.devicePixelRatio(), ratio);
    EXPECT_EQ(shot.size(), (QSizeF(w->size()) * ratio).toSize());
    // The 3D view renders with a pixel for every device pixel.
    SceneView* scene = livePage<TForm_state>()->dxScene1;
    const QImage frame = scene->renderImage();
    EXPECT_EQ(frame.size(), (QSizeF(scene->size()) * ratio).toSize());
    EXPECT_EQ(frame.devicePixelRatio(), ratio);
    // Drawn icons carry pixels for the ratio instead of being scaled up from small ones.
    const QSize icon(25, 25);
    for (const QIcon& i : {tabIcon(QStringLiteral("飞控状态")), statusIcon(status_image::AppMark)}) {
        const QPixmap pm = i.pixmap(icon, ratio);
        EXPECT_NEAR(pm.width(), icon.width() * ratio, 1.0);
        EXPECT_NEAR(pm.height(), icon.height() * ratio, 1.0);
    }
    saveScreenshot(w.get(), QStringLiteral("fit_%1_window").arg(screenName));
}

}  // namespace
