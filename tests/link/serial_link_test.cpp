// The serial link on real pty pairs: opening, receiving frames cut across reads, writing
// byte-exact, and the far end going away.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QSignalSpy>

#include <numeric>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "local_udp_socket.h"
#include "pty_pair.h"
#include "qt_test_support.h"
#include "recording_hooks.h"

using namespace zyr;
using namespace zyr::test;

namespace {

class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok()) << "no pty pair";
        LinkSettings s;
        s.rdg_linkmode = "COM";
        s.nrDeviceBox_com = pty.devicePath().toStdString();
        s.cbb_baud = "115200";
        links.setSettings(s);
    }
    void open() {
        links.btn_linkClick();
        ASSERT_TRUE(links.Link_OK()) << links.lastOpenFailure().detail;
    }
    bool logged(std::string_view line) {
        const auto logs = hooks.logSnapshot();
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }
    void expectClosedDisplay() {
        EXPECT_FALSE(links.Link_OK());
        EXPECT_EQ(links.display(), closedLinkDisplay());
        EXPECT_EQ(links.display().btn_link, "打开连接");
        EXPECT_TRUE(links.display().gpb_linkset_enabled);
    }

    PtyPair pty;
    RecordingHooks hooks;
    Station station{hooks};
    LinkManager links{station, std::make_unique<FakeHidBackend>()};
};

TEST_F(SerialLinkTest, OpensATypedPathAndShowsIt) {
    QSignalSpy opened(&links, &LinkManager::linkOpened);
    open();
    EXPECT_EQ(links.Link_Model(), T_Link_Model::COM);
    EXPECT_EQ(links.display(), serialLinkDisplay(pty.devicePath().toStdString(), "115200"));
    EXPECT_EQ(opened.count(), 1);

    QSignalSpy closed(&links, &LinkManager::linkClosed);
    links.btn_linkClick();
    expectClosedDisplay();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(links.DATA_SEND_BYTES(buildCommandFrame(host::ACK, cmd::REQ_VERSION)))
        << "nothing is sent while closed";
}

TEST_F(SerialLinkTest, FramesCutAcrossReadsAreDecodedOnce) {
    open();
    const auto version = devFrame(dev::VER, "04 0064 012C 0190 00C8");
    const auto power = devFrame(dev::POWER, "04D2 0064");
    // The first three bytes, then the rest together with a whole second frame.
    pty.write({version.begin(), version.begin() + 3});
    ASSERT_TRUE(waitUntil([&] { return station.RX_Count == 3; }));
    EXPECT_EQ(hooks.labelUpdates, 0) << "an incomplete frame is not decoded";
    pty.write(concat({{version.begin() + 3, version.end()}, power}));
    ASSERT_TRUE(waitUntil([&] { return station.RX_Count == version.size() + power.size(); }));
    EXPECT_EQ(hooks.labelUpdates, 1);
    EXPECT_FLOAT_EQ(station.snap.VER_SOFTWARE, 3.0f);
    EXPECT_FLOAT_EQ(station.snap.PLANE_VOTAGE, 12.34f);
    EXPECT_EQ(station.RX_Count, version.size() + power.size());
}

TEST_F(SerialLinkTest, WritesArriveByteExact) {
    open();
    // Every byte value, line feeds, carriage returns and flow-control characters included.
    std::vector<uint8_t> bytes(600);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    ASSERT_TRUE(links.DATA_SEND_BYTES(bytes));
    EXPECT_EQ(pty.read(bytes.size()), bytes);
    EXPECT_EQ(station.TX_Count.load(), 600);

    ASSERT_TRUE(links.DATA_SEND_STR("aa af 02 01 a0 4c", true));
    EXPECT_EQ(pty.read(6), hex("AA AF 02 01 A0 4C"));
    ASSERT_TRUE(links.DATA_SEND_STR("AB\r\n", false));
    EXPECT_EQ(pty.read(4), hex("41 42 0D 0A"));
    EXPECT_EQ(station.TX_Count.load(), 610);
}

// Periodic frames on a line too slow for their rate: while the previous frame of its kind is
// still on its way the next one is skipped, once logged with the rate it would need; other
// kinds and commands still go; once the line has had time the kind goes again.
TEST_F(SerialLinkTest, PeriodicFramesSkipWhileTheirLastOneIsStillOnTheSlowLine) {
    LinkSettings s = links.settings();
    s.cbb_baud = "9600";
    links.setSettings(s);
    open();
    const std::vector<uint8_t> frame(250, 0x55);  // 260 ms on a 9600-baud line
    ASSERT_TRUE(links.sendPeriodic(0x03, frame, 20));
    EXPECT_FALSE(links.sendPeriodic(0x03, frame, 20)) << "the last one is still on the line";
    EXPECT_TRUE(links.sendPeriodic(0x20, frame, 50)) << "another kind is not held back";
    EXPECT_TRUE(links.DATA_SEND_BYTES(frame)) << "commands are never skipped";
    EXPECT_FALSE(links.sendPeriodic(0x03, frame, 20));
    const auto logs = hooks.logSnapshot();
    EXPECT_EQ(std::count(logs.begin(), logs.end(),
                         "链路速率不足：0x03帧每20毫秒一帧（250字节）至少需要125000波特，来不及发出的帧被跳过"),
              1);
    EXPECT_TRUE(waitUntil([&] { return links.sendPeriodic(0x03, std::span(frame).first(25), 20); }, 5000))
        << "the kind goes again once its frame has left";
}

TEST_F(SerialLinkTest, TheFarEndGoingAwayClosesTheLink) {
    open();
    QSignalSpy closed(&links, &LinkManager::linkClosed);
    pty.kill();
    ASSERT_TRUE(waitUntil([&] { return !links.Link_OK(); }));
    expectClosedDisplay();
    EXPECT_EQ(closed.count(), 1);
    // What the dead port still had queued runs now: no error storm, no second close.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(SerialLinkTest, AFailedWriteClosesTheLinkAndShowsItClosed) {
    open();
    pty.kill();  // the port is dead, and the event loop has not noticed yet
    EXPECT_FALSE(links.DATA_SEND_BYTES(buildCommandFrame(host::ACK, cmd::REQ_VERSION)));
    EXPECT_TRUE(logged("发送失败,请检查串口!!"));
    expectClosedDisplay();
    EXPECT_EQ(station.TX_Count.load(), 0);
    EXPECT_FALSE(links.DATA_SEND_STR("AA", true));
    EXPECT_TRUE(logged("发送失败,请检查连接!!")) << "the terminal's own line comes on top";
}

TEST_F(SerialLinkTest, AVanishedDeviceNodeClosesTheLinkOnADeviceChange) {
    links.watchDevices({pty.folder()});
    open();
    // The node goes while the port itself still works: only the device change can tell.
    ASSERT_TRUE(QFile::remove(pty.devicePath()));
    ASSERT_TRUE(waitUntil([&] { return !links.Link_OK(); }));
    expectClosedDisplay();
}

TEST_F(SerialLinkTest, OpenFailuresLeaveTheLinkClosed) {
    QSignalSpy generalError(&links, &LinkManager::generalError);
    LinkSettings s = links.settings();
    s.cbb_baud = "115k";
    links.setSettings(s);
    links.btn_linkClick();
    expectClosedDisplay();
    ASSERT_EQ(generalError.count(), 1) << "a baud rate that is not a number goes to the general error display";
    EXPECT_EQ(links.lastOpenFailure().kind, LinkOpenFailure::Kind::BadSetting);

    s.cbb_baud = "115200";
    s.nrDeviceBox_com = (pty.folder() + QStringLiteral("/ttyMISSING")).toStdString();
    links.setSettings(s);
    links.btn_linkClick();
    expectClosedDisplay();
    EXPECT_TRUE(logged("串口打开失败..."));
    EXPECT_EQ(links.lastOpenFailure().kind, LinkOpenFailure::Kind::NotFound);
}

TEST_F(SerialLinkTest, AnotherKindOpenedAfterwardsTakesOverSendingAndDisplay) {
    open();
    links.btn_linkClick();
    LocalUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    LinkSettings s = links.settings();
    s.rdg_linkmode = "UDP";
    s.nbe_socket1_ip = {127, 0, 0, 1};
    s.nbe_socket1_host_port = peer.localPort();
    s.nbe_socket1_local_port = 0;
    links.setSettings(s);
    links.btn_linkClick();
    ASSERT_TRUE(links.Link_OK());
    EXPECT_EQ(links.Link_Model(), T_Link_Model::UDP);
    EXPECT_EQ(links.display(), udpLinkDisplay("127.0.0.1", peer.localPort(), 0));
    ASSERT_TRUE(links.DATA_SEND_STR("5A", true));
    int datagrams = 0;
    ASSERT_TRUE(waitUntil([&] {
        while (peer.hasPendingDatagrams()) datagrams += peer.receiveDatagram().isValid() ? 1 : 0;
        return datagrams == 3;  // the two version requests, then ours
    }));
    EXPECT_TRUE(pty.read(1, 0).empty()) << "nothing more goes to the closed serial port";
}

TEST_F(SerialLinkTest, TcpIsListedButNeverOpened) {
    LinkSettings s = links.settings();
    s.rdg_linkmode = "TCP";
    links.setSettings(s);
    links.btn_linkClick();
    expectClosedDisplay();
}

}  // namespace
