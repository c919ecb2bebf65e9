// zyrgs-cli's capture commands as a program against the simulator on 127.0.0.1: record,
// monitor --record, decode of a capture, and replay to a UDP port.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "capture/capture_format.h"
#include "qt_test_support.h"
#include "sim/simulator.h"

using namespace zyr;

namespace {

// Each test runs the command-line program as a child process and judges it by exit code, output
// text and the files it leaves. The fixture starts a simulator for commands that need a live link,
// while the replay tests build their own capture and listen on a socket. JSON output is reduced to
// frames and times so that two runs can be compared. Exit code 0 stands for success, 2 for bad
// arguments and 5 for a file error.
struct CliRun {
    // Stays -1 when the program did not start, ran out of time or crashed, so it matches none of
    // the codes the tests expect.
    int code = -1;
    QString out, err;
    QStringList outLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Runs zyrgs-cli to its end while the event loop keeps running (so sockets of the test
// take in what it sends).
CliRun runCli(const QStringList& args, const std::function<void()>& meanwhile = {}) {
    QProcess p;
    p.start(QStringLiteral(ZYRGS_CLI), args);
    if (!p.waitForStarted(10000)) return {};
    // A child that reads standard input gets end of file instead of waiting for input that will
    // not come.
    p.closeWriteChannel();
    const bool ended = test::waitUntil(
        [&] {
            // Called on every poll, before the state is looked at, so a caller's socket is emptied
            // throughout the run.
            if (meanwhile) meanwhile();
            return p.state() == QProcess::NotRunning;
        },
        60000);
    if (!ended) {
        // The wait after the kill lets the process end before the QProcess object is destroyed.
        // Output so far is dropped, and the caller sees code -1.
        p.kill();
        p.waitForFinished();
        return {};
    }
    CliRun r;
    // After a crash exitCode() has no meaning, so it is read only for a normal exit.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

std::vector<uint8_t> readFile(const QString& path) {
    QFile f(path);
    // A missing file and an empty one look the same to the caller, which has to judge by the
    // content.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return {b.begin(), b.end()};
}

std::string text(const QString& s) { return s.toStdString(); }

class CaptureCli : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimConfig c;
        // Sets how much data the timed recordings below can collect; their lower bounds on bytes
        // and frames depend on it.
        c.rateHz = 100;
        device = std::make_unique<sim::Simulator>(c);
        // Port 0 lets the system pick a free one, so test runs side by side do not collide. link()
        // reads the actual port and is only useful after this.
        ASSERT_TRUE(device->startUdp(0)) << text(device->errorString());
    }
    QStringList link() const {
        return {QStringLiteral("--udp"), QStringLiteral("127.0.0.1:%1").arg(device->udpPort())};
    }
    // Only builds the name and creates nothing; the test for an unwritable output relies on that.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<sim::Simulator> device;
    QTemporaryDir dir;
};

// The frames of decode's output (code and raw bytes), and their "t" when present.
struct Decoded {
    // Times are kept apart from the frames so that a timed and an untimed decode of the same bytes
    // compare equal.
    std::vector<std::pair<int, QString>> frames;
    std::vector<double> times;
    // Also true when there were no frames at all, so it says something only together with a check
    // on their number.
    bool allTimed = true;
};

Decoded decoded(const CliRun& r) {
    Decoded d;
    for (const QString& line : r.outLines()) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        // Skips lines without a frame. A line that is not JSON parses to an empty object and is
        // skipped here too.
        if (!o.contains(QStringLiteral("code"))) continue;
        d.frames.emplace_back(o.value(QStringLiteral("code")).toInt(), o.value(QStringLiteral("raw")).toString());
        if (o.contains(QStringLiteral("t")))
            d.times.push_back(o.value(QStringLiteral("t")).toDouble());
        else
            d.allTimed = false;
    }
    return d;
}

}  // namespace

// record → decode: the capture decodes with each frame's time, and gives the same frames as
// its received bytes written out as a raw dump (which decode reads without times).
TEST_F(CaptureCli, RecordThenDecodeKeepsFramesAndTheirTimes) {
    const QString cap = path("flight.zyrcap");
    const CliRun rec = runCli(link() + QStringList{"record", "--out", cap, "--duration", "1"});
    ASSERT_EQ(rec.code, 0) << text(rec.err);
    const auto bytes = readFile(cap);
    capture::Capture c;
    capture::ReadError e;
    ASSERT_TRUE(capture::readCapture(bytes, c, e)) << e.message;
    ASSERT_TRUE(c.timed());
    std::vector<uint8_t> raw;
    int sent = 0;
    // Only received bytes go into the raw dump. The sent requests would otherwise show up in it as
    // extra frames.
    for (const auto& r : c.records) {
        if (r.direction == capture::Direction::Sent)
            ++sent;
        else
            raw.insert(raw.end(), r.bytes.begin(), r.bytes.end());
    }
    EXPECT_EQ(sent, 2) << "the version request, twice";
    ASSERT_GT(raw.size(), 500u);
    {
        // The inner scope closes the file, so its bytes are written out before the child process
        // opens it.
        QFile f(path("flight.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(raw.data()), static_cast<qint64>(raw.size()));
    }

    const Decoded timed = decoded(runCli({"decode", cap}));
    const Decoded plain = decoded(runCli({"decode", path("flight.bin")}));
    // Without a minimum, two empty frame lists would count as equal.
    ASSERT_GT(timed.frames.size(), 20u);
    EXPECT_EQ(timed.frames, plain.frames);
    EXPECT_TRUE(timed.allTimed);
    EXPECT_TRUE(plain.times.empty());
    for (std::size_t i = 1; i < timed.times.size(); ++i) EXPECT_GE(timed.times[i], timed.times[i - 1]);
    // The recording lasts one second; the rest is slack for starting and stopping.
    EXPECT_LE(timed.times.back(), 1.5);
}

TEST_F(CaptureCli, MonitorRecordsWhileItShows) {
    const QString cap = path("m.zyrcap");
    const CliRun r = runCli(link() + QStringList{"monitor", "--json", "--count", "30", "--record", cap});
    ASSERT_EQ(r.code, 0) << text(r.err);
    EXPECT_EQ(decoded(r).frames.size(), 30u);
    const auto bytes = readFile(cap);
    capture::Capture c;
    capture::ReadError e;
    ASSERT_TRUE(capture::readCapture(bytes, c, e)) << e.message;
    // A record is one chunk from the link and may hold several frames, so 30 frames do not fix the
    // number of records. Only a low bound can be asked for.
    EXPECT_GE(c.records.size(), 3u);
}

TEST_F(CaptureCli, ATornCaptureDecodesWhatIsWholeAndSaysSo) {
    const QString cap = path("t.zyrcap");
    ASSERT_EQ(runCli(link() + QStringList{"record", "--out", cap, "--duration", "0.5"}).code, 0);
    QFile f(cap);
    // Taking three bytes off the end leaves the last record incomplete and the earlier ones whole.
    ASSERT_TRUE(f.resize(f.size() - 3));
    const CliRun r = runCli({"decode", cap});
    // A torn end is only a warning on the error stream; the exit code stays 0 and the standard
    // output can still be parsed.
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cut short"))) << text(r.err);
    EXPECT_FALSE(decoded(r).frames.empty());
}

// replay → a socket standing in for a station: the received chunks arrive as datagrams,
// all of them, in order, and none before its time.
TEST(CaptureCliReplay, SendsTheReceivedChunksToTheUdpPortAtTheirTime) {
    QTemporaryDir dir;
    std::vector<uint8_t> file = capture::encodeHeader(capture::Header{});
    std::vector<std::vector<uint8_t>> chunks;
    for (uint8_t i = 0; i < 40; ++i) {
        // The counter makes every chunk different, so a lost, repeated or swapped one shows in the
        // comparison.
        chunks.push_back({0xAA, 0xAA, 0x05, 0x04, i, 0xD2, 0x00, 0x64, static_cast<uint8_t>(0x97 + i)});
        // Times are in microseconds, so the chunks lie 20 ms apart.
        capture::appendRecord(file, uint64_t{i} * 20000, capture::Direction::Received, chunks.back());
        // Sent records follow chunks 0, 10, 20 and 30 by one microsecond. They are not added to
        // the expected list, so the final comparison fails if replay sends them as well.
        if (i % 10 == 0)
            capture::appendRecord(file, uint64_t{i} * 20000 + 1, capture::Direction::Sent, std::vector<uint8_t>{1, 2});
    }
    const QString cap = dir.filePath(QStringLiteral("r.zyrcap"));
    {
        QFile f(cap);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
    }
    QUdpSocket station;
    // Bound before the program starts, because its port goes on the command line and datagrams to
    // an unbound port would be lost.
    ASSERT_TRUE(station.bind(QHostAddress::LocalHost, 0));
    std::vector<std::vector<uint8_t>> got;
    auto take = [&] {
        // Several datagrams can be waiting at one poll. Each becomes its own entry, which keeps
        // the chunk borders comparable.
        while (station.hasPendingDatagrams()) {
            const QByteArray d = station.receiveDatagram().data();
            got.emplace_back(d.begin(), d.end());
        }
    };
    QElapsedTimer clock;
    // Started before the process, so start-up time can only lengthen the measurement. That suits a
    // lower bound; an upper one would depend on the machine.
    clock.start();
    const CliRun r =
        runCli({"replay", cap, "--udp", QStringLiteral("127.0.0.1:%1").arg(station.localPort()), "--speed", "2"}, take);
    const qint64 took = clock.elapsed();
    ASSERT_EQ(r.code, 0) << text(r.err);
    // The last datagrams may still be in the socket when the program has ended. The result of the
    // wait is ignored because the comparison below shows what is missing.
    test::waitUntil([&] {
        take();
        return got.size() >= chunks.size();
    });
    EXPECT_EQ(got, chunks);
    // The last chunk is 780 ms into the capture: at 2× it cannot leave before 390 ms.
    EXPECT_GE(took, 390);
}

TEST_F(CaptureCli, AnOutputThatCannotBeWrittenIsAFileError) {
    // The simulator is running, so the missing folder is the only thing that can fail.
    const CliRun r = runCli(link() + QStringList{"record", "--out", path("no/such/folder.zyrcap"), "--duration", "5"});
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot record to"))) << text(r.err);
}

TEST(CaptureCliReplay, AFileThatIsNotACaptureIsRefused) {
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("raw.bin"));
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the data contains a zero byte, at which a plain string write
        // would stop.
        f.write("\xAA\xAA\x05\x04\x04\xD2\x00\x64\x97", 9);
    }
    const CliRun r = runCli({"replay", raw, "--udp", "127.0.0.1:9"});
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not a capture"))) << text(r.err);
}

// decode and replay refuse a folder, a pipe and a device unread (a pipe without a writer
// would wait forever, /dev/zero never ends).
TEST(CaptureCliReplay, WhatIsNotARegularFileIsRefusedUnread) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.zyrcap"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const std::pair<QString, const char*> cases[] = {
        {dir.path(), "is a folder"}, {fifo, "is a pipe"}, {QStringLiteral("/dev/zero"), "is a device"}};
    for (const auto& [file, says] : cases) {
        for (const QStringList& args :
             {QStringList{"decode", file}, QStringList{"replay", file, "--udp", "127.0.0.1:9"}}) {
            const CliRun r = runCli(args);
            EXPECT_EQ(r.code, 5) << text(args.join(' '));
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(says))) << text(r.err);
        }
    }
}

TEST(CaptureCliArguments, OneClearLineAndExitTwo) {
    // The named capture files do not exist here, yet code 2 is expected and not 5: arguments must
    // be checked before any file is opened. The value 3x shows that a number followed by other
    // text is refused as a whole.
    const std::pair<const char*, const char*> cases[] = {
        {"--udp 127.0.0.1:9 record", "needs --out"},
        {"--udp 127.0.0.1:9 record x.zyrcap --out y", "takes no argument"},
        {"replay x.zyrcap", "needs --udp"},
        {"replay x.zyrcap --serial /dev/ttyS0", "needs --udp"},
        {"replay x.zyrcap --udp 127.0.0.1:9 --speed 3x", "--speed"},
        {"replay x.zyrcap --udp 127.0.0.1:9 --speed 0", "--speed"},
        {"--udp 127.0.0.1:9 version --record x", "only for monitor"},
        {"--udp 127.0.0.1:9 monitor --speed 2", "only for replay"},
    };
    for (const auto& [args, says] : cases) {
        // Splits at every single space, so an argument in the table cannot contain one, and a
        // double space would pass an empty argument.
        const CliRun r = runCli(QString::fromUtf8(args).split(QLatin1Char(' ')));
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(says))) << args << ": " << text(r.err);
    }
    for (const char* help : {"record", "replay"}) {
        const CliRun r = runCli({QString::fromUtf8(help), "--help"});
        EXPECT_EQ(r.code, 0) << help;
        // Requested help goes to standard output with code 0, unlike the argument errors above,
        // which go to the error stream.
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: zyrgs-cli"))) << help;
    }
}
