// The window with a capture as its link, under Xvfb: `--replay FILE` opens it, the pages get
// its data as live, sending is refused with a line, the replay group steers it and a jump
// starts the views afresh; the switch "记录原始数据" is kept in MainSet.INI.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "app/main_window.h"
#include "app/program_settings_page.h"
#include "app/replay_bar.h"
#include "app/start_options.h"
#include "app/status_bar.h"
#include "capture/capture_format.h"
#include "link/link_manager.h"
#include "link/replay_link.h"
#include "page_lookup.h"
#include "protocol/frame.h"
#include "protocol/station.h"
#include "qt_test_support.h"
#include "screenshot.h"
#include "terminal/rx1_page.h"
#include "ui/on_off_slider.h"
#include "window_rig.h"

using namespace zyr::test;

namespace {

// POWER frames 20 ms apart for two seconds; the voltage is the frame's number / 100.
std::string writeCapture(const QTemporaryDir& dir) {
    std::vector<uint8_t> file =
        zyr::capture::encodeHeader(zyr::capture::Header{zyr::capture::kVersion, 2, 0, "UDP", "t"});
    for (uint16_t i = 0; i < 100; ++i) {
        const std::vector<uint8_t> payload{static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i), 0x00, 0x64};
        zyr::capture::appendRecord(file, uint64_t{i} * 20'000, zyr::capture::Direction::Received,
                                   zyr::buildDeviceFrame(zyr::dev::POWER, payload));
    }
    const std::string path = dir.filePath(QStringLiteral("flight.zyrcap")).toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

class ReplayWindow : public ::testing::Test {
protected:
    void open(QStringList args, const QByteArray& mainSet = {}) {
        w = zyr::test::openMainWindow(dir.path(), args, mainSet);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    bool logged(const QString& line) const { return w->logPane()->toPlainText().split('\n').contains(line); }

    QTemporaryDir dir;
    std::unique_ptr<TForm_main> w;
};

}  // namespace

TEST_F(ReplayWindow, ReplayOptionPlaysTheCaptureIntoThePages) {
    const std::string file = writeCapture(dir);
    open({QStringLiteral("-fast"), QStringLiteral("--replay"), QString::fromStdString(file)});
    zyr::Station& st = w->station();
    ASSERT_TRUE(st.Link_OK.load());
    EXPECT_EQ(w->statusBar()->btn_link->text(), QStringLiteral("断开连接"));
    ReplayBar* bar = w->settingsPage()->gpb_replay;
    EXPECT_EQ(bar->btn_replay_open->text(), QStringLiteral("停止回放"));
    EXPECT_EQ(bar->edt_replay_file->text().toStdString(), file);

    // Never sends: the command sender gets false and the log says why.
    EXPECT_FALSE(w->link().DATA_SEND_BYTES(zyr::buildCommandFrame(zyr::host::ACK, zyr::cmd::REQ_VERSION)));
    EXPECT_TRUE(logged(QStringLiteral("回放中，不发送")));

    // The terminal echoes what is replayed, as live.
    st.options.terminalEcho = true;
    ASSERT_TRUE(waitUntil([&] { return st.snap.PLANE_VOTAGE >= 0.10f; }));
    w->tim_listItems1Timer();
    EXPECT_FALSE(livePage<TForm_rx1>()->edt_rx1->toPlainText().isEmpty());

    // Paused, then a jump back to 0.5 s: the views start afresh and the voltage goes on
    // from the frame at 0.5 s.
    bar->btn_replay_pause->click();
    EXPECT_TRUE(w->link().replayLink()->paused());
    EXPECT_EQ(bar->btn_replay_pause->text(), QStringLiteral("继续"));
    bar->tbr_replay_pos->setValue(5);
    emit bar->tbr_replay_pos->sliderReleased();
    w->tim_listItems1Timer();
    EXPECT_TRUE(livePage<TForm_rx1>()->edt_rx1->toPlainText().isEmpty());
    EXPECT_EQ(w->link().replayLink()->position(), 500'000u);
    bar->cbb_replay_speed->setCurrentIndex(4);  // as fast as possible
    bar->btn_replay_pause->click();
    ASSERT_TRUE(waitUntil([&] { return w->link().replayLink()->finished(); }));
    EXPECT_FLOAT_EQ(st.snap.PLANE_VOTAGE, 0.99f);
    // From the frame at 0.5 s (the 26th) to the end: 75 frames after the jump.
    bar->refresh();
    EXPECT_EQ(bar->lbl_replay_pos->text(), QStringLiteral("00:01 / 00:01"));
    saveScreenshot(w.get(), QStringLiteral("replay_settings"));

    bar->btn_replay_open->click();
    EXPECT_FALSE(st.Link_OK.load());
    EXPECT_EQ(bar->btn_replay_open->text(), QStringLiteral("开始回放"));
}

TEST_F(ReplayWindow, AFileThatIsNotACaptureIsRefusedInTheLog) {
    const QString raw = dir.filePath(QStringLiteral("raw.bin"));
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xAA\xAA\x05\x04\x04\xD2\x00\x64\x97", 9);
    }
    open({QStringLiteral("-fast"), QStringLiteral("--replay"), raw});
    EXPECT_FALSE(w->station().Link_OK.load());
    EXPECT_TRUE(w->logPane()->toPlainText().contains(QStringLiteral("不是记录文件, 无法回放: ") + raw));
}

TEST_F(ReplayWindow, RecordSwitchIsKeptInTheSettingsFile) {
    open({QStringLiteral("-fast")}, "[RAW_DATA]\r\nRecord=1\r\n");
    ProgramSettingsPage* c = w->settingsPage();
    EXPECT_TRUE(c->sSlider_rawrecord->position());
    EXPECT_TRUE(w->link().recordRawData());
    c->sSlider_rawrecord->setPosition(false);
    EXPECT_FALSE(w->link().recordRawData());
    w->close();
    w.reset();
    QFile f(dir.filePath(QStringLiteral("MainSet.INI")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // (A file written from scratch has it last; the first-start test of the window checks that.)
    EXPECT_TRUE(text.contains("[RAW_DATA]\r\nRecord=0\r\n")) << text.toStdString();
}
