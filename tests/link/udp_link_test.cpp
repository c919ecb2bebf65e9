// The UDP link on 127.0.0.1, against the simulator and against plain sockets that play a
// device or an intruder.
#include <gtest/gtest.h>

#include <QNetworkDatagram>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "link/udp_link.h"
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
    explicit Peer(const QHostAddress& address = QHostAddress::LocalHost) { bound = socket.bind(address, 0); }
    quint16 port() const { return socket.localPort(); }
    std::vector<QByteArray> take(std::size_t n, int ms = 3000) {
        waitUntil(
            [&] {
                while (socket.hasPendingDatagrams()) got.push_back(socket.receiveDatagram().data());
                return got.size() >= n;
            },
            ms);
        return got;
    }
    bool nothingWaiting() { return !socket.hasPendingDatagrams(); }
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

// A UDP link driven directly, as the link manager drives it: received chunks and log lines
// are kept.
class DirectUdp : public ::testing::Test {
protected:
    // `ip` 0.0.0.0 is a target that is not one host: Linux delivers datagrams sent to it
    // to this machine, so a socket on 127.0.0.1 at the target port hears the sends meant
    // for the whole network.
    void open(quint16 targetPort, std::array<int, 4> ip = {0, 0, 0, 0}) {
        settings.rdg_linkmode = "UDP";
        settings.nbe_socket1_ip = ip;
        settings.nbe_socket1_host_port = targetPort;
        settings.nbe_socket1_local_port = 0;
        link.onReceive = [this](std::span<const uint8_t> d) { got.emplace_back(d.begin(), d.end()); };
        link.onLog = [this](const std::string& line) { logs.push_back(line); };
        LinkOpenError error;
        ASSERT_TRUE(link.open(LinkOpenRequest{settings, nullptr, {}}, error)) << error.detail;
    }
    bool delivered(const std::vector<uint8_t>& bytes, int ms = 3000) {
        return waitUntil([&] { return std::find(got.begin(), got.end(), bytes) != got.end(); }, ms);
    }
    int logCount(const std::string& line) const { return static_cast<int>(std::count(logs.begin(), logs.end(), line)); }
    static std::string endpoint(const Peer& p, const char* address = "127.0.0.1") {
        return std::string(address) + ":" + std::to_string(p.port());
    }

    LinkSettings settings;
    UdpLink link;
    std::vector<std::vector<uint8_t>> got;
    std::vector<std::string> logs;
};

TEST_F(DirectUdp, ANetworkTargetLocksOntoTheFirstSenderOfACheckedFrame) {
    Peer network;  // hears what is sent to the whole network
    Peer device, deviceOtherPort;
    Peer intruder(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(network.bound && device.bound && deviceOtherPort.bound && intruder.bound);
    open(network.port());
    ASSERT_FALSE(link.targetIsUnicast());

    // Before a device is found, sends go to the network and every sender is heard.
    ASSERT_TRUE(link.write(hex("AA AF 02 01 A0 FC")));
    ASSERT_EQ(network.take(1).size(), 1u);
    const auto noise = hex("AA AA 05 04 01 02");  // cut short: no lock
    intruder.sendTo(link.localPort(), noise);
    ASSERT_TRUE(delivered(noise));
    EXPECT_FALSE(link.lockedToPeer()) << "a datagram without a checked frame proves nothing";

    const auto power = devFrame(dev::POWER, "04D2 0064");
    device.sendTo(link.localPort(), power);
    ASSERT_TRUE(delivered(power)) << "the datagram that locks is delivered";
    ASSERT_TRUE(link.lockedToPeer());
    EXPECT_EQ(logCount("UDP已锁定设备 " + endpoint(device)), 1);

    // Checked frames from another host, and from the device's address at another port, are
    // dropped; the first one is logged.
    const auto forged = devFrame(dev::MSG, "01 01");
    const auto forged2 = devFrame(dev::MSG, "02 01");
    intruder.sendTo(link.localPort(), forged);
    intruder.sendTo(link.localPort(), forged);
    deviceOtherPort.sendTo(link.localPort(), forged2);
    const auto marker = devFrame(dev::POWER, "0001 0002");
    device.sendTo(link.localPort(), marker);  // queued behind the others: once it is here, they were read
    ASSERT_TRUE(delivered(marker));
    EXPECT_EQ(std::count(got.begin(), got.end(), forged), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), forged2), 0);
    EXPECT_EQ(logCount("忽略来自 " + endpoint(intruder, "127.0.0.2") + " 的UDP数据"), 1);
    EXPECT_EQ(logs.size(), 2u) << "the lock and one ignored sender";

    // Sends go to the device alone. Loopback delivery is done when the send returns.
    const auto pid = hex("AA AF 10 02 01 02 6E");
    ASSERT_TRUE(link.write(pid));
    const auto atDevice = device.take(1);
    ASSERT_EQ(atDevice.size(), 1u);
    EXPECT_EQ(atDevice[0], bytesOf(pid));
    EXPECT_TRUE(network.nothingWaiting());
    EXPECT_TRUE(intruder.nothingWaiting());
    EXPECT_TRUE(deviceOtherPort.nothingWaiting());
}

TEST_F(DirectUdp, ReopeningLooksForTheDeviceAfresh) {
    Peer network, first, second;
    ASSERT_TRUE(network.bound && first.bound && second.bound);
    open(network.port());
    const auto a = devFrame(dev::POWER, "0001 0001");
    first.sendTo(link.localPort(), a);
    ASSERT_TRUE(delivered(a));
    ASSERT_EQ(link.peerPort(), first.port());

    link.close();
    EXPECT_FALSE(link.lockedToPeer());
    open(network.port());
    ASSERT_TRUE(link.write(hex("01")));
    ASSERT_EQ(network.take(1).size(), 1u) << "a new opening sends to the network again";
    const auto b = devFrame(dev::POWER, "0002 0002");
    second.sendTo(link.localPort(), b);
    ASSERT_TRUE(delivered(b));
    EXPECT_EQ(link.peerPort(), second.port());
    const auto c = devFrame(dev::POWER, "0003 0003");
    first.sendTo(link.localPort(), c);
    const auto marker = devFrame(dev::POWER, "0004 0004");
    second.sendTo(link.localPort(), marker);
    ASSERT_TRUE(delivered(marker));
    EXPECT_EQ(std::count(got.begin(), got.end(), c), 0) << "the device of the last opening is a stranger now";
}

TEST_F(DirectUdp, AUnicastTargetDoesNotLock) {
    Peer device, otherPort;
    ASSERT_TRUE(device.bound && otherPort.bound);
    open(device.port(), {127, 0, 0, 1});
    const auto a = devFrame(dev::POWER, "0001 0001");
    const auto b = devFrame(dev::POWER, "0002 0002");
    otherPort.sendTo(link.localPort(), a);
    device.sendTo(link.localPort(), b);
    ASSERT_TRUE(delivered(a) && delivered(b)) << "any port of the target's address is heard";
    EXPECT_FALSE(link.lockedToPeer());
    ASSERT_TRUE(link.write(hex("01")));
    EXPECT_EQ(device.take(1).size(), 1u);
}

// Waiting datagrams are read in batches: between two batches the event loop runs what was
// posted meanwhile (here a call posted by the first delivery). Nothing is lost. A batch of 0
// reads all that waits at once.
TEST_F(DirectUdp, AFloodIsReadInBoundedBatches) {
    struct Case {
        int batch;
        std::size_t beforeTheLoopRuns;
    };
    constexpr std::size_t kSent = 50;
    for (const Case c : {Case{8, 8}, Case{0, kSent}}) {
        SCOPED_TRACE(c.batch);
        Peer device;
        ASSERT_TRUE(device.bound);
        got.clear();
        open(device.port(), {127, 0, 0, 1});
        link.setReadBatch(c.batch);
        std::optional<std::size_t> seenByTheLoop;
        link.onReceive = [&](std::span<const uint8_t> d) {
            if (got.empty())
                QMetaObject::invokeMethod(
                    &link, [&] { seenByTheLoop = got.size(); }, Qt::QueuedConnection);
            got.emplace_back(d.begin(), d.end());
        };
        std::vector<std::vector<uint8_t>> sent;
        for (std::size_t k = 0; k < kSent; ++k) {
            sent.push_back(devFrame(dev::POWER, k % 2 ? "0001 0002" : "0003 0004"));
            sent.back().insert(sent.back().begin(), static_cast<uint8_t>(k));
            device.sendTo(link.localPort(), sent.back());
        }
        ASSERT_TRUE(waitUntil([&] { return got.size() == kSent; }));
        ASSERT_TRUE(seenByTheLoop);
        EXPECT_EQ(*seenByTheLoop, c.beforeTheLoopRuns);
        EXPECT_EQ(got, sent) << "all of them, in order";
        // The socket still notices datagrams after the batches emptied it.
        const auto later = devFrame(dev::POWER, "0005 0006");
        device.sendTo(link.localPort(), later);
        EXPECT_TRUE(delivered(later));
        link.close();
    }
}

}  // namespace
