// The UDP link on 127.0.0.1, against the simulator and against plain sockets that play a
// device or an intruder.
#include <gtest/gtest.h>

#include <QNetworkDatagram>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "local_udp_socket.h"
#include "protocol/command_sender.h"
#include "qt_test_support.h"
#include "recording_hooks.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;

namespace {

// A socket on a loopback address (127.0.0.1 unless told) that keeps what it receives.
class Peer {
public:
    // Port 0 lets the system pick a free port, so tests running side by side do not collide; bound
    // must be checked before port() is relied on.
    explicit Peer(const QHostAddress& address = QHostAddress::LocalHost) { bound = socket.bind(address, 0); }
    quint16 port() const { return socket.localPort(); }
    // n counts everything received since construction, not just the new datagrams, as got is not
    // emptied here. On a timeout the shorter list is returned, so callers check its size.
    std::vector<QByteArray> take(std::size_t n, int ms = 3000) {
        waitUntil(
            [&] {
                while (socket.hasPendingDatagrams()) got.push_back(socket.receiveDatagram().data());
                return got.size() >= n;
            },
            ms);
        return got;
    }
    void sendTo(quint16 port, const std::vector<uint8_t>& bytes) {
        socket.writeDatagram(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
            QHostAddress::LocalHost, port);
    }
    LocalUdpSocket socket;
    bool bound = false;
    std::vector<QByteArray> got;
};

QByteArray bytesOf(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

class UdpLinkTest : public ::testing::Test {
protected:
    void openTo(quint16 hostPort, std::array<int, 4> ip = {127, 0, 0, 1}) {
        LinkSettings s;
        s.rdg_linkmode = "UDP";
        s.nbe_socket1_ip = ip;
        s.nbe_socket1_host_port = hostPort;
        s.nbe_socket1_local_port = 0;  // any free port
        links.setSettings(s);
        links.btn_linkClick();
    }
    bool logged(std::string_view prefix) {
        for (const auto& l : hooks.logSnapshot())
            if (l.starts_with(prefix)) return true;
        return false;
    }

    RecordingHooks hooks;
    Station station{hooks};
    // Declared last so that it is destroyed first, while the station and hooks it works with still
    // exist.
    LinkManager links{station, std::make_unique<FakeHidBackend>()};
};

TEST_F(UdpLinkTest, OpeningSendsTheVersionRequestTwice) {
    Peer device;
    ASSERT_TRUE(device.bound);
    openTo(device.port());
    ASSERT_TRUE(links.Link_OK());
    EXPECT_EQ(links.Link_Model(), T_Link_Model::UDP);
    EXPECT_EQ(links.UDP_Socket1_ip(), "127.0.0.1");
    EXPECT_NE(links.udpLocalPort(), 0);
    // The display keeps the port 0 from the settings, while udpLocalPort() gives the one the
    // system chose.
    EXPECT_EQ(links.display(), udpLinkDisplay("127.0.0.1", device.port(), 0));
    const auto got = device.take(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], bytesOf(hex("AA AF 02 01 A0 FC")));
    EXPECT_EQ(got[1], bytesOf(hex("AA AF 02 01 A0 FC")));
    // Both requests count: 2 * 6 bytes.
    EXPECT_EQ(station.TX_Count.load(), 12);
}

TEST_F(UdpLinkTest, TheSimulatorAnswersTheVersionRequests) {
    sim::SimConfig cfg;
    cfg.rateHz = 0;
    sim::Simulator device(cfg);
    ASSERT_TRUE(device.startUdp(0)) << device.errorString().toStdString();
    openTo(device.udpPort());
    // Each version reply raises labelUpdates by one, so 2 means both requests were answered.
    ASSERT_TRUE(waitUntil([&] { return hooks.labelUpdates == 2; }));
    EXPECT_EQ(device.withDevice([](sim::SimDevice& d) { return d.framesReceived[host::ACK]; }), 2);
    EXPECT_EQ(hooks.labels.lbl_sw_ver, "软件版本：V3.00");
}

TEST_F(UdpLinkTest, ATargetPortChangedWhileOpenIsUsedAtTheNextSend) {
    Peer first, second;
    openTo(first.port());
    // Taking both opening requests here shows they went to the first port, so what reaches the
    // second can only come from the send below.
    ASSERT_EQ(first.take(2).size(), 2u);
    LinkSettings s = links.settings();
    s.nbe_socket1_host_port = second.port();
    links.setSettings(s);
    ASSERT_TRUE(links.DATA_SEND_STR("01 02", true));
    const auto got = second.take(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], bytesOf(hex("01 02")));
}

TEST_F(UdpLinkTest, AUnicastTargetIsHeardFromAnyPortAndOtherHostsAreIgnoredAndLoggedOnce) {
    sim::SimConfig cfg;
    cfg.rateHz = 0;
    sim::Simulator device(cfg);
    ASSERT_TRUE(device.startUdp(0));
    openTo(device.udpPort());
    // The two opening replies are counted off first, so the third one can only be the answer to
    // the request sent after the intruder's datagrams.
    ASSERT_TRUE(waitUntil([&] { return hooks.labelUpdates == 2; }));

    // Another host (127.0.0.2 is loopback too, but not the target's address) sends a
    // well-formed frame to our local port, twice.
    Peer intruder(QHostAddress(QStringLiteral("127.0.0.2")));
    // A system that does not give its loopback interface this address fails the bind; the test
    // stops here rather than send from a wrong source.
    ASSERT_TRUE(intruder.bound);
    intruder.sendTo(links.udpLocalPort(), devFrame(dev::MSG, "01 01"));
    intruder.sendTo(links.udpLocalPort(), devFrame(dev::MSG, "01 01"));
    // The device's answer to one more version request queues behind the intruder's
    // datagrams: once it is decoded, they were read.
    ASSERT_TRUE(links.DATA_SEND_BYTES(buildCommandFrame(host::ACK, cmd::REQ_VERSION)));
    ASSERT_TRUE(waitUntil([&] { return hooks.labelUpdates == 3; }));
    // The same frame from the target's address does fill boxes at the end of the test, so an empty
    // list means it was refused for its source and not for its content.
    EXPECT_TRUE(hooks.boxes.empty()) << "the intruder's message was taken";
    int notes = 0;
    // The comparison adds 1 for a matching line and 0 otherwise; two ignored datagrams must give a
    // single note.
    for (const auto& l : hooks.logSnapshot()) notes += l == "忽略来自 127.0.0.2 的UDP数据";
    EXPECT_EQ(notes, 1);

    // The target's address answering from a port other than the target port is heard.
    Peer otherPort;
    ASSERT_TRUE(otherPort.bound);
    // With equal ports the step would not show that the source port is left unchecked.
    ASSERT_NE(otherPort.port(), device.udpPort());
    otherPort.sendTo(links.udpLocalPort(), devFrame(dev::MSG, "01 01"));
    ASSERT_TRUE(waitUntil([&] { return !hooks.boxes.empty(); }));
    EXPECT_EQ(hooks.boxes.front(), "加速度计校准完成！");
}

TEST_F(UdpLinkTest, ASendErrorIsLoggedAndReturnedNotThrown) {
    // Port 0 (the settings file's default) cannot be sent to.
    openTo(0);
    ASSERT_TRUE(links.Link_OK()) << "the socket opens; sending fails";
    EXPECT_TRUE(logged("UDP发送失败:")) << "the two version requests at opening";
    EXPECT_FALSE(links.DATA_SEND_BYTES(hex("AA AF 02 01 A0 FC")));
    // Three failed sends, two at opening and this one, leave the count at 0: bytes count only once
    // sent.
    EXPECT_EQ(station.TX_Count.load(), 0);
    EXPECT_TRUE(links.Link_OK()) << "the link stays open; a later target port may work";
}

TEST_F(UdpLinkTest, ABusyLocalPortFailsToOpenWithoutAMessage) {
    LinkSettings s;
    s.rdg_linkmode = "UDP";
    s.nbe_socket1_ip = {127, 0, 0, 1};
    s.nbe_socket1_host_port = 9;
    LocalUdpSocket taken;
    // The socket holds the port on all IPv4 addresses until the test ends, so the link's own bind
    // finds it in use.
    ASSERT_TRUE(taken.bind(QHostAddress::AnyIPv4, 0));
    s.nbe_socket1_local_port = taken.localPort();
    links.setSettings(s);
    links.btn_linkClick();
    EXPECT_FALSE(links.Link_OK());
    EXPECT_EQ(links.display(), closedLinkDisplay());
    // A serial port that fails to open logs a line; here the log stays empty and the reason is
    // found in lastOpenFailure().
    EXPECT_TRUE(hooks.logSnapshot().empty());
    EXPECT_FALSE(links.lastOpenFailure().detail.empty());
}

}  // namespace
