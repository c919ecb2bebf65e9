// The page frame lays out again only when what it lays out changed: a page's label taking a
// new reading repaints that label, not the whole frame, and a page that needs more room still
// gets it.
#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QVBoxLayout>

#include "app/page_frame.h"
#include "qt_test_support.h"

namespace {

// Counts a widget's paint events and collects the region they painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

TEST(PageFrame, NewTextsRepaintTheLabelNotTheFrameAndLargerPagesStillLayOut) {
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* frame = new PageFrame(QStringLiteral("frame"), &window);
    outer->addWidget(frame);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("00.0"));
    auto* filler = new QWidget;
    pageLayout->addWidget(label);
    pageLayout->addWidget(filler);
    frame->addSheet(QStringLiteral("sheet"), QStringLiteral("页"), page);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    zyr::test::pump(100);

    PaintCounter framePaints(frame), labelPaints(label);
    // New readings of the same width: the same digits in another order.
    const QStringList readings{QStringLiteral("12.3"), QStringLiteral("31.2"), QStringLiteral("23.1"),
                               QStringLiteral("13.2"), QStringLiteral("32.1"), QStringLiteral("21.3")};
    for (int i = 1; i <= readings.size(); ++i) {
        label->setText(readings[i - 1]);
        ASSERT_TRUE(zyr::test::waitUntil([&] { return labelPaints.paints >= i; }, 2000));
    }
    // The label is see-through, so the frame paints the background under it, and only there.
    const QRect labelInFrame(label->mapTo(frame, QPoint(0, 0)), label->size());
    EXPECT_TRUE((framePaints.painted - QRegion(labelInFrame)).isEmpty())
        << framePaints.painted.boundingRect().width() << "x" << framePaints.painted.boundingRect().height();

    // A page that needs more room than its sheet has gets it, and its sheet scrolls.
    filler->setMinimumHeight(900);
    EXPECT_TRUE(zyr::test::waitUntil([&] { return page->height() >= 900; }, 2000)) << page->height();
    EXPECT_LT(frame->height(), 900);
}

}  // namespace
