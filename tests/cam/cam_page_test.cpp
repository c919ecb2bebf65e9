// The camera page against a stand-in camera program: a command server recording what the
// page sends and a client writing reports to the page's report socket.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "cam_fixture.h"
#include "scene3d/scene_view.h"
#include "ui/on_off_slider.h"
#include "ui/radio_group.h"

using namespace zyr;
using namespace zyr::cam;
using namespace zyr::test;

namespace {

// Opening with WriteOnly truncates the file, so `text` becomes its whole content, and the
// destructor closes it before the page reads it. The ASSERT leaves only this helper: after a
// failed open the calling test is marked failed but runs on.
void writeIni(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Carriage returns are dropped so that expected texts can be written with plain \n. A file that
// cannot be opened gives an empty string, which then fails the caller's comparison.
QString readIni(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).remove('\r') : QString();
}

// Page, command server and report clients share the test's thread, so nothing written to a socket
// is taken until the event loop runs. That is why effects of a report or an arriving command are
// awaited with waitUntil, while what a tick does directly is checked right after calling it.
class CamPage : public CamFixture {
protected:
    // A connected client of the page's report socket.
    std::unique_ptr<QLocalSocket> reporter() {
        // The caller owns the socket, and destroying it is how the tests make a camera program go
        // away. A function returning a value cannot use ASSERT, so a failed connection is recorded
        // with EXPECT and the socket is returned anyway.
        auto s = std::make_unique<QLocalSocket>();
        s->connectToServer(socketPath(kReportSocketName));
        EXPECT_TRUE(s->waitForConnected(2000));
        return s;
    }
    static void write(QLocalSocket& s, const Bytes& b) {
        s.write(reinterpret_cast<const char*>(b.data()), qint64(b.size()));
        // Hands the buffered bytes to the system now instead of at the next event loop pass, so
        // two calls make two separate writes.
        s.flush();
    }
    QString status() const { return page->lbl_pipiestates->text(); }
};

TEST_F(CamPage, ControlsStartAsSpecified) {
    makePage();
    EXPECT_EQ(page->RzPageControl1->tabText(0), "目标追踪--HSV");
    for (const char* name : {"AdvTrackBar_h1_min", "AdvTrackBar_v2_max", "nbe_dist", "dxScene1", "btn_open_cam"})
        EXPECT_NE(page->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(page->obj1Bars[0]->value(), 0);
    EXPECT_EQ(page->obj2Bars[5]->value(), 255);
    EXPECT_EQ(page->findChild<QLabel*>("AdvTrackBar_s2_max_val")->text(), "Val： 255");
    EXPECT_EQ(page->RzRadioGroup_fbl->itemText(), "640*480");
    EXPECT_EQ(page->RzRadioGroup_cam_num->itemText(), "摄像头0");
    EXPECT_EQ(page->sSlider_cam_control->text(), "关闭控制");
    page->sSlider_cam_control->click();
    EXPECT_EQ(page->sSlider_cam_control->text(), "开始控制");
    EXPECT_EQ(status(), "lbl_pipiestates");
    EXPECT_FALSE(page->tim_pipesend->isActive());
    EXPECT_TRUE(page->reportServerListening());
}

TEST_F(CamPage, CamsetIsWrittenBesideTheUserFrameSectionsAndReadBack) {
    const QString file = dataDir() + "RX2SET.INI";
    writeIni(file, "[FRAME1]\nENABLE=1\n");
    makePage();
    EXPECT_EQ(page->settings(), CamSettings{}) << "no CAMSET: the defaults";
    page->obj1Bars[2]->setValue(77);
    page->obj2Bars[5]->setValue(200);
    page->sSlider_obj1_by->click();
    page->formClose();
    // The whole file is compared, so this covers the order of the keys and the untouched FRAME1
    // section as well as the three changed values: 77, 200 and OBJ1_BY.
    EXPECT_EQ(readIni(file).toStdString(),
              "[FRAME1]\nENABLE=1\n[CAMSET]\nOBJ1-1-MIN=0\nOBJ1-1-MAX=255\nOBJ1-2-MIN=77\nOBJ1-2-MAX=255\n"
              "OBJ1-3-MIN=0\nOBJ1-3-MAX=255\nOBJ2-1-MIN=0\nOBJ2-1-MAX=255\nOBJ2-2-MIN=0\nOBJ2-2-MAX=255\n"
              "OBJ2-3-MIN=0\nOBJ2-3-MAX=200\nOBJ1_BY=1\nOBJ2_BY=0\n");
    const CamSettings saved = page->settings();
    // The first page must be gone before the second is made, because both would listen on the same
    // report socket name.
    page.reset();

    // Read back; a value edited out of range by hand is clamped.
    QString text = readIni(file).replace("OBJ2-1-MIN=0", "OBJ2-1-MIN=999");
    writeIni(file, text.toUtf8());
    makePage();
    // Only the edited value may differ: 999 comes back as 255, the upper end of the range, and
    // everything else equals what was saved.
    CamSettings expected = saved;
    expected.target2.hsv[0] = 255;
    EXPECT_EQ(page->settings(), expected);
}

TEST_F(CamPage, TickSendsCameraStartUntilTheFirstReportThenTrackingParameters) {
    makePage();
    serveCommands();
    page->RzRadioGroup_cam_num->setItemIndex(1);
    page->RzRadioGroup_fbl->setItemIndex(1);
    // The ticks are called directly. With no report taken yet, each sends the camera start again,
    // so two ticks give two equal commands.
    page->tim_pipesendTimer();
    page->tim_pipesendTimer();
    ASSERT_TRUE(waitCommands(2));
    for (const Bytes& c : commands) EXPECT_EQ(c, cameraStartMessage(1, 1)) << "摄像头1 at 800*600";
    EXPECT_EQ(status(), "write 10 Bytes");

    // A report split across two writes, then two in one write.
    auto client = reporter();
    const Bytes r1 = encodeReport({true, 100, 200, true, 100, 50, 640, 480});
    // Seven bytes are less than one report, so the page has to keep them until the rest arrives
    // and may not decode early.
    write(*client, Bytes(r1.begin(), r1.begin() + 7));
    QCoreApplication::processEvents();  // the page may take the first part on its own
    write(*client, Bytes(r1.begin() + 7, r1.end()));
    ASSERT_TRUE(waitUntil([&] { return page->targets().WINDOW_WIDTH == 640; }));
    // Targets at (100, 200) and (100, 50) share their x, so the distance is 200 - 50 = 150.
    EXPECT_FLOAT_EQ(page->targets().OBJ1_OBJ2_DIST, 150.0f);

    page->RzRadioGroup_show->setItemIndex(2);
    page->obj2Bars[1]->setValue(99);
    page->tim_pipesendTimer();
    ASSERT_TRUE(waitCommands(3));
    EXPECT_EQ(commands[2], trackingMessage(page->trackingParams()));
    // The comparison above builds its expectation from the page's own parameters, so it would hold
    // even if a control were ignored. These two bytes tie the message to the controls just set:
    // the display choice at offset 5 and target 2's first maximum at offset 14.
    EXPECT_EQ(commands[2][5], 2);
    EXPECT_EQ(commands[2][14], 99);
    EXPECT_EQ(status(), "write 20 Bytes");
    EXPECT_EQ(page->nbe_obj1_y->value(), 200);
    EXPECT_EQ(page->nbe_obj2_y->value(), 50);
    EXPECT_EQ(page->nbe_dist->value(), 150);
    EXPECT_EQ(page->nbe_window_height->value(), 480);
    // Marker at target 1, scaled to the 10 x 10 grid, facing target 2 (straight up).
    const auto& marker = page->dxScene1->graph().node(page->scene().Dummy_planerota);
    // x is 100 * 10 / 640 = 1.5625 and y is -200 * 10 / 480, about -4.17. The sign flips because
    // image rows count downwards while the scene's y axis points up.
    EXPECT_NEAR(marker.position.x, 100 * 10.0 / 640, 1e-5);
    EXPECT_NEAR(marker.position.y, -200 * 10.0 / 480, 1e-5);

    // The two reports are joined into one write, so the page must cut the stream by report length
    // and go on to the second; stopping after the first would leave OBJ1_X at 10.
    Bytes two = encodeReport({true, 10, 20, false, 30, 40, 640, 480});
    const Bytes last = encodeReport({true, 300, 200, true, 400, 200, 640, 480});
    two.insert(two.end(), last.begin(), last.end());
    write(*client, two);
    ASSERT_TRUE(waitUntil([&] { return page->targets().OBJ1_X == 300; }));
    // From (300, 200) to (400, 200) points right in the image, and the angle counts from straight
    // up, hence 90.
    EXPECT_FLOAT_EQ(page->targets().PLANE_YAW_ANGLE, 90.0f);
}

TEST_F(CamPage, SendFailuresAndCameraFailureShowOnTheStatusLabel) {
    makePage();
    page->setSendTimeout(20);
    page->tim_pipesendTimer();  // no camera program
    EXPECT_TRUE(status().startsWith("未发现发送数据连接! ")) << status().toStdString();
    // Emptying the label makes sure the text awaited next comes from the second send and is not
    // left over from the first.
    page->lbl_pipiestates->clear();
    page->PipeClient_TX(closeMessage());
    ASSERT_TRUE(waitUntil([&] { return status().startsWith("未发现发送数据连接! "); }));

    serveCommands();
    auto client = reporter();
    // A report with image size 0 x 0 is how a camera that did not open is told apart from one that
    // merely sees no target.
    write(*client, encodeReport({false, 0, 0, false, 0, 0, 0, 0}));
    ASSERT_TRUE(waitUntil([&] { return status() == "摄像头打开失败!"; }));
    page->tim_pipesendTimer();
    ASSERT_TRUE(waitCommands(1));
    EXPECT_EQ(commands[0][4], kCmdCameraStart) << "no image yet: the camera start is repeated";
    // The command was sent, yet the failure text stays: a successful write may not hide it until a
    // report with an image size has come.
    EXPECT_EQ(status(), "摄像头打开失败!");
    write(*client, encodeReport({true, 1, 1, true, 2, 2, 640, 480}));
    ASSERT_TRUE(waitUntil([&] { return page->targets().WINDOW_WIDTH == 640; }));
    page->tim_pipesendTimer();
    EXPECT_EQ(status(), "write 20 Bytes");
}

TEST_F(CamPage, ControlTickRepeatsTheLastTargetsWhileOn) {
    makePage();
    // Called directly, the tick sends one frame even though control is off; switching control only
    // starts and stops the timer that calls it.
    page->tim_sendcommandTimer();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], cameraFrame(TargetState{})) << "before any report: all zero";

    page->sSlider_cam_control->click();
    EXPECT_TRUE(page->tim_sendcommand->isActive());
    EXPECT_EQ(page->tim_sendcommand->interval(), 50);
    page->setReportTimeout(60000);  // here the reports are not overdue yet
    {
        // The inner block ends the client's life: leaving it closes the connection, and the frames
        // counted afterwards are sent without a camera program.
        auto client = reporter();
        write(*client, encodeReport({true, 100, 200, true, 200, 100, 640, 480}));
        ASSERT_TRUE(waitUntil([&] { return page->targets().OBJ2_X == 200; }));
    }  // the camera program goes away
    const std::size_t before = frames.size();
    ASSERT_TRUE(waitUntil([&] { return frames.size() >= before + 3; }));
    TargetState expected;
    applyReport(expected, {true, 100, 200, true, 200, 100, 640, 480});
    EXPECT_EQ(frames.back(), cameraFrame(expected));
    EXPECT_EQ(frames.back()[14], 1);
    // The targets lie 100 apart in both x and y, so the distance is about 141.42, carried as the
    // whole number 141 right behind its flag at offset 14.
    EXPECT_EQ(readU16(&frames.back()[15]), 141);

    page->setCamControl(false);
    EXPECT_FALSE(page->tim_sendcommand->isActive());
    EXPECT_EQ(page->sSlider_cam_control->text(), "关闭控制");
}

TEST_F(CamPage, OverdueReportsClearTheFoundFlagsUntilReportsReturn) {
    makePage();
    page->setReportTimeout(100);
    page->setCamControl(true);
    auto client = reporter();
    const Report seen{true, 100, 200, true, 100, 50, 640, 480};
    write(*client, encodeReport(seen));
    ASSERT_TRUE(waitUntil([&] { return page->targets().OBJ1_OK; }));
    EXPECT_TRUE(page->lbl_cam_timeout->isHidden());

    // The camera program stays connected and says nothing more.
    ASSERT_TRUE(waitUntil([&] { return page->reportsStale(); }));
    EXPECT_EQ(page->lbl_cam_timeout->text(), "视觉数据超时");
    EXPECT_FALSE(page->lbl_cam_timeout->isHidden());
    const std::size_t at = frames.size();
    ASSERT_TRUE(waitUntil([&] { return frames.size() >= at + 3; })) << "frames go on at the tick";
    // The expected state keeps the positions of the last report and clears only what says they are
    // valid, so the receiver still gets the old coordinates, marked as not found.
    TargetState lost;
    applyReport(lost, seen);
    loseTargets(lost);
    for (std::size_t i = at; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i], cameraFrame(lost));
        // Offsets 4, 9 and 14 hold the found flags of target 1, target 2 and the distance.
        EXPECT_EQ(frames[i][4], 0);
        EXPECT_EQ(frames[i][9], 0);
        EXPECT_EQ(frames[i][14], 0) << "no distance without the targets";
    }
    const auto logs = rig.logs();
    // Several ticks passed while the reports were overdue, but the log line belongs to the change
    // into that state, not to each tick.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "视觉数据超时"), 1);

    // Reports return: the flags are as reported and the banner goes.
    page->setReportTimeout(60000);
    const Report back{true, 300, 200, false, 0, 0, 640, 480};
    write(*client, encodeReport(back));
    ASSERT_TRUE(waitUntil([&] { return !page->reportsStale(); }));
    EXPECT_TRUE(page->lbl_cam_timeout->isHidden());
    EXPECT_TRUE(page->lbl_cam_timeout->text().isEmpty());
    // No event loop runs between seeing the state recover and taking this count, so
    // frames[resumed] is the first frame sent after the report was applied.
    const std::size_t resumed = frames.size();
    ASSERT_TRUE(waitUntil([&] { return frames.size() > resumed; }));
    // Starting from a fresh state is deliberate: the frame must depend on the new report alone,
    // with nothing kept from the earlier one or from the overdue period.
    TargetState expected;
    applyReport(expected, back);
    EXPECT_EQ(frames[resumed], cameraFrame(expected));
    EXPECT_EQ(frames[resumed][4], 1);
    EXPECT_EQ(frames[resumed][9], 0);
}

TEST_F(CamPage, ReportSocketServesOneCameraProgramAtATime) {
    makePage();
    std::vector<Report> taken;
    QObject::connect(page.get(), &TForm_cam::reportTaken, [&](const Report& r) { taken.push_back(r); });
    auto first = reporter();
    write(*first, encodeReport({true, 1, 1, true, 2, 2, 640, 480}));
    ASSERT_TRUE(waitUntil([&] { return taken.size() == 1; }));

    // Two more programs connect while the first is there: each is closed, unread, and one
    // log line says so.
    const std::string refused = "已有视觉程序连接，新的视觉程序连接被拒绝";
    for (int other = 0; other < 2; ++other) {
        SCOPED_TRACE(other);
        // The connection itself succeeds, since the system queues it before the page decides; the
        // refusal shows only later, as a disconnect.
        auto intruder = reporter();
        write(*intruder, encodeReport({true, 999, 999, true, 999, 999, 640, 480}));
        ASSERT_TRUE(waitUntil([&] { return intruder->state() == QLocalSocket::UnconnectedState; }));
    }
    auto logs = rig.logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), refused), 1);

    write(*first, encodeReport({true, 3, 3, true, 4, 4, 640, 480}));
    ASSERT_TRUE(waitUntil([&] { return taken.size() == 2; }));
    // The coordinate 999 is used by the refused clients alone, so finding it here would mean that
    // one of their reports was read.
    for (const Report& r : taken) EXPECT_NE(r.x1, 999);
    EXPECT_EQ(page->targets().OBJ1_X, 3);

    // Once the first has gone, the next program is served.
    first.reset();
    const MessageServer* server = page->findChild<MessageServer*>();
    ASSERT_NE(server, nullptr);
    // The page learns of the disconnect only through its event loop. Connecting before the count
    // is back at 0 could get the next program refused as well.
    ASSERT_TRUE(waitUntil([&] { return server->clientCount() == 0; }));
    auto next = reporter();
    write(*next, encodeReport({true, 5, 5, true, 6, 6, 640, 480}));
    ASSERT_TRUE(waitUntil([&] { return page->targets().OBJ1_X == 5; }));
    logs = rig.logs();
    // Still one line: the program that followed was served, not refused.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), refused), 1);
}

TEST_F(CamPage, CommandToAHungCameraProgramDoesNotHoldTheWindow) {
    makePage();
    // A camera program that hangs: it took one connection and never reads it, and takes no
    // more, so its queue of connections is full (one place here) and a new one cannot get in.
    const QByteArray path = QFile::encodeName(socketPath(kCommandSocketName));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating zero, which the zero-initialised address
    // already holds behind the copied path.
    ASSERT_LT(std::size_t(path.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    QLocalSocket held, queued;
    held.connectToServer(socketPath(kCommandSocketName));
    ASSERT_TRUE(held.waitForConnected(2000));
    // Accepting takes `held` out of the queue and frees its single place, which `queued` then
    // fills. Without this step the second connection could not get in.
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    queued.connectToServer(socketPath(kCommandSocketName));
    ASSERT_TRUE(queued.waitForConnected(2000));

    // The send returns with the message still on its way, and the window's event loop runs
    // on (a timer keeps firing) while it waits.
    page->setSendTimeout(60000);
    page->PipeClient_TX(trackingMessage({}));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 5; }));
    EXPECT_EQ(status(), "lbl_pipiestates") << "no result yet";

    // The next command gives the stuck one up (reported as failed) and waits in its place,
    // until its own time runs out.
    page->setSendTimeout(20);
    page->SendCommand_FB();
    // This text differs from the one for a missing socket: here the command socket exists but the
    // connection does not come about. It is read without waiting because giving up the older
    // command happens inside the call.
    EXPECT_TRUE(status().startsWith("建立发送数据连接失败! ")) << status().toStdString();
    // Both failures give the same text, so the label is emptied to see the second one, which comes
    // when the 20 ms have passed.
    page->lbl_pipiestates->clear();
    ASSERT_TRUE(waitUntil([&] { return status().startsWith("建立发送数据连接失败! "); }));

    ::close(accepted);
    ::close(listener);
}

TEST_F(CamPage, ButtonsSendImageSettingsAndCloseOnExit) {
    makePage();
    serveCommands();
    page->btn_set_cam_param->click();
    ASSERT_TRUE(waitCommands(1));
    EXPECT_EQ(commands[0], imageSettingsMessage());
    page->formClose();
    // The count is of all commands so far, so 2 means that closing the page added one after the
    // image settings.
    ASSERT_TRUE(waitCommands(2));
    EXPECT_EQ(commands[1], closeMessage());
}

TEST_F(CamPage, ReportSocketTakenDisablesTheCameraButKeepsThePage) {
    // Another live station serves the name: this page reports it and goes on without camera.
    QLocalServer other;
    // This must come before makePage(), because the page tries to listen while it is being
    // constructed.
    ASSERT_TRUE(other.listen(socketPath(kReportSocketName)));
    makePage();
    EXPECT_FALSE(page->reportServerListening());
    EXPECT_TRUE(status().startsWith("Server 建立失败! ")) << status().toStdString();
    EXPECT_FALSE(page->btn_open_cam->isEnabled());
    const auto logs = rig.logs();
    // Stops the test before back() is called on an empty vector.
    ASSERT_FALSE(logs.empty());
    EXPECT_TRUE(QString::fromStdString(logs.back()).startsWith("Server 建立失败! "));
    other.close();
    page.reset();

    // A socket file left by a station that ended is taken over.
    QFile stale(socketPath(kReportSocketName));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    makePage();
    EXPECT_TRUE(page->reportServerListening());
}

// Each press may start another camera program, but only a few run at once: a press beyond
// starts none and says so; once one has ended, a press starts one again.
TEST_F(CamPage, AtMostFourCameraProgramsRunAtOnce) {
    makePage();
    // Programs that never end, as a hung camera program would not (the shell takes the
    // language arguments the page adds as its own $0 and $1).
    page->setCompanion(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 600")});
    for (int i = 0; i < TForm_cam::kMaxCompanions; ++i) page->btn_open_cam->click();
    ASSERT_EQ(page->companions().size(), std::size_t(TForm_cam::kMaxCompanions));
    // Each speaks the station's language.
    EXPECT_EQ(page->companions().front()->arguments(),
              (QStringList{QStringLiteral("-c"), QStringLiteral("exec sleep 600"), QStringLiteral("--lang"),
                           QStringLiteral("zh")}));
    for (QProcess* p : page->companions()) ASSERT_TRUE(p->waitForStarted(5000));
    const std::string refused = "已有 4 个视觉程序在运行，不再启动新的视觉程序";
    auto logs = rig.logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), refused), 0);

    page->btn_open_cam->click();
    page->btn_open_cam->click();
    EXPECT_EQ(page->companions().size(), std::size_t(TForm_cam::kMaxCompanions));
    EXPECT_EQ(page->runningCompanions(), TForm_cam::kMaxCompanions);
    logs = rig.logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), refused), 2);

    QProcess* first = page->companions().front();
    first->kill();
    ASSERT_TRUE(first->waitForFinished(5000));
    page->btn_open_cam->click();
    EXPECT_EQ(page->companions().size(), std::size_t(TForm_cam::kMaxCompanions + 1));
    ASSERT_TRUE(page->companions().back()->waitForStarted(5000));
    EXPECT_EQ(page->runningCompanions(), TForm_cam::kMaxCompanions);
    logs = rig.logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), refused), 2);
}

// A server takes a bounded number of peers: connections beyond are closed at once, said once
// until all peers have gone.
TEST_F(CamPage, AMessageServerTakesAtMostEightPeers) {
    QTemporaryDir dir;
    MessageServer server(commandLength);
    int limited = 0;
    QObject::connect(&server, &MessageServer::peersLimited, [&] { ++limited; });
    ASSERT_TRUE(server.listen(dir.filePath(QStringLiteral("s"))));
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    const auto connectOne = [&] {
        peers.push_back(std::make_unique<QLocalSocket>());
        peers.back()->connectToServer(dir.filePath(QStringLiteral("s")));
        return peers.back()->waitForConnected(2000);
    };
    const auto unconnected = [&] {
        return std::count_if(peers.begin(), peers.end(),
                             [](const auto& p) { return p->state() == QLocalSocket::UnconnectedState; });
    };
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(connectOne());
    ASSERT_TRUE(waitUntil([&] { return unconnected() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 8; }));
    EXPECT_EQ(limited, 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(peers[std::size_t(i)]->state(), QLocalSocket::ConnectedState) << i;

    // One leaves: one more fits, the next is closed again without a second word.
    peers[0]->disconnectFromServer();
    ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 7; }));
    ASSERT_TRUE(connectOne());
    ASSERT_TRUE(connectOne());
    ASSERT_TRUE(waitUntil([&] { return unconnected() == 4; }));
    EXPECT_EQ(peers[10]->state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(limited, 1);
}

}  // namespace
