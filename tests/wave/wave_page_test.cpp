#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "qt_test_support.h"
#include "screenshot.h"
#include "sim/sim_device.h"
#include "wave/wave_chart.h"
#include "wave/wave_curve.h"
#include "wave/wave_legend_item.h"
#include "wave/waveset2_form.h"
#include "wave_fixture.h"

using namespace zyr;
using zyr::test::statusFrame;

namespace {

// Returns null after recording the failure, since a gtest ASSERT cannot be used in a function that
// returns a value.
template <class T>
T* child(QWidget* page, const char* name) {
    T* w = page->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Copies the x values out in store order, so a comparison also catches points that are missing,
// doubled or out of order.
std::vector<int32_t> xsOf(const wave::WaveStore& s) {
    std::vector<int32_t> v;
    for (std::size_t i = 0; i < s.size(); ++i) v.push_back(s.x(i));
    return v;
}

class WavePage : public ::testing::Test, public test::WavePageFixture {
protected:
    // The page is shown and exposed for every test here, because the mouse, focus and key events
    // below need a window that is laid out on screen.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        create();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    QCPRange xRange() const { return page->chart()->xAxis->range(); }
    QCPRange yRange() const { return page->chart()->yAxis->range(); }
    QScrollBar* scroll() { return child<QScrollBar>(page.get(), "scr_wave_b"); }
    // The button is a toggle: the first call starts the display and the next one stops it.
    void start() { QTest::mouseClick(child<QPushButton>(page.get(), "btn_wave_type_fc"), Qt::LeftButton); }
    // Points at x = 1 .. n - 1 on slot 0, as the receive road would give them.
    void fillSlot0(int n) {
        // addPoint goes straight to the page without passing through the station, so the counter
        // has to be set by hand. Without it, upkeep() would not know how far the data reaches.
        for (int x = 1; x < n; ++x) page->addPoint(0, x, std::sin(x / 50.0f) * 10);
        station.wave.WAVE_XCNT = n;
    }
};

}  // namespace

TEST_F(WavePage, StartsStoppedWithItsControlsAndFollowing) {
    auto* btn = child<QPushButton>(page.get(), "btn_wave_type_fc");
    EXPECT_EQ(btn->text(), "开始显示");
    EXPECT_FALSE(station.wave.Wave_Show_Enable);
    EXPECT_TRUE(station.WAVE1_Scroll_Enable);
    // The result is not used; looking each button up is the check, as child() reports a name it
    // cannot find.
    for (const char* name : {"btn_showval", "btn_chart_save", "btn_chart_read", "btn_chart_showall",
                             "btn_chart_fullscreen", "btn_chart_set"})
        child<QPushButton>(page.get(), name);
    EXPECT_EQ(child<QPushButton>(page.get(), "btn_chart_set")->text(), "设置 ");
    EXPECT_EQ(child<QSpinBox>(page.get(), "RzNumericEdit_wave_pagenum")->value(), 1500);
    // Defaults without a settings file: slot 0 "ACC_X" .. slot 19 "MOTO5", only slot 0 shown.
    EXPECT_EQ(page->curve(0)->name(), "ACC_X");
    EXPECT_EQ(page->curve(19)->name(), "MOTO5");
    EXPECT_TRUE(page->slotVisible(0));
    EXPECT_FALSE(page->slotVisible(1));
    EXPECT_EQ(page->slotColor(3), QColor(0x1B, 0x4F, 0x93));

    start();
    EXPECT_TRUE(station.wave.Wave_Show_Enable);
    EXPECT_EQ(btn->text(), "停止显示");
    EXPECT_TRUE(btn->styleSheet().contains("#0080ff"));
    start();
    EXPECT_EQ(btn->text(), "开始显示");
    EXPECT_TRUE(btn->styleSheet().contains("#ff8000"));
}

// The receive road through the page: the first frame's point (x = 0) is never drawn, a
// channel no frame feeds stays empty, two slots on one channel feed only the lower one.
TEST_F(WavePage, StatusFramesFillTheSlotsThatShowTheirChannels) {
    station.wave.WAVE_NAME_SET[0] = W_NAME_ROL;
    station.wave.WAVE_NAME_SET[1] = W_NAME_VOTAGE;
    station.wave.WAVE_NAME_SET[2] = W_NAME_PIT;
    station.wave.WAVE_NAME_SET[3] = W_NAME_PIT;
    start();
    for (int i = 0; i < 300; ++i) {
        // Frame i carries a roll of i hundredths of a degree and the opposite pitch, so the value
        // at a given x can be worked out from the frame number.
        feed(statusFrame(int16_t(i), int16_t(-i)));
        if (i % 3 == 0) page->upkeep();  // the 50 ms refresh in between
    }
    std::vector<int32_t> want;
    // The 300 frames get x = 0 to 299, and the point at 0 is left out, so 299 remain. The first
    // one stored comes from frame 1, whose roll of 1 becomes 1 / 100 = 0.01.
    for (int x = 1; x <= 299; ++x) want.push_back(x);
    EXPECT_EQ(xsOf(page->store(0)), want);
    EXPECT_FLOAT_EQ(page->store(0).y(0), 0.01f);
    EXPECT_TRUE(page->store(1).empty());
    EXPECT_EQ(page->store(2).size(), 299u);
    EXPECT_TRUE(page->store(3).empty());
    // Fewer points than the page width of 1500 fit on a single page, so the axis starts at 0 and
    // there is nothing to scroll.
    EXPECT_EQ(xRange(), QCPRange(0, 1500));
    EXPECT_EQ(scroll()->maximum(), 0);
}

TEST_F(WavePage, UpkeepPagesAndFollowsUntilTheUserScrollsBack) {
    fillSlot0(2000);
    page->upkeep();
    // The last page starts at 2000 - 1500 = 500. The scroll bar's value is the left edge of the
    // axis, so its maximum is this start.
    EXPECT_EQ(scroll()->maximum(), 500);
    EXPECT_EQ(scroll()->value(), 500);
    EXPECT_EQ(xRange(), QCPRange(500, 2000));

    // 400 is 100 short of the end, which counts as scrolling back. Following stops, and the range
    // stays at 400 to 1900 even though new data raises the maximum to 600.
    scroll()->setValue(400);  // as the user drags it
    EXPECT_FALSE(station.WAVE1_Scroll_Enable);
    EXPECT_EQ(xRange(), QCPRange(400, 1900));
    fillSlot0(2100);
    page->upkeep();
    EXPECT_EQ(scroll()->maximum(), 600);
    EXPECT_EQ(xRange(), QCPRange(400, 1900));

    // 580 is only 20 short of the maximum of 600, and that is near enough to resume following. The
    // next upkeep therefore jumps to the newest page, 2200 - 1500 = 700 to 2200.
    scroll()->setValue(580);
    EXPECT_TRUE(station.WAVE1_Scroll_Enable);
    fillSlot0(2200);
    page->upkeep();
    EXPECT_EQ(xRange(), QCPRange(700, 2200));
}

TEST_F(WavePage, StoppingDrawsThePointsOfTheLastTick) {
    start();
    fillSlot0(100);
    // The replot caused by upkeep() must have happened before the counter is cleared. Otherwise it
    // could arrive late and be taken for the one that stopping the display has to cause.
    QSignalSpy replots(page->chart(), &QCustomPlot::afterReplot);
    page->upkeep();
    ASSERT_TRUE(test::waitUntil([&] { return replots.count() > 0; }));
    replots.clear();
    page->addPoint(0, 100, 1.0f);  // arrives after the last upkeep
    start();                       // "停止显示"
    ASSERT_FALSE(station.wave.Wave_Show_Enable);
    EXPECT_TRUE(test::waitUntil([&] { return replots.count() > 0; }, 2000));
}

TEST_F(WavePage, PageWidthBoxAppliesOnEnter) {
    fillSlot0(2000);
    page->upkeep();
    auto* box = child<QSpinBox>(page.get(), "RzNumericEdit_wave_pagenum");
    box->setFocus();
    // Selecting the text first makes the typed digits replace the old width instead of being added
    // to it.
    box->selectAll();
    QTest::keyClicks(box, "50000");  // above the old cap of 10 000
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(page->view().pagenum, 50000);
    // The new width is far larger than the 2000 points present, so the page starts at 0 and the
    // scroll bar has no travel left.
    EXPECT_EQ(xRange(), QCPRange(0, 50000));
    EXPECT_EQ(scroll()->maximum(), 0);
    EXPECT_EQ(scroll()->value(), 0);
}

TEST_F(WavePage, WheelMovesOrScalesTheLeftAxis) {
    struct Case {
        Qt::KeyboardModifiers mods;
        int delta;
        QCPRange want;
    };
    // Worked from the range -10 to 20. With Ctrl, a step of -120 multiplies both ends by 1.05,
    // giving -10.5 and 21. Without a modifier the range moves by 2 percent of its span, 30 * 0.02
    // = 0.6, upwards for -120 and downwards for 120. Ctrl and Shift together leave the left axis
    // alone.
    const Case cases[] = {
        {Qt::ControlModifier, -120, {-10.5, 21}},
        {Qt::NoModifier, -120, {-9.4, 20.6}},
        {Qt::NoModifier, 120, {-10.6, 19.4}},
        {Qt::ControlModifier | Qt::ShiftModifier, -120, {-10, 20}},
    };
    WaveChart* chart = page->chart();
    const QPointF at = chart->axisRect()->rect().center();
    for (const Case& c : cases) {
        // The range is reset for each case because a wheel step changes it for good. Automatic
        // scaling is switched off so that these fixed limits are what the axis shows.
        page->view().left = {-10, 20};
        page->view().leftAuto = false;
        page->applyView();
        QWheelEvent ev(at, chart->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton, c.mods,
                       Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so the new range can be read on the next
        // line.
        QApplication::sendEvent(chart, &ev);
        EXPECT_NEAR(yRange().lower, c.want.lower, 1e-9) << c.mods.toInt();
        EXPECT_NEAR(yRange().upper, c.want.upper, 1e-9) << c.mods.toInt();
    }
}

TEST_F(WavePage, ShowAllZoomRectangleAndUndo) {
    fillSlot0(5000);
    page->upkeep();
    QTest::mouseClick(child<QPushButton>(page.get(), "btn_chart_showall"), Qt::LeftButton);
    EXPECT_TRUE(page->view().showAll);
    // Show-all spans the stored points, x = 1 to 4999, and not the counter, which fillSlot0 set to
    // 5000.
    EXPECT_EQ(xRange(), QCPRange(1, 4999));

    // Drag a rectangle to the right: zoom. The page width follows the rectangle.
    WaveChart* chart = page->chart();
    const QRect r = chart->axisRect()->rect();
    const QPoint from(r.left() + r.width() / 4, r.top() + 10), to(r.left() + r.width() / 2, r.bottom() - 10);
    // Converted before the drag, because zooming changes the axis and the same pixel would then
    // stand for another x.
    const double lo = chart->xAxis->pixelToCoord(from.x());
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(chart, to);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
    EXPECT_NEAR(xRange().lower, lo, 10);
    EXPECT_EQ(page->pagenumBox(), page->view().pagenum);
    // The rectangle covers a quarter of the axis width, and a quarter of the 4998 units shown is
    // about 1250. The tolerance of 20 absorbs the rounding to whole pixels.
    EXPECT_NEAR(page->view().pagenum, 4998 / 4.0, 20);
    EXPECT_EQ(scroll()->maximum(), 4999 - page->view().pagenum);

    // Drag to the left: undo, which also leaves show-all at the newest page.
    QTest::mousePress(chart, Qt::LeftButton, {}, to);
    QTest::mouseMove(chart, from);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, from);
    EXPECT_FALSE(page->view().showAll);
    EXPECT_EQ(xRange().upper, 4999);
    EXPECT_TRUE(page->view().leftAuto);
}

TEST_F(WavePage, ReadoutHasNoThousandsSeparator) {
    // Large values keep the "0.00" pattern: no thousands separator, even where the locale has one.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A flat curve at 13000 keeps the value under the mouse in the thousands, where an English
    // locale would insert a comma.
    for (int x = 1; x < 300; ++x) page->addPoint(0, x, 13000);
    station.wave.WAVE_XCNT = 300;
    page->replotNow();
    WaveChart* chart = page->chart();
    const QPoint at = chart->axisRect()->rect().center();
    QTest::mouseMove(chart, at);
    EXPECT_TRUE(test::waitUntil([&] { return child<QLineEdit>(page.get(), "val_y")->text() != "0.00"; }, 2000));
    const double y = chart->yAxis->pixelToCoord(at.y());
    // Guards the test itself: below 1000 there would be no separator to leave out and the
    // comparison would prove nothing. QString::number does not depend on the locale, so it gives
    // the expected plain form.
    EXPECT_GE(y, 1000);
    EXPECT_EQ(child<QLineEdit>(page.get(), "val_y")->text(), QString::number(y, 'f', 2));
    QLocale::setDefault(before);
}

TEST_F(WavePage, MouseReadoutLegendAndLabels) {
    fillSlot0(300);
    page->replotNow();
    WaveChart* chart = page->chart();
    const QPoint at = chart->axisRect()->rect().center();
    QTest::mouseMove(chart, at);
    // The readout need not follow the mouse at once, so the test waits for the text to leave its
    // resting value "0.00".
    EXPECT_TRUE(test::waitUntil([&] { return child<QLineEdit>(page.get(), "val_x")->text() != "0.00"; }, 2000));
    EXPECT_EQ(child<QLineEdit>(page.get(), "val_x")->text(),
              QLocale::system().toString(chart->xAxis->pixelToCoord(at.x()), 'f', 2));
    // Leaving the chart is simulated by sending the event directly, and the readout must then fall
    // back to "0.00".
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    EXPECT_EQ(child<QLineEdit>(page.get(), "val_y")->text(), "0.00");

    // A left click on an entry's check box shows or hides its slot.
    page->replotNow();
    const QPoint entry2 = page->legendItem(2)->checkBoxRect().center();
    QTest::mouseClick(chart, Qt::LeftButton, {}, entry2);
    EXPECT_TRUE(page->slotVisible(2));
    QTest::mouseClick(chart, Qt::LeftButton, {}, entry2);
    EXPECT_FALSE(page->slotVisible(2));

    // Ctrl+click on the curve switches its point labels.
    const QPoint onCurve(int(chart->xAxis->coordToPixel(150)), int(chart->yAxis->coordToPixel(page->store(0).y(149))));
    QTest::mouseClick(chart, Qt::LeftButton, Qt::ControlModifier, onCurve);
    EXPECT_TRUE(page->curve(0)->labelsShown());
    QTest::mouseClick(chart, Qt::LeftButton, Qt::ControlModifier, onCurve);
    EXPECT_FALSE(page->curve(0)->labelsShown());

    // "数值显示" puts each slot's newest value after its title.
    QTest::mouseClick(child<QPushButton>(page.get(), "btn_showval"), Qt::LeftButton);
    // fillSlot0(300) stored 299 points, so index 298 is the newest one.
    EXPECT_EQ(page->legendItem(0)->text(), "ACC_X  " + QString::number(page->store(0).y(298), 'f', 2));

    // Double click: legend off and on.
    QTest::mouseDClick(chart, Qt::LeftButton, {}, at);
    EXPECT_FALSE(page->legendShown());
    QTest::mouseDClick(chart, Qt::LeftButton, {}, at);
    EXPECT_TRUE(page->legendShown());
}

TEST_F(WavePage, RightClickOnALegendEntryOpensItsSlotDialog) {
    page->replotNow();
    QString caption;
    // Runs inside the dialog's event loop, because the right click below does not return until the
    // dialog is closed. The cast checks that it is the slot dialog; with any other window the
    // caption stays empty and the test fails.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TForm_waveset2*>(QApplication::activeModalWidget());
        if (!dlg) return;
        caption = dlg->caption();
        dlg->reject();
    });
    QTest::mouseClick(page->chart(), Qt::RightButton, {}, page->legendItem(2)->checkBoxRect().center());
    EXPECT_EQ(page->CLICKED_LEGENDNUM, 2);
    EXPECT_EQ(caption, "曲线3");
}

TEST_F(WavePage, ClearEmptiesEverythingAndUndoesTheZoom) {
    fillSlot0(3000);
    page->upkeep();
    page->chart1Zoom(QRect(100, 50, 200, 100));
    // Makes sure there is a zoom for clearAll() to undo, as the later check would otherwise pass
    // without proving anything.
    ASSERT_TRUE(page->view().zoomed());
    page->clearAll();
    EXPECT_TRUE(page->store(0).empty());
    EXPECT_EQ(station.wave.WAVE_XCNT, 0);
    EXPECT_FALSE(page->view().zoomed());
    EXPECT_EQ(scroll()->maximum(), 0);
    EXPECT_EQ(scroll()->value(), 0);
}

TEST_F(WavePage, SettingsFileReadsClampsAndWritesBack) {
    {
        // The inner block closes the file, and so flushes it, before create() builds a new page
        // that reads it.
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[波形设置3]\nVisable=1\ncolor=255\nZoom=0\nNameSet=31\n"
            "[波形设置4]\nZoom=2.5\nNameSet=99\n"
            "[波形设置]\nbackwall_color=15790320\nDrawAllPoints=1\nWAVE_PAGENUM=5\nLINE_WITH=2\n");
    }
    create();
    // A zoom of 0 is replaced by 1, while the 2.5 of the next slot is kept as written. The number
    // in a section name is the slot counted from 0.
    EXPECT_EQ(station.wave.WAVE_ZOOM[3], 1.0f);
    EXPECT_EQ(station.wave.WAVE_ZOOM[4], 2.5f);
    // The file asks for a page width of 5, which is raised to the minimum of 10.
    EXPECT_EQ(page->view().pagenum, 10);
    EXPECT_TRUE(page->slotVisible(0));  // slot 0 is always shown
    EXPECT_TRUE(page->slotVisible(3));
    // Colours are stored with red in the lowest byte, so 255 reads as pure red. The background
    // 15790320 is 0xF0F0F0, the same in either byte order.
    EXPECT_EQ(page->slotColor(3), QColor(255, 0, 0));
    EXPECT_EQ(page->curve(3)->name(), "YAW");
    EXPECT_EQ(station.wave.WAVE_NAME_SET[4], 24);  // out of the list: the default
    EXPECT_EQ(page->lineWidth(), 2);
    EXPECT_TRUE(page->drawAllPoints());
    EXPECT_EQ(page->backColor(), QColor(0xF0, 0xF0, 0xF0));

    // Slot 5 was hidden until now. Finding it shown after the next create() proves that
    // formClose() wrote the change and that the new page read it back.
    page->setSlotVisible(5, true);
    page->formClose();
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Carriage returns are removed so that the search for a header with its first key on the next
    // line works with either line ending. The file must hold the corrected values, a zoom of 1 and
    // a width of 10, in place of the 0 and 5 that were read.
    const QString text = QString::fromUtf8(f.readAll()).remove(QLatin1Char('\r'));
    for (const char* line : {"[波形设置3]", "Zoom=1", "NameSet=31", "[波形设置5]\nVisable=1", "WAVE_PAGENUM=10",
                             "LINE_WITH=2", "DrawAllPoints=1", "backwall_color=15790320"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    create();
    EXPECT_TRUE(page->slotVisible(5));
    EXPECT_EQ(page->view().pagenum, 10);
}

TEST_F(WavePage, ChartFileRoundTripAndDamagedFiles) {
    for (int i = 0; i < 3000; ++i) page->addPoint(0, i + 1, std::sin(i * 0.01f));
    // Slot 7 has gaps in x (1, 4, 7 and so on) and one NaN at its sixth point, so the file must
    // keep both the exact x values and a value that is not a number.
    for (int i = 0; i < 40; ++i) page->addPoint(7, i * 3 + 1, i == 5 ? NAN : -float(i));
    page->setSlotColor(7, QColor(1, 2, 3));
    page->setSlotVisible(7, true);
    page->setLineWidth(7, 3);
    page->curve(7)->setName("自定义");
    page->setBackColor(QColor(250, 240, 230));
    const QString path = dataDir() + "run.tee";
    QString error;
    ASSERT_TRUE(page->saveChart(path, &error)) << error.toStdString();

    auto snapshot = [&] {
        std::vector<std::tuple<QString, QRgb, int, bool, std::vector<int32_t>, std::vector<uint32_t>>> s;
        for (int i = 0; i < wave::kSlots; ++i) {
            // The y values are compared as raw bits, since NaN is never equal to itself and a
            // float comparison would fail on a perfect copy.
            std::vector<uint32_t> ybits;
            for (std::size_t k = 0; k < page->store(i).size(); ++k) {
                const float y = page->store(i).y(k);
                uint32_t b;
                std::memcpy(&b, &y, 4);
                ybits.push_back(b);
            }
            s.emplace_back(page->curve(i)->name(), page->slotColor(i).rgb(), page->curve(i)->pen().width(),
                           page->slotVisible(i), xsOf(page->store(i)), ybits);
        }
        return s;
    };
    const auto before = snapshot();
    // Emptying the stores first means that equal points afterwards can only have come from the
    // file.
    page->clearAll();
    ASSERT_TRUE(page->readChart(path, &error)) << error.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(page->backColor(), QColor(250, 240, 230));
    // The last point of slot 0 is at x = 3000, so the counter resumes there and the last page
    // starts at 3000 - 1500 = 1500.
    EXPECT_EQ(station.wave.WAVE_XCNT, 3000);
    EXPECT_EQ(scroll()->maximum(), 1500);
    EXPECT_EQ(scroll()->value(), 1500);

    // Damaged and foreign files change nothing and say why.
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray good = whole.readAll();
    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    // The last two cases keep the file's length and change a single byte, one in the identifying
    // text and one in a count, so noticing a wrong size is not enough to reject them. The literals
    // are split after \x65 because the following "c" is a hex digit and would be read as part of
    // the escape. The explicit length of 9 takes in the bytes that are not text.
    const Bad bad[] = {
        {"truncated", good.left(good.size() / 2)},
        {"foreign", QByteArray("[波形设置]\nLINE_WITH=1\n")},
        {"empty", QByteArray()},
        {"flipped", QByteArray(good).replace("ZYR wave chart", "ZYR wave chare")},
        {"short points", QByteArray(good).replace(QByteArray("\x65"
                                                             "count\x19\x0b\xb8",
                                                             9),
                                                  QByteArray("\x65"
                                                             "count\x19\x0b\xb9",
                                                             9))},
    };
    for (const Bad& b : bad) {
        QFile f(dataDir() + b.name + ".tee");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.bytes);
        f.close();
        // Cleared for each file so that a message left from an earlier one cannot satisfy the
        // check.
        error.clear();
        EXPECT_FALSE(page->readChart(f.fileName(), &error)) << b.name;
        EXPECT_FALSE(error.isEmpty()) << b.name;
        // A rejected file must leave names, colours, widths, visibility and points as they were,
        // so nothing may be applied before the whole file has been accepted.
        EXPECT_EQ(snapshot(), before) << b.name;
    }
    EXPECT_FALSE(page->readChart(dataDir() + "missing.tee", &error));
}

TEST_F(WavePage, ExportsTheVisibleSlotsAsCsv) {
    for (int i = 0; i < wave::kSlots; ++i) page->setSlotVisible(i, i == 0 || i == 7);
    for (int i = 1; i <= 3; ++i) page->addPoint(0, i, i * 0.5f);
    page->addPoint(7, 2, 12.34f);
    page->addPoint(3, 1, 9.0f);  // hidden: not exported
    page->curve(7)->setName("自定义");
    const QString path = dataDir() + "points.csv";
    QString error;
    ASSERT_TRUE(page->exportCsv(path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Expects a UTF-8 byte order mark, a header of "x" and the slot names, and one row for each x
    // found in a visible slot. Slot 7 has a point at x = 2 only, so the rows for 1 and 3 end in an
    // empty cell.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBFx,") + page->curve(0)->name().toUtf8() +
                               ",自定义\r\n1,0.5,\r\n2,1,12.34\r\n3,1.5,\r\n");
    // A folder that cannot be written: a reason naming the path, and no file left behind.
    const QString blocked = dataDir() + "no-such-folder/points.csv";
    EXPECT_FALSE(page->exportCsv(blocked, &error));
    EXPECT_TRUE(error.startsWith(blocked)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(blocked));
}

TEST_F(WavePage, ExportsWhatIsShownAsPngAndPdf) {
    fillSlot0(800);
    page->replotNow();
    for (const char* name : {"shown.png", "shown.pdf"}) {
        const QString path = dataDir() + name;
        ASSERT_TRUE(page->exportPicture(path)) << name;
        EXPECT_GT(QFile(path).size(), 1000) << name;
    }
    QImage img(dataDir() + "shown.png");
    // The picture must have the chart's size on screen. The PDF is checked only for existing with
    // a plausible amount of content.
    EXPECT_EQ(img.size(), page->chart()->size());
}

// A picture that cannot be written (a full disk, also behind a link; a missing folder) is
// reported with the path and the reason, and leaves no file where it was to go.
TEST_F(WavePage, APictureThatCannotBeWrittenIsReportedWithItsReason) {
    fillSlot0(100);
    page->replotNow();
    const QString link = dataDir() + "full.png";
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), link));
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/dev/full"), QString::fromUtf8(std::strerror(ENOSPC))},
        {link, QString::fromUtf8(std::strerror(ENOSPC))},
        {dataDir() + "no-such-folder/shown.pdf", QString()},
    };
    for (const auto& [path, reason] : cases) {
        QString error;
        EXPECT_FALSE(page->exportPicture(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.startsWith(path + QStringLiteral("："))) << error.toStdString();
        EXPECT_TRUE(error.contains(reason)) << error.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dataDir() + "no-such-folder/shown.pdf"));
}

// The full-screen chart comes back to the page however its window ends: Escape, the
// window's close button, or the page going away while it shows.
TEST_F(WavePage, TheFullScreenChartComesBackToItsPage) {
    QWidget* chart = page->chart();
    for (const char* how : {"Escape", "close"}) {
        SCOPED_TRACE(how);
        page->btn_chart_fullscreenClick();
        QWidget* window = page->fullScreenWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(chart->window(), window);
        if (std::string_view(how) == "Escape")
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(chart->parentWidget(), page.get());
        EXPECT_TRUE(test::waitUntil([&] { return chart->isVisible(); }));
    }
    page->btn_chart_fullscreenClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page->fullScreenWindow()));
    QPointer<QWidget> window = page->fullScreenWindow();
    page.reset();
    EXPECT_TRUE(window.isNull()) << "no window left behind without its page";
}

// The main window closes while the chart is full screen: the program still ends.
TEST_F(WavePage, ClosingTheMainWindowDuringFullScreenEndsTheProgram) {
    QWidget mainWindow;  // stands for the shell's window, which holds the page
    page->setParent(&mainWindow);
    mainWindow.resize(1200, 600);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    page->btn_chart_fullscreenClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page->fullScreenWindow()));
    bool quitByTheLastWindow = true;
    QTimer::singleShot(0, &mainWindow, [&] { mainWindow.close(); });
    // The limit only ends a program that would otherwise go on without a window.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        quitByTheLastWindow = false;
        page->fullScreenWindow()->hide();
        QCoreApplication::quit();
    });
    limit.start(20000);
    QApplication::exec();
    EXPECT_TRUE(quitByTheLastWindow);
    page->setParent(nullptr);  // the fixture owns the page
}

// The page fed by the simulated flight controller, several slots shown, as a person sees it.
TEST_F(WavePage, StreamsTheSimulator) {
    sim::SimDevice dev;
    // Slots 0, 1 and 2 keep their default channels, while 9 to 11 are pointed at attitude and
    // altitude below. The name table is written directly, so chart1_changewavename() has to be
    // called for the page to take it up.
    for (int i : {0, 1, 2, 9, 10, 11}) page->setSlotVisible(i, true);
    station.wave.WAVE_NAME_SET[9] = W_NAME_ROL;
    station.wave.WAVE_NAME_SET[10] = W_NAME_PIT;
    station.wave.WAVE_NAME_SET[11] = W_NAME_ALT;
    page->chart1_changewavename();
    start();
    std::vector<uint8_t> out;
    // 2400 ticks at 50 per second are 48 s of simulated flight, run without waiting. Refreshing on
    // each third tick stands for one upkeep per 60 ms.
    for (int tick = 0; tick < 2400; ++tick) {
        out.clear();
        dev.telemetryTick(tick / 50.0, out);
        feed(out);
        if (tick % 3 == 0) page->upkeep();
    }
    // The last upkeep in the loop was at tick 2397, and two more ticks of data followed it.
    // Without this call the axis could end short of WAVE_XCNT.
    page->upkeep();
    EXPECT_GT(page->store(9).size(), 2000u);
    EXPECT_GT(page->store(0).size(), 2000u);
    EXPECT_EQ(xRange().upper, station.wave.WAVE_XCNT);
    EXPECT_TRUE(station.WAVE1_Scroll_Enable);
    page->replotNow();
    test::saveScreenshot(page.get(), "wave_page_streaming");
}
