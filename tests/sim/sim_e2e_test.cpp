// The core against the in-process simulator over UDP on 127.0.0.1: PID table read and
// write, with replies dropped, and with a silent device. Plus the zyrgs-sim program's own
// command line.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "protocol/command_sender.h"
#include "protocol/station.h"
#include "qt_test_support.h"
#include "recording_hooks.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;

namespace {

// The smallest UDP link: a connected socket whose datagrams go to the station on this
// thread's event loop, and whose send may be called from any thread (the PID writer's).
class LoopbackUdp {
public:
    // Connecting the datagram socket fixes the peer, so send() needs no address and recv() takes
    // datagrams from the simulator's port only. The socket is non-blocking, because the reading
    // loop below runs until nothing is left and would otherwise hang the event loop.
    LoopbackUdp(Station& st, quint16 port) : st_(st) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(port);
        peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            uint8_t buf[65536];
            ssize_t n;
            while ((n = ::recv(fd_, buf, sizeof buf, 0)) > 0) st_.DATA_ANL(buf, static_cast<std::size_t>(n));
        });
    }
    ~LoopbackUdp() {
        // The notifier goes first, so that it never watches a closed descriptor.
        notifier_.reset();
        ::close(fd_);
    }
    bool send(std::span<const uint8_t> b) {
        const bool ok = ::send(fd_, b.data(), b.size(), 0) == static_cast<ssize_t>(b.size());
        if (ok) st_.TX_Count += b.size();
        return ok;
    }

private:
    Station& st_;
    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

class SimOverUdp : public ::testing::Test {
protected:
    void start(const sim::SimConfig& cfg) {
        sim = std::make_unique<sim::Simulator>(cfg);
        ASSERT_TRUE(sim->startUdp(0)) << sim->errorString().toStdString();
        link = std::make_unique<LoopbackUdp>(st, sim->udpPort());
        sender = std::make_unique<CommandSender>(st, [this](std::span<const uint8_t> b) { return link->send(b); });
        st.Link_OK = true;
        st.Link_Model = T_Link_Model::UDP;
    }
    void TearDown() override {
        if (sender) waitUntil([&] { return !sender->writerRunning(); }, 40000);
        sender.reset();
        link.reset();
        sim.reset();
    }
    // Asks for the PID table until all six frames arrived in order (as an operator would
    // press the read button again), at most `tries` times.
    bool readPid(int tries) {
        for (int i = 0; i < tries; ++i) {
            st.snap.PID_READ_STATES = 0;
            sender->DATA_SEND_COMMAND_02(cmd::REQ_PID);
            if (waitUntil([&] { return st.snap.PID_READ_STATES == 6; }, 1000)) return true;
        }
        return false;
    }
    sim::PidValues simPid() {
        return sim->withDevice([](sim::SimDevice& d) { return d.pid; });
    }
    void writeTable(const PidTable& t) {
        sender->DATA_SEND_SET(t);
        ASSERT_TRUE(waitUntil([&] { return !sender->writerRunning(); }, 40000));
    }
    static PidTable table(int seed) {
        PidTable t{};
        for (int g = 0; g < 18; ++g) t[g] = {uint16_t(seed + g), uint16_t(seed * 2 + g), uint16_t(65535 - seed - g)};
        return t;
    }

    RecordingHooks hooks;
    Station st{hooks};
    std::unique_ptr<sim::Simulator> sim;
    std::unique_ptr<LoopbackUdp> link;
    std::unique_ptr<CommandSender> sender;
};

TEST_F(SimOverUdp, PidTableReadThenWrittenAndReadAgain) {
    start({});
    ASSERT_TRUE(readPid(1));
    const auto before = simPid();
    for (int g = 0; g < 18; ++g)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(hooks.pid[g][k], static_cast<int16_t>(before[g][k]));

    const PidTable t = table(500);
    writeTable(t);
    const auto logs = hooks.logSnapshot();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "PID数据帧6发送成功！"), logs.end());
    EXPECT_EQ(simPid(), t);
    // writeTable() put t into hooks.pid itself, so without clearing it the comparison below would
    // pass even if nothing was read.
    hooks.pid = {};
    ASSERT_TRUE(readPid(1));
    for (int g = 0; g < 18; ++g)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(static_cast<uint16_t>(hooks.pid[g][k]), t[g][k]);
}

TEST_F(SimOverUdp, TwentyPercentOfRepliesDropped) {
    sim::SimConfig cfg;
    // Only the device's answers are dropped, not what is sent to it. The writer therefore misses
    // acknowledgements and must resend, while the table in the device still ends up complete.
    cfg.dropReplies = 0.2;
    cfg.seed = 3;
    cfg.rateHz = 100;  // telemetry keeps flowing alongside
    start(cfg);
    const PidTable t = table(1234);
    writeTable(t);
    EXPECT_EQ(simPid(), t);  // every value arrived intact
    const auto logs = hooks.logSnapshot();
    const auto retries = std::count_if(logs.begin(), logs.end(),
                                       [](const std::string& l) { return l.rfind("等待校验数据超时，重试", 0) == 0; });
    EXPECT_GE(retries, 1);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "发送失败!"), 0);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "PID数据帧6发送成功！"), logs.end());
    // A read counts only if all six frames get through: 0.8 to the sixth power, or about 26 tries
    // in 100, if drops are independent. Twenty tries make a failure very unlikely.
    ASSERT_TRUE(readPid(20));
    for (int g = 0; g < 18; ++g) EXPECT_EQ(static_cast<uint16_t>(hooks.pid[g][0]), t[g][0]);
    EXPECT_GT(st.snap.PLANE_VOTAGE, 10.0f);
}

TEST_F(SimOverUdp, SilentDeviceStopsTheWriterCleanly) {
    sim::SimConfig cfg;
    cfg.silent = true;
    start(cfg);
    writeTable(table(7));
    const auto logs = hooks.logSnapshot();
    EXPECT_EQ(logs.back(), "发送失败!");
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("发送成功") != std::string::npos; }),
              0);
    const auto received = sim->withDevice([](sim::SimDevice& d) { return d.framesReceived; });
    // Frame 1 (code 0x10) is sent five times without an answer, then the writer gives up, so frame
    // 2 (0x11) never goes out. The silent device counts frames but doesn't take over their values.
    EXPECT_EQ(received.at(0x10), 5);
    EXPECT_EQ(received.count(0x11), 0u);
    EXPECT_NE(simPid(), table(7));
}

TEST(SimProgram, CommandLine) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* stderrHas;
    };
    // Exit code 2 stands for a command line that is refused, 1 for a device that can't be opened.
    // The --pty in the option cases meets the rule of exactly one link, so the bad value is the
    // sole reason for refusal.
    const Case cases[] = {
        {{}, 2, "choose exactly one"},
        {{"--udp", "1", "--pty"}, 2, "choose exactly one"},
        {{"--pty", "--rate", "fast"}, 2, "--rate"},
        {{"--pty", "--drop-replies", "1.5"}, 2, "--drop-replies"},
        {{"--pty", "--room", "5"}, 2, "--room"},
        {{"--udp", "70000"}, 2, "--udp"},
        {{"--serial", "/nonexistent/tty"}, 1, "cannot open"},
        {{"--frobnicate"}, 2, "frobnicate"},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.start(QStringLiteral(ZYRGS_SIM_BINARY), c.args);
        ASSERT_TRUE(p.waitForFinished(10000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(p.readAllStandardError().contains(c.stderrHas)) << c.args.join(' ').toStdString();
    }
    // --pty prints the device path, which opens as a terminal.
    QProcess p;
    p.start(QStringLiteral(ZYRGS_SIM_BINARY), {QStringLiteral("--pty")});
    ASSERT_TRUE(p.waitForReadyRead(10000));
    const QString path = QString::fromLocal8Bit(p.readLine()).trimmed();
    EXPECT_TRUE(path.startsWith(QStringLiteral("/dev/pts/"))) << path.toStdString();
    // With a valid command line the program keeps running, so the test has to end it.
    p.kill();
    p.waitForFinished();
}

}  // namespace
