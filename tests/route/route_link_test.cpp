// The station's side of the route-planning link over real local sockets: GPS frames from the
// simulator over UDP reach the route program unchanged, one message per connection; nothing
// is said while the program is not running; the report server, its take-over of a leftover
// socket and its failure; the bounded queue.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocalSocket>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTextStream>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "local_udp_socket.h"
#include "loopback_udp.h"
#include "page_rig.h"
#include "planner_server.h"
#include "protocol/frame.h"
#include "qt_test_support.h"
#include "route/route_launcher.h"
#include "route/route_pipe.h"
#include "sim/simulator.h"
#include "ui/language.h"

using namespace zyr;
using namespace zyr::test;
using zyr::route::RoutePipe;
using zyr::route::RoutePipeOptions;

namespace {

// Passes datagrams between the station and the simulator and keeps what the device sent,
// so the test knows the bytes on the wire.
class RecordingRelay : public QObject {
public:
    explicit RecordingRelay(quint16 devicePort) : devicePort_(devicePort) {
        // Port 0 lets the system choose a free port, which port() reports afterwards.
        socket_.bind(QHostAddress::LocalHost, 0);
        connect(&socket_, &QUdpSocket::readyRead, this, [this] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket_.receiveDatagram();
                if (d.senderPort() == devicePort_) {
                    // Recorded before the forwarding check, so the stream also holds datagrams
                    // that came while no station was known. Datagram borders are lost here, which
                    // is why gpsFramesIn has to search for frames.
                    fromDevice.append(d.data());
                    if (stationPort_) socket_.writeDatagram(d.data(), QHostAddress::LocalHost, stationPort_);
                } else {
                    // Whoever is not the device counts as the station, and its port is learned
                    // from its own datagram. The station must therefore speak first, or nothing is
                    // passed on to it.
                    stationPort_ = static_cast<quint16>(d.senderPort());
                    socket_.writeDatagram(d.data(), QHostAddress::LocalHost, devicePort_);
                }
            }
        });
    }
    quint16 port() const { return socket_.localPort(); }
    QByteArray fromDevice;

private:
    LocalUdpSocket socket_;
    quint16 devicePort_;
    quint16 stationPort_ = 0;
};

// The GPS frames in a device byte stream, found by their header, length and checksum.
std::vector<QByteArray> gpsFramesIn(const QByteArray& stream) {
    std::vector<QByteArray> out;
    const auto* b = reinterpret_cast<const uint8_t*>(stream.constData());
    const qsizetype n = stream.size();
    // At least five bytes must remain, the size of a frame with an empty payload, so the header,
    // type and length can be read without a further check.
    for (qsizetype i = 0; i + 4 < n; ++i) {
        if (b[i] != 0xAA || b[i + 1] != 0xAA || b[i + 2] != dev::GPSDATA) continue;
        const qsizetype total = b[i + 3] + 5;
        // The length test comes first, because a frame cut off at the end of the stream would make
        // the checksum read past the buffer. A candidate that fails moves the search on by a
        // single byte.
        if (i + total > n || checksum(b + i, static_cast<std::size_t>(total - 1)) != b[i + total - 1]) continue;
        out.push_back(stream.mid(i, total));
        // Lands on the frame's last byte and the loop steps past it, so header-like bytes inside a
        // payload are not taken for a new frame.
        i += total - 1;
    }
    return out;
}

// Takes the raw wire integers: degrees times 1e7, longitude before latitude, and rta in
// hundredths. The payload is 1 + 1 + 4 + 4 + 2 = 12 bytes.
std::vector<uint8_t> gpsFrame(uint8_t sta, uint8_t svn, int32_t lng, int32_t lat, int16_t rta) {
    std::vector<uint8_t> p;
    putU8(p, sta);
    putU8(p, svn);
    putI32(p, lng);
    putI32(p, lat);
    putI16(p, rta);
    return buildFrame(kHeadFromDevice, dev::GPSDATA, p);
}

// Gives each test its own directory for both socket names, so tests cannot meet each other's
// sockets or those of a running station. The rig decodes the frames, and logs collects what the
// pipes report.
class RouteLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        options.serverName = dir.filePath(QStringLiteral("station.sock"));
        options.plannerName = dir.filePath(QStringLiteral("planner.sock"));
        options.sendTimeoutMs = 2000;
    }
    std::unique_ptr<RoutePipe> makePipe() {
        // The options are handed over here, so a test that changes one, such as maxPending, has to
        // do so before this call.
        auto pipe =
            std::make_unique<RoutePipe>([this](const QString& line) { logs.push_back(line.toStdString()); }, options);
        // With the pipe as receiver, the connection ends when the pipe is destroyed, while the rig
        // lives on in the fixture.
        QObject::connect(&rig.events, &StationEvents::gpsFrameReceived, pipe.get(), &RoutePipe::PipeClient_Dmz_TX);
        return pipe;
    }
    long logged(const std::string& line) const { return std::count(logs.begin(), logs.end(), line); }

    QTemporaryDir dir;
    RoutePipeOptions options;
    PageRig rig;
    std::vector<std::string> logs;
};

TEST_F(RouteLinkTest, GpsFramesFromTheSimulatorReachTheProgramByteIdentical) {
    sim::SimConfig cfg;
    cfg.rateHz = 200;
    sim::Simulator device(cfg);
    ASSERT_TRUE(device.startUdp(0));
    RecordingRelay relay(device.udpPort());
    LinkManager links{rig.station, std::make_unique<FakeHidBackend>()};
    PlannerServer planner(options.plannerName);
    ASSERT_TRUE(planner.listening);
    auto pipe = makePipe();

    ASSERT_TRUE(openLoopbackUdp(links, relay.port()));
    const std::vector<uint8_t> hello = buildFrame(kHeadToDevice, host::ACK, std::vector<uint8_t>{cmd::REQ_VERSION});
    // This first datagram tells the relay the station's port; without it the device's frames would
    // stop at the relay.
    ASSERT_TRUE(links.sendFunction()(hello));

    ASSERT_TRUE(waitUntil([&] { return planner.messages.size() >= 20; }, 20000)) << planner.messages.size();
    const std::vector<QByteArray> onWire = gpsFramesIn(relay.fromDevice);
    // The wire may be ahead, as frames can still be on their way to the planner, but it can never
    // be behind.
    ASSERT_GE(onWire.size(), planner.messages.size());
    // Compared by position from the very first frame, so a lost, doubled or reordered message
    // shows up as a mismatch and not just as a wrong count.
    for (std::size_t i = 0; i < planner.messages.size(); ++i)
        ASSERT_EQ(planner.messages[i].toHex(' ').toStdString(), onWire[i].toHex(' ').toStdString()) << "message " << i;
    EXPECT_EQ(pipe->dropped(), 0u);
    EXPECT_TRUE(logs.empty());
}

TEST_F(RouteLinkTest, ProgramNotRunningNothingIsLoggedAndDecodingGoesOn) {
    auto pipe = makePipe();
    for (int i = 0; i < 20; ++i) rig.station.DATA_ANL(gpsFrame(3, 9, 1163971230 + i, 399087000 - i, -1234));
    // The frames are only queued by DATA_ANL; each is counted as skipped once the loop runs and
    // finds nobody listening.
    ASSERT_TRUE(waitUntil([&] { return pipe->skipped() == 20; })) << pipe->skipped();
    EXPECT_EQ(pipe->pending(), 0);
    EXPECT_EQ(pipe->delivered(), 0u);
    EXPECT_TRUE(logs.empty());
    EXPECT_TRUE(rig.logs().empty());
    const auto& gps = rig.station.snap.Gps_Data;
    EXPECT_EQ(gps.Sta, 3);
    EXPECT_EQ(gps.Svn, 9);
    // The last frame has i = 19, so the raw longitude is 1163971249 and the latitude 399086981.
    EXPECT_DOUBLE_EQ(gps.Lng, 116.3971249);
    EXPECT_DOUBLE_EQ(gps.Lat, 39.9086981);
    EXPECT_FLOAT_EQ(gps.RtA, -12.34f);

    // A socket left behind by a program that has ended counts as not running too.
    QFile stale(options.plannerName);
    // A plain file at the socket's path stands for the leftover: the name exists, but nothing
    // accepts a connection.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    rig.station.DATA_ANL(gpsFrame(3, 9, 1, 2, 3));
    ASSERT_TRUE(waitUntil([&] { return pipe->pending() == 0; }));
    EXPECT_TRUE(logs.empty());
}

// The receive road only queues: a burst far larger than the queue returns at once, the
// oldest frames give way, and the newest are delivered in order once the loop runs.
TEST_F(RouteLinkTest, TheQueueIsBoundedAndKeepsTheNewestFrames) {
    options.maxPending = 8;
    PlannerServer planner(options.plannerName);
    auto pipe = makePipe();
    std::vector<QByteArray> sent;
    for (int i = 0; i < 100; ++i) {
        const std::vector<uint8_t> f = gpsFrame(1, static_cast<uint8_t>(i), i, -i, static_cast<int16_t>(i));
        sent.emplace_back(reinterpret_cast<const char*>(f.data()), static_cast<qsizetype>(f.size()));
        rig.station.DATA_ANL(f);
    }
    // The event loop has not run since the first frame, so nothing has been sent yet: 8 frames
    // wait and 100 - 8 = 92 gave way.
    EXPECT_EQ(pipe->pending(), 8);
    EXPECT_EQ(pipe->dropped(), 92u);
    ASSERT_TRUE(waitUntil([&] { return planner.messages.size() == 8; }));
    // Frames 92 to 99, oldest first.
    EXPECT_TRUE(std::equal(planner.messages.begin(), planner.messages.end(), sent.end() - 8));
    EXPECT_EQ(pipe->delivered(), 8u);
}

TEST_F(RouteLinkTest, ReportsFromTheProgramAreLoggedPerChunk) {
    auto pipe = makePipe();
    // Reports need this call. The forwarding tests above leave it out, since sending GPS frames
    // does not depend on the report server.
    ASSERT_TRUE(pipe->Pipe_Init());
    std::vector<QByteArray> chunks;
    QObject::connect(pipe.get(), &RoutePipe::reportReceived, [&](const QByteArray& c) { chunks.push_back(c); });

    QLocalSocket program;
    program.connectToServer(options.serverName);
    ASSERT_TRUE(program.waitForConnected(2000));
    const QByteArray report(600, 'r');
    program.write(report);
    ASSERT_TRUE(program.waitForBytesWritten(2000));
    // Waits for the total of bytes and not for a number of chunks, because the socket decides how
    // the bytes are split.
    ASSERT_TRUE(waitUntil([&] {
        qsizetype total = 0;
        for (const QByteArray& c : chunks) total += c.size();
        return total == report.size();
    }));
    // 600 bytes in pieces of at most 256 need at least three, for example 256 + 256 + 88.
    EXPECT_GE(chunks.size(), 3u);
    for (const QByteArray& c : chunks) EXPECT_LE(c.size(), 256);
    EXPECT_EQ(logged("getddata  dmz"), static_cast<long>(chunks.size()));

    // When it leaves, the next program is served.
    program.disconnectFromServer();
    QLocalSocket next;
    next.connectToServer(options.serverName);
    ASSERT_TRUE(next.waitForConnected(2000));
    next.write("x");
    ASSERT_TRUE(next.waitForBytesWritten(2000));
    // At least three chunks came from the first program, so the fourth or a later one must be the
    // new program's single byte.
    EXPECT_TRUE(waitUntil([&] { return chunks.size() >= 4 && chunks.back() == "x"; }));
}

TEST_F(RouteLinkTest, ALeftoverSocketIsTakenOverAndALiveOneDisablesReportsOnly) {
    {
        // The inner block closes the file before the pipe tries to listen on its name.
        QFile leftover(options.serverName);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    auto first = makePipe();
    EXPECT_TRUE(first->Pipe_Init());
    EXPECT_TRUE(logs.empty());

    // A second station finds the name held by a live server: it says so, and its GPS
    // forwarding still works.
    PlannerServer planner(options.plannerName);
    auto second =
        std::make_unique<RoutePipe>([this](const QString& line) { logs.push_back(line.toStdString()); }, options);
    // The first pipe must still be alive here, otherwise this would be one more leftover to take
    // over.
    EXPECT_FALSE(second->Pipe_Init());
    EXPECT_FALSE(second->listening());
    ASSERT_FALSE(logs.empty());
    // rfind with position 0 tests the start of the line only; what follows may differ between
    // systems.
    EXPECT_EQ(logs.front().rfind("Server 建立失败! ", 0), 0u) << logs.front();
    const std::vector<uint8_t> f = gpsFrame(2, 7, 10, 20, 30);
    // Called directly, because this pipe was not made by makePipe and so is not connected to the
    // rig's events.
    second->PipeClient_Dmz_TX(QByteArrayView(f.data(), static_cast<qsizetype>(f.size())));
    ASSERT_TRUE(waitUntil([&] { return planner.messages.size() == 1; }));
    EXPECT_EQ(planner.messages[0],
              QByteArray(reinterpret_cast<const char*>(f.data()), static_cast<qsizetype>(f.size())));
    // The failed attempt must not have removed the name that the first server is using.
    EXPECT_TRUE(first->listening());
}

// Each press starts a new copy; a missing program is named in the log with where it was
// looked for.
TEST_F(RouteLinkTest, EveryStartIsANewCopyAndAMissingProgramIsReported) {
    const QString marks = dir.filePath(QStringLiteral("started"));
    const QString program = dir.filePath(QStringLiteral("fake-route"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        QTextStream(&script) << "#!/bin/sh\necho $$ \"$*\" >> '" << marks << "'\n";
    }
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto log = [this](const QString& line) { logs.push_back(line.toStdString()); };
    const qint64 first = route::startRoutePlanner(log, program);
    const qint64 second = route::startRoutePlanner(log, program);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    auto started = [&] {
        QFile f(marks);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    };
    EXPECT_TRUE(waitUntil([&] { return started() == 2; })) << started();
    EXPECT_TRUE(logs.empty());
    // The planner speaks the station's language.
    ASSERT_TRUE(zyr::installTranslation(zyr::UiLanguage::English));
    EXPECT_GT(route::startRoutePlanner(log, program), 0);
    zyr::installTranslation(zyr::UiLanguage::Chinese);
    EXPECT_TRUE(waitUntil([&] { return started() == 3; })) << started();
    {
        QFile f(marks);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" --lang zh"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" --lang en"))) << lines[2].toStdString();
    }

    EXPECT_EQ(route::startRoutePlanner(log, QString()), 0);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].rfind("未找到航线规划程序 zyrgs-route（已查找：", 0), 0u) << logs[0];
    EXPECT_EQ(route::startRoutePlanner(log, dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(logs.back().rfind("航线规划程序无法启动：", 0), 0u) << logs.back();
}

}  // namespace

// Without a runtime folder the report server lives in a private folder of our own in the
// temporary folder, never under a bare name there that another user could take first.
TEST_F(RouteLinkTest, TheReportServerLivesInAPrivateFolder) {
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedTmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const RoutePipeOptions standard = route::defaultRoutePipeOptions();
    const QString folder = dir.filePath(QStringLiteral("zyrgs-%1").arg(::getuid()));
    EXPECT_EQ(standard.serverName, QDir(folder).filePath(QStringLiteral("Zyr_p_swj_dmz")));
    EXPECT_EQ(standard.plannerName, QDir(folder).filePath(QStringLiteral("Zyr_p_dmz")));
    {
        RoutePipe pipe([this](const QString& line) { logs.push_back(line.toStdString()); }, standard);
        ASSERT_TRUE(pipe.Pipe_Init());
        EXPECT_TRUE(QFileInfo(standard.serverName).exists());
        EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  QFile::Permissions());
    }
    // A folder left open to others is refused: the report side stays off and says why.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
    RoutePipe refused([this](const QString& line) { logs.push_back(line.toStdString()); },
                      route::defaultRoutePipeOptions());
    EXPECT_FALSE(refused.Pipe_Init());
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].rfind("Server 建立失败! ", 0), 0u);
    EXPECT_NE(logs[1].find("权限为 777"), std::string::npos) << logs[1];
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedRuntime.isNull()) qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", savedTmp);
    if (savedTmp.isNull()) qunsetenv("TMPDIR");
}

// Connections beyond the bound are closed at once and said once; the ones kept are served
// in turn.
TEST_F(RouteLinkTest, ConnectionsBeyondTheBoundAreClosedAndSaidOnce) {
    options.maxPeers = 3;
    auto pipe = makePipe();
    ASSERT_TRUE(pipe->Pipe_Init());
    std::vector<QByteArray> chunks;
    QObject::connect(pipe.get(), &RoutePipe::reportReceived, [&](const QByteArray& c) { chunks.push_back(c); });
    std::vector<std::unique_ptr<QLocalSocket>> programs;
    for (int i = 0; i < 5; ++i) {
        programs.push_back(std::make_unique<QLocalSocket>());
        programs.back()->connectToServer(options.serverName);
        ASSERT_TRUE(programs.back()->waitForConnected(2000));
        programs.back()->write(QByteArray(1, char('a' + i)));
        programs.back()->flush();
    }
    const auto unconnected = [&] {
        return std::count_if(programs.begin(), programs.end(),
                             [](const auto& p) { return p->state() == QLocalSocket::UnconnectedState; });
    };
    ASSERT_TRUE(waitUntil([&] { return unconnected() == 2; }));
    const std::string said = "航线规划连接过多（最多 3 个），多余的连接已关闭";
    EXPECT_EQ(logged(said), 1);
    EXPECT_EQ(programs[3]->state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(programs[4]->state(), QLocalSocket::UnconnectedState);
    ASSERT_TRUE(waitUntil([&] { return chunks.size() == 1; }));
    EXPECT_EQ(chunks[0], "a");

    // The first leaves: the second is served with what it wrote while waiting.
    programs[0]->disconnectFromServer();
    ASSERT_TRUE(waitUntil([&] { return chunks.size() == 2; }));
    EXPECT_EQ(chunks[1], "b");
    // A new connection fits again; one more beyond the bound is closed without a new line.
    for (int i = 0; i < 2; ++i) {
        programs.push_back(std::make_unique<QLocalSocket>());
        programs.back()->connectToServer(options.serverName);
        ASSERT_TRUE(programs.back()->waitForConnected(2000));
    }
    ASSERT_TRUE(waitUntil([&] { return unconnected() == 4; }));
    EXPECT_EQ(programs[5]->state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(logged(said), 1);
}
