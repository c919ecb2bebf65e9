// The user-frame page: the commit timer and its tab semantics, RX2SET.INI beside the camera
// section, the receive switches, and user frames from the simulated device in both views.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "page_rig.h"
#include "protocol/station.h"
#include "qt_test_support.h"
#include "screenshot.h"
#include "sim/sim_device.h"
#include "terminal/rx2_page.h"
#include "terminal/tab_strip.h"
#include "ui/on_off_slider.h"
#include "ui/radio_group.h"

using zyr::test::pump;
using zyr::test::waitUntil;

namespace {

// A section that belongs to another page but lives in the same file. The tests compare it byte for
// byte to show that commits leave it alone.
const QByteArray kCamSet = "[CAMSET]\nIP=192.168.1.20\n端口=8080\n";

// Edits on this page take effect in two steps: a click starts `tmr_save`, and when it runs out the
// page commits to the station's tables and to the file. The tests therefore act, wait with
// commitDone(), and only then look at `station` or the file.
class Rx2PageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Created on first use, so writeIni() has to come before the first call for its content to be
    // loaded.
    TForm_rx2& page() {
        if (!page_) {
            PageContext ctx = rig.context(dir.path() + QLatin1Char('/'));
            page_ = std::make_unique<TForm_rx2>(ctx);
            page_->resize(1000, 760);
        }
        return *page_;
    }
    // Drops the page without a commit; `station` lives on with the tables it had.
    void reopen() { page_.reset(); }
    QString iniPath() const { return dir.filePath(QStringLiteral("RX2SET.INI")); }
    QByteArray iniBytes() const {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll().replace("\r\n", "\n") : QByteArray();
    }
    void writeIni(const QByteArray& bytes) {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The text of [section] in the file, up to the next section.
    QByteArray section(const QByteArray& name) const {
        const QByteArray file = iniBytes();
        const qsizetype at = file.indexOf("[" + name + "]\n");
        if (at < 0) return {};
        // Searches from the section's own header, so the match is the next one. The + 1 keeps the
        // line feed of the last entry, and a length of -1 takes the rest of the file.
        const qsizetype end = file.indexOf("\n[", at);
        return file.mid(at, end < 0 ? -1 : end - at + 1);
    }
    QByteArray keyValue(const QByteArray& sec, const QByteArray& key) const {
        // Comparing with the "=" included keeps 数据类型2 from matching 数据类型29. A missing key gives a
        // text of its own, which cannot be mistaken for an empty value.
        for (const QByteArray& line : section(sec).split('\n'))
            if (line.startsWith(key + "=")) return line.mid(key.size() + 1);
        return "<missing>";
    }
    bool commitDone() {
        // True at once when the timer is not running, so it proves a commit only after an action
        // that started the timer.
        return waitUntil([&] { return !page().tmr_save->isActive(); }, 2000);
    }
    void clickTab(TabStrip* strip, int index) { strip->tab(index)->click(); }

    QTemporaryDir dir;
    zyr::test::PageRig rig;
    zyr::Station& station = rig.station;
    // Declared after `rig`, so the page is destroyed before the station and events its context
    // refers to.
    std::unique_ptr<TForm_rx2> page_;
};

TEST_F(Rx2PageTest, FirstStartShowsTheDefaultsAndTheFirstCommitMarksItsFrame) {
    EXPECT_FALSE(page().ckb_framenable->isChecked());
    EXPECT_TRUE(page().ckb_frameshowenable->isChecked());
    for (QComboBox* c : page().cbb_frame_datatype) EXPECT_EQ(c->currentText(), QStringLiteral("Int16"));
    EXPECT_EQ(page().rdg_data_from->itemIndex(), 0);
    EXPECT_EQ(page().rdg_data_addr->itemIndex(), 0);
    // Indexes start at 0 and labels at 1: item 9 reads 帧10. The same shift applies to the frames
    // and containers below.
    EXPECT_EQ(page().rdg_data_from->item(9)->text(), QStringLiteral("帧10"));
    EXPECT_EQ(page().lbl_frame_fun->text(), QStringLiteral("功能码：F1"));
    EXPECT_EQ(page().RzLabel1->text(), QStringLiteral("帧头：AAAA"));
    EXPECT_EQ(page().sSlider_funframeshow->text(), QStringLiteral("Off"));
    EXPECT_FALSE(page().tmr_save->isActive());
    EXPECT_TRUE(station.userFrames.Frame_ShowEnable[9]);
    EXPECT_EQ(station.userFrames.Frame_DataType[9][29], zyr::Int16);
    EXPECT_FALSE(QFile::exists(iniPath()));  // nothing written before a commit

    // The button starts the timer as any other change does; the file appears only after the wait.
    page().btn_set_save->click();
    EXPECT_TRUE(page().tmr_save->isActive());
    ASSERT_TRUE(commitDone());
    // A commit writes every section, but only the frame being committed gets the head AAAA; the
    // other nine stay at 88.
    EXPECT_EQ(keyValue("帧设置0", "帧头"), "AAAA");
    for (int k = 1; k < 10; ++k) EXPECT_EQ(keyValue("帧设置" + QByteArray::number(k), "帧头"), "88") << k;
    // The file stores A1 to AA for the ten frames, while the label on the page shows F1 to FA.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(keyValue("帧设置" + QByteArray::number(k), "功能字"), QByteArray::number(0xA1 + k, 16).toUpper());
    EXPECT_EQ(keyValue("帧设置3", "使能"), "0");
    EXPECT_EQ(keyValue("帧设置3", "显示"), "1");
    EXPECT_EQ(keyValue("帧设置3", "数据类型29"), "1");
    EXPECT_EQ(keyValue("数据设置19", "数据帧"), "0");
    EXPECT_EQ(keyValue("数据设置19", "数据地址"), "0");
    // Checks the order of the keys as well as their values.
    EXPECT_TRUE(section("帧设置0").startsWith("[帧设置0]\n使能=0\n显示=1\n帧头=AAAA\n功能字=A1\n数据类型0=1\n"));
}

TEST_F(Rx2PageTest, ATabChangeCommitsTheFrameItLeaves) {
    clickTab(page().TabControl_framenum, 2);
    // This commit belongs to frame 0, the tab being left. It must be over before the edits below,
    // so that they are made on the controls of frame 2.
    ASSERT_TRUE(commitDone());
    EXPECT_EQ(page().lbl_frame_fun->text(), QStringLiteral("功能码：F3"));
    // The type constant serves as list index and as the stored number, so the order of the combo
    // box entries must match the constants; Float is 4 in all three places.
    page().cbb_frame_datatype[0]->setCurrentIndex(zyr::Float);
    page().ckb_framenable->setChecked(true);
    // Nothing changes before a commit.
    pump(150);
    EXPECT_EQ(station.userFrames.Frame_DataType[2][0], zyr::Int16);
    EXPECT_FALSE(station.userFrames.Frame_Enable[2]);

    clickTab(page().TabControl_framenum, 4);
    ASSERT_TRUE(commitDone());
    EXPECT_EQ(station.userFrames.Frame_DataType[2][0], zyr::Float);
    EXPECT_TRUE(station.userFrames.Frame_Enable[2]);
    EXPECT_EQ(keyValue("帧设置2", "数据类型0"), "4");
    EXPECT_EQ(keyValue("帧设置2", "使能"), "1");
    EXPECT_EQ(keyValue("帧设置2", "帧头"), "AAAA");
    // Frame 5 is shown as stored.
    EXPECT_EQ(page().Last_FrameSetNum(), 4);
    EXPECT_EQ(page().lbl_frame_fun->text(), QStringLiteral("功能码：F5"));
    EXPECT_FALSE(page().ckb_framenable->isChecked());
    EXPECT_EQ(page().cbb_frame_datatype[0]->currentIndex(), zyr::Int16);
    // Frame 4 has been displayed but not yet left, so its head is still unmarked.
    EXPECT_EQ(keyValue("帧设置4", "帧头"), "88");
}

TEST_F(Rx2PageTest, TwoTabChangesWithinOneCommitTouchOnlyTheFirstFrame) {
    page().cbb_frame_datatype[5]->setCurrentIndex(zyr::Uint8);
    page().ckb_frameshowenable->setChecked(false);
    clickTab(page().TabControl_framenum, 1);
    EXPECT_TRUE(page().tmr_save->isActive());
    // The timer is already running for frame 0. When it runs out, the edits go to that frame and
    // the page moves straight to tab 2; frame 1 is passed over and must not receive the edits.
    clickTab(page().TabControl_framenum, 2);  // within the same 100 ms
    ASSERT_TRUE(commitDone());
    pump(150);  // no second commit follows
    // The settings in memory are checked first and the file after them, since a commit has to
    // update both.
    const auto& s = page().settings();
    EXPECT_EQ(s.tables.Frame_DataType[0][5], zyr::Uint8);
    EXPECT_FALSE(s.tables.Frame_ShowEnable[0]);
    EXPECT_EQ(s.Frame_Head[1], "88");
    EXPECT_EQ(s.Frame_Head[2], "88");
    EXPECT_EQ(page().Last_FrameSetNum(), 2);
    EXPECT_EQ(page().lbl_frame_fun->text(), QStringLiteral("功能码：F3"));
    EXPECT_EQ(keyValue("帧设置1", "帧头"), "88");
    EXPECT_EQ(keyValue("帧设置0", "数据类型5"), "0");
}

TEST_F(Rx2PageTest, FunctionCodeLabelForEveryTab) {
    page();
    for (int k = 0; k < 10; ++k) {
        clickTab(page().TabControl_framenum, k);
        ASSERT_TRUE(commitDone());
        // F1 + k in hex: tab 0 shows F1 and tab 9 shows FA.
        const QString code = QString::number(0xF1 + k, 16).toUpper();
        EXPECT_EQ(page().lbl_frame_fun->text(), QStringLiteral("功能码：") + code);
    }
}

TEST_F(Rx2PageTest, ContainerEditsCommitAndTheFileComesBack) {
    writeIni(kCamSet);
    clickTab(page().TabControl_datanum, 6);
    // The station learns of the selected container at the click, before the commit.
    EXPECT_EQ(station.options.TabControl_datanum, 6);
    ASSERT_TRUE(commitDone());
    // Both choices fall into one timer run and are stored by the same commit.
    page().rdg_data_from->item(3)->click();
    page().rdg_data_addr->item(17)->click();
    ASSERT_TRUE(page().tmr_save->isActive());
    ASSERT_TRUE(commitDone());
    EXPECT_EQ(station.userFrames.Data_From[6], 3);
    EXPECT_EQ(station.userFrames.Data_Addr[6], 17);
    EXPECT_EQ(keyValue("数据设置6", "数据帧"), "3");
    EXPECT_EQ(keyValue("数据设置6", "数据地址"), "17");
    // The camera section is left as it was, before this page's sections.
    EXPECT_TRUE(iniBytes().startsWith(kCamSet)) << iniBytes().left(120).toStdString();

    // A copy, because reopen() destroys the page that owns the settings.
    const zyr::terminal::Rx2Settings saved = page().settings();
    reopen();
    // The station outlives the page and still holds the committed tables. Emptying them makes sure
    // the values checked below came from the file.
    station.userFrames = {};
    page();
    EXPECT_TRUE(zyr::terminal::sameTables(page().settings().tables, saved.tables));
    EXPECT_EQ(page().settings().Frame_Head, saved.Frame_Head);
    EXPECT_EQ(station.userFrames.Data_From[6], 3);
    EXPECT_EQ(station.userFrames.Data_Addr[6], 17);
    // Saves once more from a loaded file, as the camera section has to survive that as well.
    page().btn_set_save->click();
    ASSERT_TRUE(commitDone());
    EXPECT_TRUE(iniBytes().startsWith(kCamSet));
}

TEST_F(Rx2PageTest, StoredValuesOutsideTheListsSelectNothingAndUncommittedEditsAreLost) {
    // Type 9 and address 44 lie outside the lists. The controls then show no selection (-1), but
    // the numbers are kept and reach the station unchanged.
    writeIni("[帧设置0]\n使能=1\n显示=0\n帧头=AAAA\n数据类型0=4\n数据类型1=9\n[数据设置0]\n数据帧=3\n数据地址=44\n");
    EXPECT_TRUE(page().ckb_framenable->isChecked());
    EXPECT_FALSE(page().ckb_frameshowenable->isChecked());
    EXPECT_EQ(page().cbb_frame_datatype[0]->currentText(), QStringLiteral("Float"));
    EXPECT_EQ(page().cbb_frame_datatype[1]->currentIndex(), -1);
    EXPECT_EQ(page().rdg_data_from->itemIndex(), 3);
    EXPECT_EQ(page().rdg_data_addr->itemIndex(), -1);
    EXPECT_EQ(station.userFrames.Frame_DataType[0][1], 9);  // unknown to the decoder: it stops there
    EXPECT_EQ(station.userFrames.Data_Addr[0], 44);         // container 1 takes no value
    // A type chosen but never committed: the file and the decoder keep the old one.
    page().cbb_frame_datatype[0]->setCurrentIndex(zyr::Uint8);
    const QByteArray before = iniBytes();
    // Closing does not commit: the type chosen above is gone, and the file is the same byte for
    // byte.
    page().formClose();
    reopen();
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(station.userFrames.Frame_DataType[0][0], zyr::Float);
}

TEST_F(Rx2PageTest, SwitchesReachTheReceiveRoad) {
    page().sSlider_errcodeshow->click();
    EXPECT_TRUE(station.options.sSlider_errcodeshow);
    EXPECT_EQ(page().sSlider_errcodeshow->text(), QStringLiteral("On"));
    page().sSlider_funframeshow->click();
    EXPECT_TRUE(station.options.sSlider_funframeshow);
    const QByteArray stray = QByteArray::fromHex("1234");
    const QByteArray power = QByteArray::fromHex("aaaa050404d2006497");
    station.DATA_ANL(reinterpret_cast<const uint8_t*>(stray.constData()), 2);
    station.DATA_ANL(reinterpret_cast<const uint8_t*>(power.constData()), static_cast<std::size_t>(power.size()));
    emit rig.shell.refreshTick();
    EXPECT_EQ(page().edt_rx2->toPlainText(), QStringLiteral("12-*-34-*-AAAA0504 04D2006497\n"));
    emit rig.shell.clearRequested();
    EXPECT_TRUE(page().edt_rx2->toPlainText().isEmpty());
    page().sSlider_funframeshow->click();
    EXPECT_FALSE(station.options.sSlider_funframeshow);
}

TEST_F(Rx2PageTest, UserFramesFromTheSimulatorFillBothViews) {
    // Frame 1 as the simulator sends it: Uint8, Int16, Uint16, Int32, Float; enabled and shown.
    page().ckb_framenable->setChecked(true);
    const int types[] = {zyr::Uint8, zyr::Int16, zyr::Uint16, zyr::Int32, zyr::Float};
    for (int p = 0; p < 5; ++p) page().cbb_frame_datatype[p]->setCurrentIndex(types[p]);
    // Container 1 takes value 2 (1000·sin t) of frame 1; the tab shows container 1.
    page().rdg_data_addr->item(1)->click();
    ASSERT_TRUE(commitDone());
    ASSERT_TRUE(station.userFrames.Frame_Enable[0]);

    zyr::sim::SimDevice device;
    std::vector<uint8_t> out;
    for (int tick = 0; tick < 50; ++tick) {
        out.clear();
        device.telemetryTick(tick * 0.02, out);
        station.DATA_ANL(out.data(), out.size());
        if (tick % 10 == 9) emit rig.shell.refreshTick();  // the status refresh, every few ticks
    }
    const int frames = 10;  // user frames come every fifth tick; frame 2 is not enabled
    const QStringList listed = page().edt_rx2->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList values = page().edt_datashow->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(listed.size(), frames);
    ASSERT_EQ(values.size(), frames);
    for (int i = 0; i < frames; ++i) {
        // Header, five values and the SUM: AAAAF10D cc ssss tttt iiiiiiii ffffffff SS
        const QStringList parts = listed[i].split(QLatin1Char(' '));
        ASSERT_EQ(parts.size(), 7) << listed[i].toStdString();
        EXPECT_EQ(parts[0], QStringLiteral("AAAAF10D"));
        EXPECT_EQ(parts[1].toInt(nullptr, 16), i);  // the simulator's frame counter
        // The container view shows the Int16 the listing carries, as a signed decimal.
        EXPECT_EQ(values[i].toInt(), static_cast<int16_t>(parts[2].toUShort(nullptr, 16))) << i;
        EXPECT_EQ(parts[6].size(), 2);
    }
    EXPECT_NE(values.last().toInt(), 0);
    EXPECT_EQ(values.last().toFloat(), station.snap.USER_DATA[0]);

    // Another container tab: the values of that container are listed from then on.
    clickTab(page().TabControl_datanum, 1);
    ASSERT_TRUE(commitDone());
    page().rdg_data_addr->item(0)->click();  // container 2: the Uint8 counter
    ASSERT_TRUE(commitDone());
    out.clear();
    device.telemetryTick(50 * 0.02, out);
    station.DATA_ANL(out.data(), out.size());
    EXPECT_EQ(station.DATA_SHOW_TEMP, std::to_string(static_cast<int>(station.snap.USER_DATA[1])) + "\r\n");
    page().showReceived(QByteArray::fromStdString(station.RX2_SHOW_TEMP),
                        QByteArray::fromStdString(station.DATA_SHOW_TEMP));
    page().show();
    pump(30);
    zyr::test::saveScreenshot(&page(), QStringLiteral("terminal_rx2"));
}

}  // namespace
