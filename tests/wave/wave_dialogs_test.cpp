/*
 * Opens the two waveform settings dialogs on a real page and checks both directions: what a dialog
 * shows when it is built, and what reaches the page and station after its OK button is clicked.
 * Page or station values are changed before a dialog is constructed, since its controls are filled
 * from them. Edits stay in the dialog until "btn_ok" is clicked, and the effects are then read
 * from station.wave, the curves and the chart axis. The page itself is shown only in the test that
 * opens the dialog through its button.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "wave/wave_chart.h"
#include "wave/wave_curve.h"
#include "wave/waveset2_form.h"
#include "wave/waveset_form.h"
#include "wave_fixture.h"

using namespace zyr;

namespace {

// Uses EXPECT because a gtest ASSERT works only in functions returning void. A missing widget is
// therefore recorded under its name and null is still returned to the caller.
template <class T>
T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

void click(QWidget* dlg, const char* name) {
    QTest::mouseClick(child<QPushButton>(dlg, QString::fromLatin1(name)), Qt::LeftButton);
}

class WaveDialogs : public ::testing::Test, public test::WavePageFixture {
protected:
    // The temporary folder must exist before create(), which hands its path to the page as the
    // data folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        create();
    }
};

}  // namespace

TEST_F(WaveDialogs, SettingsDialogShowsThePagesState) {
    station.wave.WAVE_ZOOM[4] = 2.5f;
    page->setSlotColor(6, QColor(10, 20, 30));
    TForm_waveset dlg(page.get());
    EXPECT_EQ(dlg.windowTitle(), "ZYR科创地面站--波形设置");
    EXPECT_EQ(dlg.Tbtnc_array[0]->objectName(), "tbtnc_1");
    EXPECT_EQ(dlg.Tbtnc_array[19]->text(), "曲线20");
    EXPECT_EQ(dlg.cmbWaveNameArray[0]->count(), 54);
    EXPECT_EQ(dlg.cmbWaveNameArray[0]->currentText(), "ACC_X");
    EXPECT_EQ(dlg.cmbWaveNameArray[19]->currentText(), "MOTO5");
    EXPECT_DOUBLE_EQ(dlg.i_wavezoom[4]->value(), 2.5);
    EXPECT_EQ(dlg.i_wavezoom[4]->decimals(), 4);
    EXPECT_EQ(dlg.buttonColor(6), QColor(10, 20, 30));
    EXPECT_EQ(child<QSpinBox>(&dlg, "iint_axes_b_x")->value(), 1500);
    EXPECT_EQ(child<QComboBox>(&dlg, "cbb_linewith")->currentText(), "1");
    EXPECT_FALSE(child<QCheckBox>(&dlg, "chk_drawallpoints")->isChecked());
}

TEST_F(WaveDialogs, PresetsThenOk) {
    struct Case {
        const char* preset;
        int slot1, slot20;
        const char* name1;
        const char* name20;
    };
    // Each preset fills the slots with consecutive channels: the user preset gives slot i channel
    // i, the flight preset channel i + 20. The flight preset runs second, because its values are
    // also the page's defaults and would prove little on a fresh page.
    for (const Case c : {Case{"btn_setwaveuser", 0, 19, "UserData_1", "UserData_20"},
                         Case{"btn_setwavefly", 20, 39, "ACC_X", "MOTO5"}}) {
        TForm_waveset dlg(page.get());
        click(&dlg, c.preset);
        click(&dlg, "btn_ok");
        EXPECT_EQ(station.wave.WAVE_NAME_SET[0], c.slot1) << c.preset;
        EXPECT_EQ(station.wave.WAVE_NAME_SET[19], c.slot20) << c.preset;
        EXPECT_EQ(page->curve(0)->name(), c.name1);
        EXPECT_EQ(page->curve(19)->name(), c.name20);
    }
}

TEST_F(WaveDialogs, DefaultsThenOkAppliesEverySetting) {
    // Points get x = 1 to 1999 and the counter is set to 2000, the next x, as it would stand after
    // receiving them. With the page width of 1000 set by the defaults, the axis must end up at
    // 2000 - 1000 = 1000 to 2000.
    for (int x = 1; x < 2000; ++x) page->addPoint(0, x, float(x));
    station.wave.WAVE_XCNT = 2000;
    page->upkeep();
    // Channel 31 and the black colour differ from what the defaults will set, so the checks before
    // and after OK can tell an early change from a late one.
    station.wave.WAVE_NAME_SET[0] = 31;
    page->setSlotColor(2, Qt::black);
    TForm_waveset dlg(page.get());
    click(&dlg, "btn_renew");
    // Nothing is applied before "确定".
    EXPECT_EQ(station.wave.WAVE_NAME_SET[0], 31);
    EXPECT_EQ(page->slotColor(2), Qt::black);
    dlg.i_wavezoom[5]->setValue(0);  // becomes 1
    dlg.i_wavezoom[6]->setValue(-3);
    click(&dlg, "btn_ok");
    EXPECT_EQ(page->view().pagenum, 1000);
    EXPECT_EQ(page->pagenumBox(), 1000);
    EXPECT_EQ(page->curve(0)->name(), "UserData_1");
    EXPECT_EQ(station.wave.WAVE_NAME_SET[19], 19);
    EXPECT_EQ(page->slotColor(2), QColor::fromRgb(wave::W_COLOR[2]));
    EXPECT_EQ(page->backColor(), Qt::white);
    EXPECT_TRUE(page->drawAllPoints());
    EXPECT_TRUE(page->curve(19)->drawAllPoints());
    EXPECT_EQ(page->lineWidth(), 1);
    EXPECT_EQ(station.wave.WAVE_ZOOM[5], 1.0f);
    EXPECT_EQ(station.wave.WAVE_ZOOM[6], 1.0f);
    EXPECT_EQ(page->chart()->xAxis->range(), QCPRange(1000, 2000));
}

TEST_F(WaveDialogs, PageWidthAndLineWidthFromTheDialog) {
    // With the counter at 2000 and a width of 500, the newest page starts at 2000 - 500 = 1500.
    // That start is also the scroll bar's maximum, and the bar stands there because the page is
    // following the newest data.
    station.wave.WAVE_XCNT = 2000;
    page->upkeep();
    TForm_waveset dlg(page.get());
    child<QSpinBox>(&dlg, "iint_axes_b_x")->setValue(500);
    child<QComboBox>(&dlg, "cbb_linewith")->setCurrentText("x3");  // not a number: unchanged
    click(&dlg, "btn_ok");
    EXPECT_EQ(page->chart()->xAxis->range(), QCPRange(1500, 2000));
    auto* scroll = page->findChild<QScrollBar*>("scr_wave_b");
    EXPECT_EQ(scroll->maximum(), 1500);
    EXPECT_EQ(scroll->value(), 1500);
    EXPECT_EQ(page->lineWidth(), 1);

    // A second dialog is needed because OK has finished the first one. The width is set once for
    // the page, so an arbitrary curve, number 12, must have taken it too.
    TForm_waveset again(page.get());
    child<QComboBox>(&again, "cbb_linewith")->setCurrentText("3");
    click(&again, "btn_ok");
    EXPECT_EQ(page->lineWidth(), 3);
    EXPECT_EQ(page->curve(12)->pen().width(), 3);
}

TEST_F(WaveDialogs, SlotDialogEditsOneSlotAsEntered) {
    // Selects the slot to edit and must be set before the dialog is constructed. The number counts
    // from 0 while the caption counts from 1, so slot 2 appears as "曲线3".
    page->CLICKED_LEGENDNUM = 2;
    station.wave.WAVE_ZOOM[2] = 0.5f;
    TForm_waveset2 dlg(page.get());
    EXPECT_EQ(dlg.caption(), "曲线3");
    EXPECT_EQ(dlg.color(), QColor::fromRgb(wave::W_COLOR[2]));
    auto* zoom = child<QDoubleSpinBox>(&dlg, "iAnalogOutput_zoom");
    auto* name = child<QComboBox>(&dlg, "cbb_wave_name");
    EXPECT_DOUBLE_EQ(zoom->value(), 0.5);
    EXPECT_EQ(name->currentText(), "ACC_Z");
    EXPECT_EQ(name->maxVisibleItems(), 15);
    zoom->setValue(-2);  // taken as entered here
    name->setCurrentIndex(W_NAME_LOC_X);
    dlg.setColor(QColor(9, 9, 9));
    click(&dlg, "btn_ok");
    EXPECT_EQ(station.wave.WAVE_ZOOM[2], -2.0f);
    EXPECT_EQ(station.wave.WAVE_NAME_SET[2], W_NAME_LOC_X);
    EXPECT_EQ(page->curve(2)->name(), "R_LOC_X");
    EXPECT_EQ(page->slotColor(2), QColor(9, 9, 9));
    EXPECT_EQ(station.wave.WAVE_NAME_SET[1], 21);  // other slots untouched
}

TEST_F(WaveDialogs, SettingsButtonOpensTheDialogModally) {
    QString title;
    // Queued before the click because the click does not return while the modal dialog is open.
    // The timer fires inside the dialog's own event loop, records the title and rejects the
    // dialog, which lets the click return. If no dialog opened, the title stays empty and the
    // comparison fails.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        title = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    page->show();
    QTest::mouseClick(page->findChild<QPushButton*>("btn_chart_set"), Qt::LeftButton);
    EXPECT_EQ(title, "ZYR科创地面站--波形设置");
}
