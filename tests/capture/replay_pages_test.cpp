// Every data page of the window fed by a capture played as the link (`--replay FILE`), under
// Xvfb: the waveform chart, the CSV recorder, the user-frame page and the MAVLink monitor get
// the replayed values as they would get them live. The capture mixes device frames, user
// frames and MAVLink packets in one stream, with some chunks cut in the middle of a packet
// as a serial link delivers them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "app/program_settings_page.h"
#include "app/replay_bar.h"
#include "app/start_options.h"
#include "capture/capture_format.h"
#include "excel/excel_page.h"
#include "link/link_manager.h"
#include "link/replay_link.h"
#include "mavlink/mavlink_page.h"
#include "mavlink_fixture.h"
#include "page_lookup.h"
#include "protocol/frame.h"
#include "protocol/station.h"
#include "qt_test_support.h"
#include "screenshot.h"
#include "terminal/rx2_page.h"
#include "wave/wave_curve.h"
#include "wave/wave_page.h"

using namespace zyr;
using namespace zyr::test;

namespace {

using Bytes = std::vector<uint8_t>;

// The flight in the capture: step i, 20 ms apart, sends STATUS, SENSER and user frame 1, then
// MAVLink OPTICAL_FLOW (every step), OPTICAL_FLOW_RAD (even steps, version 2) and HEARTBEAT
// (every eighth step). The values differ from step to step so that order and loss show.
constexpr int kSteps = 40;
int16_t rollCenti(int i) { return static_cast<int16_t>(50 * i - 700); }  // -7.0, -6.5, ...
int16_t accX(int i) { return static_cast<int16_t>(37 * i - 500); }
// User frame 1: Int16, Float, Uint8, Int32, mapped to containers 1 .. 4 by RX2SET.INI.
int16_t user1(int i) { return static_cast<int16_t>(3 * i - 70); }
float user2(int i) { return 0.25f * static_cast<float>(i); }
uint8_t user3(int i) { return static_cast<uint8_t>(200 + i); }
int32_t user4(int i) { return -100000 * i; }
int16_t flowX(int i) { return static_cast<int16_t>(i - 20); }
int16_t radTemperature(int i) { return static_cast<int16_t>(-i); }
constexpr int kFlowRadPackets = (kSteps + 1) / 2;
constexpr int kHeartbeats = (kSteps + 7) / 8;

Bytes stepBytes(int i, uint8_t& seq) {
    Bytes out;
    auto add = [&out](const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); };
    Bytes p;
    putI16(p, rollCenti(i));
    putI16(p, 0);
    putI16(p, 0);
    putI32(p, 1200);
    putU8(p, 1);
    putU8(p, 1);
    add(buildDeviceFrame(dev::STATUS, p));
    p.clear();
    putI16(p, accX(i));
    for (int k = 1; k < 9; ++k) putI16(p, static_cast<int16_t>(k * 10 + i));
    add(buildDeviceFrame(dev::SENSER, p));
    p.clear();
    putI16(p, user1(i));
    putF32(p, user2(i));
    putU8(p, user3(i));
    putI32(p, user4(i));
    add(buildDeviceFrame(dev::USER_FIRST, p));
    add(mav::v1(mav::OPTICAL_FLOW(), seq++,
                {{"flow_x", double(flowX(i))}, {"quality", 100.0 + i}, {"ground_distance", 1.5}}));
    if (i % 2 == 0)
        add(mav::v2(mav::OPTICAL_FLOW_RAD(), seq++,
                    {{"temperature", double(radTemperature(i))}, {"integration_time_us", 20000}}));
    if (i % 8 == 0) add(mav::v1(mav::HEARTBEAT(), seq++, {{"type", 2}, {"mavlink_version", 3}}));
    return out;
}

// One record per step; every odd step arrives in two chunks cut inside a frame.
std::string writeCapture(const QTemporaryDir& dir) {
    std::vector<uint8_t> file = capture::encodeHeader(capture::Header{capture::kVersion, 2, 0, "UDP", "t"});
    uint8_t seq = 0;
    for (int i = 0; i < kSteps; ++i) {
        const Bytes b = stepBytes(i, seq);
        const uint64_t t = uint64_t(i) * 20'000;
        if (i % 2 == 0) {
            capture::appendRecord(file, t, capture::Direction::Received, b);
            continue;
        }
        const std::size_t cut = b.size() / 2 + static_cast<std::size_t>(i);
        capture::appendRecord(file, t, capture::Direction::Received, Bytes(b.begin(), b.begin() + cut));
        capture::appendRecord(file, t + 5'000, capture::Direction::Received, Bytes(b.begin() + cut, b.end()));
    }
    const std::string path = dir.filePath(QStringLiteral("flight.zyrcap")).toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

void writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& text) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

template <class T>
T* child(QWidget* page, const char* name) {
    T* w = page->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QStringList lines(const QPlainTextEdit* view) {
    QStringList out;
    for (const QString& l : view->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) out << l.trimmed();
    return out;
}

// The value the MAVLink grid shows beside a field's name.
QString gridValue(QTableWidget* g, const QString& name) {
    for (int c = 0; c + 1 < g->columnCount(); c += 2)
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, c) && g->item(r, c)->text() == name)
                return g->item(r, c + 1) ? g->item(r, c + 1)->text() : QString();
    return QStringLiteral("<no %1>").arg(name);
}

// The window opened with `--replay FILE` on the capture above, with its settings files in the
// data folder: user frame 1 and containers 1 .. 4 (RX2SET.INI), chart slot 1 on container 2
// at zoom 2 (WAVESET.INI; slot 0 keeps ACC_X), and the MAVLink switch on (MainSet.INI). The
// replay bar is set to paused and as fast as possible when the replay opens, so nothing is
// fed until a test has set its page up and presses "继续".
class ReplayPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const std::string file = writeCapture(dir);
        QByteArray rx2 =
            "[帧设置0]\r\n使能=1\r\n显示=1\r\n帧头=AAAA\r\n"
            "数据类型0=1\r\n数据类型1=4\r\n数据类型2=0\r\n数据类型3=3\r\n";
        for (int d = 0; d < 4; ++d)
            rx2 += "[数据设置" + QByteArray::number(d) + "]\r\n数据帧=0\r\n数据地址=" + QByteArray::number(d) + "\r\n";
        writeFile(dir, "RX2SET.INI", rx2);
        writeFile(dir, "WAVESET.INI", "[波形设置1]\r\nVisable=1\r\nZoom=2\r\nNameSet=1\r\n");
        writeFile(dir, "MainSet.INI", "[MAVLINK]\r\nEnable=1\r\n");

        w = std::make_unique<TForm_main>(
            app::parseStartOptions({QStringLiteral("-fast"), QStringLiteral("--replay"), QString::fromStdString(file),
                                    QStringLiteral("--data-dir"), dir.path()},
                                   {}));
        // The replay opens while the window first shows; the bar's pause and speed are set as
        // it opens, before the event loop turns and the first chunk is due.
        QObject::connect(&w->link(), &LinkManager::linkOpened, w.get(), [this] {
            ReplayBar* bar = w->settingsPage()->gpb_replay;
            bar->btn_replay_pause->setChecked(true);
            bar->cbb_replay_speed->setCurrentIndex(4);  // as fast as possible
        });
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_TRUE(w->station().Link_OK.load());
        ASSERT_TRUE(w->link().replayLink()->paused());
        ASSERT_EQ(w->station().RX_Count, 0u) << "nothing fed before the test is ready";
    }

    // "继续", then the whole capture; the views get what is still pending.
    void play() {
        w->settingsPage()->gpb_replay->btn_replay_pause->click();
        ASSERT_FALSE(w->link().replayLink()->paused());
        ASSERT_TRUE(waitUntil([&] { return w->link().replayLink()->finished(); }));
        w->tim_listItems1Timer();
    }

    QTemporaryDir dir;
    std::unique_ptr<TForm_main> w;
};

}  // namespace

TEST_F(ReplayPages, WaveformSlotsGetTheReplayedValuesOfTheirChannels) {
    w->showPage(QStringLiteral("Form_wave"));
    TForm_wave* page = livePage<TForm_wave>();
    ASSERT_EQ(page->curve(0)->name(), "ACC_X");
    ASSERT_EQ(page->curve(1)->name(), "UserData_2");
    QTest::mouseClick(child<QPushButton>(page, "btn_wave_type_fc"), Qt::LeftButton);  // "开始显示"
    ASSERT_TRUE(w->station().wave.Wave_Show_Enable);
    ASSERT_NO_FATAL_FAILURE(play());

    struct Case {
        int slot;
        std::function<float(int)> value;
    };
    const Case cases[] = {
        {0, [](int i) { return static_cast<float>(accX(i)); }},
        {1, [](int i) { return 2 * user2(i); }},                // zoom 2
        {2, [](int i) { return static_cast<float>(20 + i); }},  // ACC_Z, a slot left at its default
    };
    for (const Case& c : cases) {
        std::vector<float> want, got;
        for (int i = 0; i < kSteps; ++i) want.push_back(c.value(i));
        const wave::WaveStore& s = page->store(c.slot);
        for (std::size_t k = 0; k < s.size(); ++k) got.push_back(s.y(k));
        EXPECT_EQ(got, want) << "slot " << c.slot;
    }
    ASSERT_EQ(page->curve(19)->name(), "MOTO5");
    EXPECT_TRUE(page->store(19).empty()) << "a channel the capture does not feed";
    page->replotNow();
    saveScreenshot(w.get(), QStringLiteral("replay_wave"));
}

TEST_F(ReplayPages, CsvRecorderWritesTheReplayedRows) {
    w->showPage(QStringLiteral("Form_excel"));
    TForm_excel* page = livePage<TForm_excel>();
    const QString path = dir.filePath(QStringLiteral("replayed.csv"));
    page->edt_saveaddr->setText(path);
    for (const char* header : {"USER_DATA1", "ACC_X", "Angle_ROL"})
        page->columnBox(*excel::columnByHeader(header))->setChecked(true);
    // A row whenever container 1 gets a value: the last frame of every step.
    page->cbb_writeevt->setCurrentIndex(*excel::triggerByName("User_Data1"));
    page->btn_begin->click();
    ASSERT_TRUE(page->recording());
    ASSERT_NO_FATAL_FAILURE(play());
    page->btn_begin->click();  // "停止写入"
    ASSERT_FALSE(page->recording());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(l.size(), 3 + kSteps + 2) << l.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(l[2], "USER_DATA1,ACC_X,Angle_ROL,");
    for (int i = 0; i < kSteps; ++i)
        EXPECT_EQ(l[3 + i],
                  QStringLiteral("%1,%2,%3,").arg(user1(i)).arg(accX(i)).arg(rollCenti(i) / 100.0, 0, 'g', 15))
            << i;
}

TEST_F(ReplayPages, UserFramePageDecodesTheReplayedFramesByItsSettingsFile) {
    w->showPage(QStringLiteral("Form_rx2"));
    TForm_rx2* page = livePage<TForm_rx2>();
    ASSERT_NO_FATAL_FAILURE(play());

    // Container 1 (the tab shown) lists its value of every frame, in order.
    QStringList want;
    for (int i = 0; i < kSteps; ++i) want << QString::number(user1(i));
    EXPECT_EQ(lines(page->edt_datashow), want);
    // The frame list shows every user frame once: header, code 0xF1 and LEN 11, then its values.
    const QStringList listed = lines(page->edt_rx2);
    ASSERT_EQ(listed.size(), kSteps);
    for (const QString& line : listed) EXPECT_TRUE(line.startsWith(QStringLiteral("AAAAF10B "))) << line.toStdString();
    // Every container holds the last frame's value of its type.
    const auto& data = w->station().snap.USER_DATA;
    EXPECT_EQ(data[0], static_cast<float>(user1(kSteps - 1)));
    EXPECT_EQ(data[1], user2(kSteps - 1));
    EXPECT_EQ(data[2], static_cast<float>(user3(kSteps - 1)));
    EXPECT_EQ(data[3], static_cast<float>(user4(kSteps - 1)));

    // A jump starts both lists afresh: values of another time are not left standing.
    ReplayBar* bar = w->settingsPage()->gpb_replay;
    bar->btn_replay_pause->click();
    ASSERT_TRUE(w->link().replayLink()->paused());
    bar->tbr_replay_pos->setValue(2);
    emit bar->tbr_replay_pos->sliderReleased();
    w->tim_listItems1Timer();
    EXPECT_TRUE(page->edt_datashow->toPlainText().isEmpty());
    EXPECT_TRUE(page->edt_rx2->toPlainText().isEmpty());
}

TEST_F(ReplayPages, MavlinkMonitorCountsAndShowsTheReplayedPackets) {
    w->showPage(QStringLiteral("Form_mavlink"));
    TForm_mavlink* page = livePage<TForm_mavlink>();
    ASSERT_TRUE(page->tmr_mavlink->isActive()) << "switched on by MainSet.INI";
    ASSERT_NO_FATAL_FAILURE(play());

    const mavlink::MavlinkMonitor& m = page->monitor();
    EXPECT_EQ(m.flowPackets, uint64_t(kSteps));
    EXPECT_EQ(m.flowRadPackets, uint64_t(kFlowRadPackets));
    EXPECT_EQ(m.heartbeats, uint64_t(kHeartbeats));
    EXPECT_EQ(m.checksumErrors, 0u);
    // The page's own timer shows the last packet of each message, and no loss.
    QTableWidget* g = page->RzStringGrid_mavdata;
    const QString lastFlowX = QString::number(flowX(kSteps - 1));
    ASSERT_TRUE(waitUntil([&] { return gridValue(g, QStringLiteral("flow_x")) == lastFlowX; }));
    EXPECT_EQ(gridValue(g, QStringLiteral("quality")), QString::number(100 + kSteps - 1));
    EXPECT_EQ(gridValue(g, QStringLiteral("ground_distance")), "1.5");
    EXPECT_EQ(gridValue(g, QStringLiteral("temperature")), QString::number(radTemperature(kSteps - 2)));
    EXPECT_EQ(gridValue(g, QStringLiteral("integration_time_us")), "20000");
    EXPECT_EQ(page->RzProgressBar_xhqd->value(), 100);
    EXPECT_EQ(page->lbl_crc_errors->text(), "0");
}
