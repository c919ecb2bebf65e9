// zyrgs-cli flash run as a program against the simulated loader on 127.0.0.1, and its
// --dry-run without a link.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "protocol/frame.h"
#include "sim/simulator.h"

using namespace zyr;

namespace {

// What one run left behind. code stays -1 when the program did not start, hung or crashed, which
// no test here expects.
struct CliRun {
    int code = -1;
    QString out, err;
};

CliRun runCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ZYRGS_CLI), args);
    CliRun r;
    if (!p.waitForStarted(10000)) return r;
    if (!p.waitForFinished(60000)) {
        // A hung program is killed and then waited for, so that QProcess is not destroyed while
        // its child still runs.
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// image writes a firmware file and keeps its body, so that a test can compare it with what the
// device holds afterwards. Each call replaces body, so it matches the latest image only.
class CliFlashTest : public ::testing::Test {
protected:
    QString image(const char* name, std::size_t bodyLen, bool header = true) {
        std::vector<uint8_t> b;
        body.clear();
        // These 10 bytes come on top of bodyLen. A version is two bytes, high one first, in
        // hundredths: 0, 100 is 1.00, and 1, 44 is 256 + 44 = 300, so 3.00.
        if (header) b = {'Z', 'Y', 'R', 4, 0, 100, 1, 44, 0, 0};  // hardware V1.00, software V3.00
        // In uint8_t, i * 13 alone repeats every 256 bytes. Adding i >> 9 shifts the pattern every
        // 512 bytes, so that a block written to the wrong place is more likely to show.
        for (std::size_t i = 0; i < bodyLen; ++i) body.push_back(static_cast<uint8_t>(i * 13 + (i >> 9)));
        b.insert(b.end(), body.begin(), body.end());
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size()));
        // f closes as it goes out of scope, which flushes the file before the program reads it.
        return path;
    }
    // The simulators start on port 0, where the system picks a free port, so the address has to be
    // asked from the device.
    QStringList udp(const sim::Simulator& d) {
        return {QStringLiteral("--udp"), QStringLiteral("127.0.0.1:%1").arg(d.udpPort())};
    }
    QTemporaryDir dir;
    std::vector<uint8_t> body;
};

TEST_F(CliFlashTest, DryRunPrintsHeaderLengthCrcAndFrames) {
    const CliRun r = runCli({QStringLiteral("flash"), image("fc.zyr", 53876), QStringLiteral("--dry-run")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("hardware type: 4 (适用硬件名称：ZYRVell飞控)")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("software version: V3.00")));
    // The length counts the body without the header, and the 1253 frames below equal ceil(53876 /
    // 43).
    EXPECT_TRUE(r.out.contains(QStringLiteral("length: 53876 bytes")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("frames: 1253")));
    const CliRun wide = runCli({QStringLiteral("flash"), image("fc2.zyr", 0), QStringLiteral("--dry-run"),
                                QStringLiteral("--frame-len"), QStringLiteral("256")});
    EXPECT_EQ(wide.code, 5) << "an empty image";
    const CliRun bad = runCli({QStringLiteral("flash"), image("fc3.zyr", 10), QStringLiteral("--dry-run"),
                               QStringLiteral("--frame-len"), QStringLiteral("261")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--frame-len")));
}

TEST_F(CliFlashTest, UpgradeOverUdpLeavesTheImageOnTheDevice) {
    sim::SimConfig cfg;
    cfg.rateHz = 0;
    sim::Simulator device(cfg);
    ASSERT_TRUE(device.startUdp(0));
    const QString file = image("fc.zyr", 5000);
    const CliRun r = runCli(
        udp(device) + QStringList{QStringLiteral("flash"), file, QStringLiteral("--frame-len"), QStringLiteral("256")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("芯片擦除成功，开始传输固件。。。")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("【固件升级成功！！！】")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("新固件版本已确认：V3.00")));
    const sim::UpgradeState up = device.withDevice([](sim::SimDevice& d) { return d.upgrade; });
    // The device holds the body alone: the 10 header bytes must not end up in its image.
    EXPECT_EQ(up.image, body);
    EXPECT_TRUE(up.finishOk);
    EXPECT_EQ(up.blocksWritten, 21) << "ceil(5000 / 249)";
}

// Ctrl-C after the finish frames, while the check of the new firmware's version still waits
// (the loader here never starts the image): the image is in the device, so the exit is 0.
TEST_F(CliFlashTest, InterruptedDuringTheVersionCheckStillExitsZero) {
    sim::SimConfig cfg;
    cfg.rateHz = 0;
    cfg.staysInLoader = true;
    sim::Simulator device(cfg);
    ASSERT_TRUE(device.startUdp(0));
    QProcess p;
    p.start(QStringLiteral(ZYRGS_CLI), udp(device) + QStringList{QStringLiteral("flash"), image("fc.zyr", 2000),
                                                                 QStringLiteral("--frame-len"), QStringLiteral("256")});
    // waitForReadyRead watches the current read channel, which is standard output by default,
    // while the progress lines come on standard error.
    p.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(p.waitForStarted(10000));
    QString err;
    while (!err.contains(QStringLiteral("【固件升级成功！！！】")) && p.waitForReadyRead(20000))
        err += QString::fromUtf8(p.readAllStandardError());
    ASSERT_TRUE(err.contains(QStringLiteral("【固件升级成功！！！】"))) << err.toStdString();
    // Had the program already ended by itself, the signal would reach nothing and exit code 0
    // would prove nothing.
    ASSERT_EQ(p.state(), QProcess::Running) << "still checking the version";
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(20000));
    err += QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(device.withDevice([](sim::SimDevice& d) { return d.upgrade.finishOk; }));
}

TEST_F(CliFlashTest, FailureExitsWithOne) {
    sim::SimConfig cfg;
    cfg.rateHz = 0;
    cfg.eraseFails = true;
    sim::Simulator device(cfg);
    ASSERT_TRUE(device.startUdp(0));
    const CliRun r = runCli(udp(device) + QStringList{QStringLiteral("flash"), image("fc.zyr", 300)});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("擦除失败，请重试！")));
    // A failed erase must stop the upgrade before any firmware data is sent.
    EXPECT_EQ(device.withDevice([](sim::SimDevice& d) { return d.framesReceived[host::IAP_DATA]; }), 0);
}

}  // namespace
