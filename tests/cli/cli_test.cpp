// zyrgs-cli run as a separate program against the simulator on 127.0.0.1: its commands,
// its output, its exit codes and its one-line complaints.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "protocol/frame.h"
#include "recording_hooks.h"
#include "sim/simulator.h"

using namespace zyr;

namespace {

// One finished run. code stays -1 if the program did not start, hung or crashed. errLines and
// outLines leave out empty lines, so the newline at the end does not count as a line of its own.
struct CliRun {
    int code = -1;
    QByteArray outBytes;  // standard output exactly as written
    QString out;
    QString err;
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QStringList outLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Starts the program, hands it all of input at once and waits for its end. inChild runs in the
// child after the fork and before the program is loaded, so what it changes, such as the user id,
// does not touch the test process.
CliRun runCli(const QStringList& args, const QByteArray& input = {}, std::function<void()> inChild = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    if (inChild) p.setChildProcessModifier(inChild);
    p.start(QStringLiteral(ZYRGS_CLI), args);
    if (!p.waitForStarted(10000)) return {};
    p.write(input);
    // Closes standard input after the last byte, so a program that asks for more gets end of file
    // instead of waiting until the 60 s are over.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    CliRun r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.outBytes = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// startUdp(0) lets the system choose the port, so the address comes from the running device.
QStringList link(const sim::Simulator& device) {
    return {QStringLiteral("--udp"), QStringLiteral("127.0.0.1:%1").arg(device.udpPort())};
}

std::string text(const QString& s) { return s.toStdString(); }

// Gives each test its own running simulator and folder, so the calibrations and PID table that one
// test leaves on the device do not reach the next. If the ASSERT in SetUp fails, the test body
// does not run.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.startUdp(0)) << text(device.errorString()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    std::vector<uint8_t> calibrations() {
        return device.withDevice([](sim::SimDevice& d) { return d.calibrations; });
    }

    sim::Simulator device;
    QTemporaryDir dir;
};

// Turns the JSON of pid read back into the simulator's own form, with group 1 at index 0. A group
// missing from the file stays all zero.
sim::PidValues tableFromFile(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    sim::PidValues t{};
    for (const QJsonValue v : QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("groups")).toArray()) {
        const QJsonObject o = v.toObject();
        const int g = o.value(QStringLiteral("group")).toInt();
        EXPECT_TRUE(g >= 1 && g <= 18);
        // EXPECT goes on after a failure, so this check is needed to keep t[g - 1] inside the 18
        // entries.
        if (g < 1 || g > 18) continue;
        t[g - 1] = {static_cast<uint16_t>(o.value(QStringLiteral("p")).toInt()),
                    static_cast<uint16_t>(o.value(QStringLiteral("i")).toInt()),
                    static_cast<uint16_t>(o.value(QStringLiteral("d")).toInt())};
    }
    return t;
}

// Reads the table to a file and compares it with the device, writes a changed table, then reads
// again from standard output. The device's own state is checked after the write as well, so a
// mistake made the same way in reading and writing cannot cancel itself out.
TEST_F(CliTest, PidReadThenWriteRoundTripsTheTable) {
    const QString read1 = path("read1.json");
    CliRun r = runCli(link(device) + QStringList{"pid", "read", "--out", read1});
    ASSERT_EQ(r.code, 0) << text(r.err);
    const sim::PidValues onDevice = device.withDevice([](sim::SimDevice& d) { return d.pid; });
    EXPECT_EQ(tableFromFile(read1), onDevice);

    // Change every value, including one above 32767, and write the file back.
    sim::PidValues changed = onDevice;
    // The cast wraps at 65536: a value of 30000 would give 90007 and be stored as 24471, so each
    // result is still a valid 16-bit number. The d of group 18 is then set by hand to lie above
    // the signed range.
    for (auto& g : changed)
        for (auto& v : g) v = static_cast<uint16_t>(v * 3 + 7);
    changed[17][2] = 40000;
    // The groups go out from 18 down to 1: at g = 0 the entry says group 18 and takes changed[17].
    // The program therefore has to go by the group number and not by the position in the list.
    QString json = QStringLiteral("{\"groups\":[");
    for (int g = 0; g < 18; ++g)
        json += QStringLiteral("%1{\"group\":%2,\"p\":%3,\"i\":%4,\"d\":%5}")
                    .arg(g ? "," : "")
                    .arg(18 - g)  // any order
                    .arg(changed[17 - g][0])
                    .arg(changed[17 - g][1])
                    .arg(changed[17 - g][2]);
    json += QStringLiteral("]}");
    QFile f(path("new.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json.toUtf8());
    f.close();

    r = runCli(link(device) + QStringList{"pid", "write", path("new.json")});
    ASSERT_EQ(r.code, 0) << text(r.err);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(r.err.contains(QStringLiteral("发送PID数据帧%1....").arg(n)));
        EXPECT_TRUE(r.err.contains(QStringLiteral("PID数据帧%1发送成功！").arg(n)));
    }
    EXPECT_EQ(device.withDevice([](sim::SimDevice& d) { return d.pid; }), changed);

    r = runCli(link(device) + QStringList{"pid", "read"});
    ASSERT_EQ(r.code, 0) << text(r.err);
    QFile out(path("read2.json"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(r.out.toUtf8());
    out.close();
    EXPECT_EQ(tableFromFile(path("read2.json")), changed);
}

TEST_F(CliTest, VersionPrintsTheLabels) {
    CliRun r = runCli(link(device) + QStringList{"version"});
    ASSERT_EQ(r.code, 0) << text(r.err);
    EXPECT_EQ(r.outLines(), QStringList({"硬件名称：ZYRVell飞控", "硬件版本：V1.00", "软件版本：V3.00",
                                         "软件协议版本：V4.00", "Bootloader版本：V2.00"}));
    r = runCli(link(device) + QStringList{"version", "--json"});
    ASSERT_EQ(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o.value(QStringLiteral("VER_SOFTWARE")).toDouble(), 3.0);
}

// --lang en: the same lines and the device's messages in English; an unknown language is
// a usage error.
TEST_F(CliTest, EnglishLinesWithLangEn) {
    CliRun r = runCli(QStringList{"--lang", "en"} + link(device) + QStringList{"version"});
    ASSERT_EQ(r.code, 0) << text(r.err);
    EXPECT_EQ(r.outLines(),
              QStringList({"Hardware: ZYRVell flight controller", "Hardware version: V1.00", "Software version: V3.00",
                           "Protocol version: V4.00", "Bootloader version: V2.00"}));
    r = runCli(link(device) + QStringList{"--lang", "en", "calibrate", "acc"});
    ASSERT_EQ(r.code, 0) << text(r.err);
    EXPECT_EQ(r.outLines(), QStringList{"Accelerometer calibrated!"});
    r = runCli(link(device) + QStringList{"--lang", "de", "version"});
    EXPECT_EQ(r.code, 2);
}

TEST_F(CliTest, CalibrationsReachTheDevice) {
    CliRun r = runCli(link(device) + QStringList{"calibrate", "acc"});
    ASSERT_EQ(r.code, 0) << text(r.err);
    EXPECT_EQ(r.outLines(), QStringList{"加速度计校准完成！"});
    // The last byte is the checksum, the low byte of the sum of those before it: AA + AF + 01 + 01
    // + 05 is 160 in hex, so 60.
    r = runCli(link(device) + QStringList{"send", "AA AF 01 01 05 60"});  // the barometer, by hand
    ASSERT_EQ(r.code, 0) << text(r.err);
    EXPECT_TRUE(r.err.isEmpty());
    EXPECT_EQ(calibrations(), (std::vector<uint8_t>{cmd::CAL_ACC, cmd::CAL_BARO}));
}

TEST_F(CliTest, SixFaceCalibrationCancelledAtTheFourthFace) {
    // Three empty lines confirm three faces and q answers at the fourth. The device must end up
    // with 0x21, 0x22 and 0x23, followed by 0x20 for the cancel.
    const CliRun r = runCli(link(device) + QStringList{"calibrate", "six-face"}, "\n\n\nq\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("传感器六面校准:4")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("传感器六面校准:5")));
    EXPECT_EQ(r.errLines(), QStringList{"zyrgs-cli: six-face calibration cancelled at face 4"});
    EXPECT_EQ(calibrations(), (std::vector<uint8_t>{0x21, 0x22, 0x23, 0x20}));
}

TEST_F(CliTest, MonitorPrintsFramesAsJsonOrTheSnapshotAsATable) {
    CliRun r = runCli(link(device) + QStringList{"monitor", "--json", "--count", "8"});
    ASSERT_EQ(r.code, 0) << text(r.err);
    const QStringList lines = r.outLines();
    // With --json, --count ends the program after 8 frames and each frame fills exactly one line.
    // A STATUS frame has to be among these eight.
    ASSERT_EQ(lines.size(), 8);
    bool sawStatus = false;
    for (const QString& line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        ASSERT_TRUE(o.contains(QStringLiteral("code"))) << text(line);
        EXPECT_TRUE(o.contains(QStringLiteral("t")));
        if (o.value(QStringLiteral("name")).toString() == QStringLiteral("STATUS")) {
            sawStatus = true;
            EXPECT_TRUE(o.value(QStringLiteral("fields")).toObject().contains(QStringLiteral("ANGLE_X")));
        }
    }
    EXPECT_TRUE(sawStatus);

    r = runCli(link(device) + QStringList{"monitor", "--count", "2", "--interval", "100"});
    ASSERT_EQ(r.code, 0) << text(r.err);
    EXPECT_EQ(r.out.count(QStringLiteral("Attitude  roll")), 2);
    EXPECT_TRUE(r.out.contains(QStringLiteral("sw 3.00"))) << "the version asked for at opening";
}

// A raw capture file in `dir`; its path.
QString writeCapture(const QTemporaryDir& dir, const std::vector<uint8_t>& bytes) {
    QFile f(dir.filePath(QStringLiteral("capture.bin")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return f.fileName();
}

TEST(CliDecode, ACaptureIsDecodedFrameByFrame) {
    QTemporaryDir dir;
    const auto power = test::devFrame(dev::POWER, "04D2 0064");
    auto bad = test::devFrame(dev::STATUS, "0064 FF9C 2328 00000064 02 01");
    // Data starts at index 4, so this flips one bit in the third data byte, FF to FE. The length
    // stays right, so only the checksum can reveal the damage.
    bad[6] ^= 0x01;
    const auto status = test::devFrame(dev::STATUS, "0064 FF9C 2328 00000064 02 01");
    // Offsets in the capture: 2 stray bytes at 0, the POWER frame of 9 bytes at 2, the damaged
    // STATUS frame of 17 bytes at 11, the good one at 28, and 3 bytes of an unfinished frame at
    // the end.
    const auto capture = test::concat({test::hex("12 34"), power, bad, status, test::hex("AA AA 05")});
    const CliRun r = runCli({QStringLiteral("decode"), writeCapture(dir, capture)});
    ASSERT_EQ(r.code, 0) << text(r.err);
    QList<QJsonObject> rec;
    for (const QString& line : r.outLines()) rec << QJsonDocument::fromJson(line.toUtf8()).object();
    ASSERT_GE(rec.size(), 4);
    EXPECT_EQ(rec[0].value(QStringLiteral("stray")).toInt(), 2);
    EXPECT_EQ(rec[1].value(QStringLiteral("offset")).toInt(), 2);
    EXPECT_EQ(rec[1].value(QStringLiteral("name")).toString(), QStringLiteral("POWER"));
    EXPECT_EQ(rec[1].value(QStringLiteral("raw")).toString(), QStringLiteral("AAAA050404D2006497"));
    // 04D2 in hex is 1234, and in hundredths that is 12.34.
    EXPECT_DOUBLE_EQ(rec[1].value(QStringLiteral("fields")).toObject().value(QStringLiteral("PLANE_VOTAGE")).toDouble(),
                     12.34);
    EXPECT_EQ(rec[2].value(QStringLiteral("error")).toString(), QStringLiteral("checksum"));
    EXPECT_EQ(rec[2].value(QStringLiteral("offset")).toInt(), 11);
    // After the damaged frame the receiver moves on byte by byte to the good one.
    int at = 3;
    while (at < rec.size() && rec[at].contains(QStringLiteral("stray"))) ++at;
    ASSERT_LT(at, rec.size());
    const QJsonObject good = rec[at];
    EXPECT_EQ(good.value(QStringLiteral("name")).toString(), QStringLiteral("STATUS"));
    EXPECT_EQ(good.value(QStringLiteral("offset")).toInt(), static_cast<int>(2 + power.size() + bad.size()));
    const QJsonObject fields = good.value(QStringLiteral("fields")).toObject();
    // 0064 is 100 hundredths, and FF9C, taken as a signed 16-bit value, is -100 hundredths.
    EXPECT_DOUBLE_EQ(fields.value(QStringLiteral("ANGLE_X")).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(fields.value(QStringLiteral("ANGLE_Y")).toDouble(), -1.0);
    EXPECT_TRUE(fields.value(QStringLiteral("FLY_ARMED")).toBool());
    const QJsonObject summary = rec.last().value(QStringLiteral("summary")).toObject();
    EXPECT_EQ(summary.value(QStringLiteral("frames")).toInt(), 2);
    EXPECT_EQ(summary.value(QStringLiteral("bad_frames")).toInt(), 1);
    EXPECT_EQ(summary.value(QStringLiteral("pending")).toInt(), 3) << "an unfinished frame at the end";
}

// A damaged frame with a whole frame inside it: each record has its own offset and bytes.
TEST(CliDecode, AFrameHiddenInADamagedOneKeepsItsOffset) {
    QTemporaryDir dir;
    // 0B announces 11 data bytes: the 6 bytes of the inner frame plus 5 zeros. With its checksum
    // the outer frame has 16 bytes, and the inner one starts at offset 4.
    auto hiding = test::concat({test::hex("AA AA 05 0B"), test::devFrame(0xFB, "01"), test::hex("00 00 00 00 00")});
    // One more than the right checksum, so the outer frame fails and the receiver has to look
    // again at the bytes inside it.
    hiding.push_back(static_cast<uint8_t>(checksum(hiding) + 1));
    const auto capture = test::concat({hiding, test::devFrame(dev::POWER, "04D2 0064")});
    const CliRun r = runCli({QStringLiteral("decode"), writeCapture(dir, capture)});
    ASSERT_EQ(r.code, 0) << text(r.err);
    // All 25 bytes are accounted for: 1 for the error record, 3 stray, 6 in the inner frame, 6
    // stray (the 5 zeros and the wrong checksum) and 9 in the POWER frame. stray_bytes is 3 + 6 =
    // 9, without the byte at offset 0.
    EXPECT_EQ(
        r.outLines(),
        QStringList(
            {R"({"offset":0,"error":"checksum"})", R"({"offset":1,"stray":3})",
             R"({"offset":4,"code":"0xFB","len":1,"raw":"AAAAFB010151"})", R"({"offset":10,"stray":6})",
             R"({"offset":16,"code":"0x05","name":"POWER","len":4,"raw":"AAAA050404D2006497","fields":{"PLANE_VOTAGE":12.34,"PLANE_CURRENT":1}})",
             R"({"summary":{"bytes":25,"frames":2,"bad_frames":1,"stray_bytes":9,"pending":0}})"}));
}

// Kept captures decode to exactly the kept records: the README's example, and a capture of
// the simulator (version, PID table, module settings, telemetry, user frames, a message)
// with damaged bytes, a bad checksum, a short frame, codes without a decoder and an
// unfinished frame put in.
class CliDecodeFixture : public ::testing::TestWithParam<const char*> {};

// Compares bytes and not parsed JSON, so key order, number format and line ends all have to stay
// as they are. outBytes is used because out has been through a UTF-8 conversion.
TEST_P(CliDecodeFixture, OutputIsByteForByteTheKeptOne) {
    const QString base = QStringLiteral(ZYRGS_TEST_DATA "/decode/") + QString::fromLatin1(GetParam());
    QFile expected(base + QStringLiteral(".jsonl"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << text(expected.fileName());
    const QByteArray want = expected.readAll();
    const CliRun r = runCli({QStringLiteral("decode"), base + QStringLiteral(".bin")});
    ASSERT_EQ(r.code, 0) << text(r.err);
    EXPECT_TRUE(r.err.isEmpty()) << text(r.err);
    EXPECT_EQ(r.outBytes.toStdString(), want.toStdString());
}

// A name needs both a .bin and a .jsonl file in the decode folder. It also becomes part of the
// test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Captures, CliDecodeFixture, ::testing::Values("readme_example", "simulator"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// args is a command line split at spaces, and says is a text expected in the complaint. Empty
// parts are dropped, so an empty args runs the program without arguments, and no single argument
// can contain a space.
struct BadArgs {
    const char* args;
    const char* says;
};

class CliBadArguments : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CliBadArguments, OneClearLineAndExitTwo) {
    const QStringList args = QString::fromUtf8(GetParam().args).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const CliRun r = runCli(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    ASSERT_EQ(r.errLines().size(), 1) << text(r.err);
    EXPECT_TRUE(r.errLines()[0].startsWith(QStringLiteral("zyrgs-cli: "))) << text(r.err);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().says))) << text(r.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadArguments,
    ::testing::Values(
        BadArgs{"", "no command"}, BadArgs{"--udp 127.0.0.1:9 fly", "unknown command fly"},
        BadArgs{"version", "needs a link"}, BadArgs{"--udp 127.0.0.1 version", "HOST:PORT"},
        BadArgs{"--udp 127.0.0.1:70000 version", "HOST:PORT"},
        BadArgs{"--serial /dev/ttyUSB0 --baud fast version", "--baud"}, BadArgs{"--hid 0483 version", "VID:PID"},
        BadArgs{"--hid 0483:A001 --udp 127.0.0.1:9 version", "one link"},
        BadArgs{"--udp 127.0.0.1:9 pid", "read or write"}, BadArgs{"--udp 127.0.0.1:9 pid write", "one FILE"},
        BadArgs{"--udp 127.0.0.1:9 calibrate sideways", "acc, gyro"},
        BadArgs{"--udp 127.0.0.1:9 monitor --count x", "--count"},
        BadArgs{"--udp 127.0.0.1:9 version --out x.json", "only for pid read"},
        BadArgs{"--udp 127.0.0.1:9 version --colour", "unknown option --colour"},
        BadArgs{"--udp 127.0.0.1:9 decode capture.bin", "no link"},
        BadArgs{"--udp 127.0.0.1:9 record-csv --columns ACC_X --trigger Timer", "needs --out"},
        BadArgs{"--udp 127.0.0.1:9 record-csv --columns ACC-X --trigger Timer --out x.csv", "no column 'ACC-X'"},
        BadArgs{"--udp 127.0.0.1:9 record-csv --columns ACC_X,,MAG_Z --trigger Timer --out x.csv", "no column ''"},
        BadArgs{"--udp 127.0.0.1:9 record-csv --columns ACC_X --trigger Angle_PIT --out x.csv", "no trigger"},
        BadArgs{"--udp 127.0.0.1:9 record-csv --columns ACC_X --trigger Timer --rate 501 --out x.csv", "--rate"},
        BadArgs{"--udp 127.0.0.1:9 record-csv --columns ACC_X --trigger ACC-X --rate 5 --out x.csv",
                "goes with --trigger Timer"},
        BadArgs{"--udp 127.0.0.1:9 monitor --columns ACC_X", "only for record-csv"},
        // A duration is finite, above 0 and at most a week: never an endless or overflowing run.
        BadArgs{"--udp 127.0.0.1:9 monitor --duration nan", "--duration"},
        BadArgs{"--udp 127.0.0.1:9 monitor --duration inf", "--duration"},
        BadArgs{"--udp 127.0.0.1:9 record --out x --duration -1", "--duration"},
        BadArgs{"--udp 127.0.0.1:9 record-csv --columns ACC_X --trigger Timer --out x.csv --duration 604801",
                "--duration"},
        BadArgs{"--udp 127.0.0.1:9 monitor --duration 1e300", "--duration"},
        BadArgs{"--udp 127.0.0.1:9 monitor --data-dir x", "only for record-csv"}),
    [](const ::testing::TestParamInfo<BadArgs>& info) { return "case" + std::to_string(info.index); });

// Help has to work without a link, for the two-word commands too, and whether it is asked for by
// --help, -h or the word help.
TEST(CliHelp, EveryCommandHasItsHelp) {
    const QStringList commands[] = {{"--help"},
                                    {"monitor", "--help"},
                                    {"version", "--help"},
                                    {"pid", "--help"},
                                    {"pid", "read", "--help"},
                                    {"pid", "write", "--help"},
                                    {"calibrate", "-h"},
                                    {"send", "--help"},
                                    {"decode", "--help"},
                                    {"help", "pid", "write"},
                                    {"record-csv", "--help"}};
    for (const QStringList& c : commands) {
        const CliRun r = runCli(c);
        EXPECT_EQ(r.code, 0) << text(c.join(' '));
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: zyrgs-cli"))) << text(c.join(' '));
    }
    EXPECT_TRUE(runCli({"--help"}).out.contains(QStringLiteral("Exit codes")));
}

// The exit code tells the cause: 3 for a device that is not there, 5 for a file that cannot be
// used.
TEST_F(CliTest, DevicesThatCannotBeUsedGiveOneLine) {
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {{"--serial", path("ttyNONE"), "version"}, 3, "no such device"},
        {{"--hid", "0483:A001", "version"}, 3, "no HID device 0483:A001 is connected"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.code, c.code) << text(c.args.join(' '));
        ASSERT_EQ(r.errLines().size(), 1) << text(r.err);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << text(r.err);
    }

    // A file that is not a PID table.
    QFile f(path("bad.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 70000 is above 65535, so it must be refused rather than cut to 16 bits, which would give
    // 4464.
    f.write(R"({"groups":[{"group":1,"p":1,"i":2,"d":70000}]})");
    f.close();
    const CliRun r = runCli(link(device) + QStringList{"pid", "write", f.fileName()});
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.errLines(), QStringList{QStringLiteral("zyrgs-cli: ") + f.fileName() +
                                        QStringLiteral(": group 1: \"d\" must be a whole number from 0 to 65535")});
}

// Sets up its own simulator, because the one in CliTest is started with default settings and does
// answer.
TEST(CliSilentDevice, NoAnswerIsAFailureWithOneLine) {
    sim::SimConfig cfg;
    cfg.silent = true;
    sim::Simulator device(cfg);
    ASSERT_TRUE(device.startUdp(0));
    const CliRun r = runCli(link(device) + QStringList{"pid", "read", "--timeout", "600"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.errLines().size(), 1) << text(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no complete PID table within 600 ms")));
}

// An account outside the port's group is told which group to join.
TEST(CliPermissions, ASerialPortOfAGroupTheAccountIsNotIn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another account";
    const group* dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    // QTemporaryDir makes its folder for the owner only. Without the mode 0755 the other account
    // could not even reach the port's file, and the error would be a different one.
    QTemporaryDir dir;
    ::chmod(dir.path().toLocal8Bit().constData(), 0755);
    const QString port = dir.filePath(QStringLiteral("ttyUSB7"));
    // An ordinary file plays the serial port: owner root, group dialout, mode 0660, so an account
    // outside the group has no access.
    QFile f(port);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(::chown(port.toLocal8Bit().constData(), 0, dialout->gr_gid), 0);
    ::chmod(port.toLocal8Bit().constData(), 0660);

    const CliRun r = runCli({QStringLiteral("--serial"), port, QStringLiteral("version")}, {}, [] {
        // setuid comes last because the two calls before it need the privileges it gives up. On a
        // failure _exit(99) ends the child at once, and 99 does not match the code 4 expected
        // below.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    });
    EXPECT_EQ(r.code, 4) << text(r.err);
    ASSERT_EQ(r.errLines().size(), 1) << text(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("is not in group 'dialout'"))) << text(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("usermod -aG dialout")));
    EXPECT_FALSE(r.err.contains(QStringLiteral("chmod")));
}

}  // namespace

// record-csv writes the window's CSV format: byte-order mark, ",", the banner, the header in
// column order, one row per trigger, and the empty last line.
TEST_F(CliTest, RecordCsvWritesRowsPerTriggerInTheFormatOfThePage) {
    const auto fileLines = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    };
    const QString out = path("pit.csv");
    CliRun r = runCli(link(device) + QStringList{"record-csv", "--columns", "Angle_ROL,ACC_X", "--trigger", "Angle-PIT",
                                                 "--out", out, "--duration", "1"});
    ASSERT_EQ(r.code, 0) << text(r.err);
    QFile raw(out);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Checked on the raw bytes because QString::fromUtf8 drops the byte-order mark, which is why
    // lines[0] is just a comma.
    EXPECT_TRUE(raw.readAll().startsWith("\xEF\xBB\xBF,\r\n"));
    QStringList lines = fileLines(out);
    ASSERT_GE(lines.size(), 15);
    EXPECT_EQ(lines[0], QStringLiteral(","));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(",■ 欢迎使用ZYR科创地面站!!  ")));
    // The program uses its own column order: Angle_ROL,ACC_X was asked for, yet ACC_X comes first.
    // A comma follows the last column too.
    EXPECT_EQ(lines[2], QStringLiteral("ACC_X,Angle_ROL,"));
    EXPECT_EQ(lines.last(), QString());
    EXPECT_EQ(lines[lines.size() - 2], QString());
    // Three lines come before the rows and two empty ones after them, hence size - 5. The 15 lines
    // required above thus stand for 10 rows.
    const QStringList rows = lines.mid(3, lines.size() - 5);
    const QRegularExpression row(QStringLiteral("^-?\\d+,-?\\d+(\\.\\d+)?(E-?\\d+)?,$"));
    for (const QString& l : rows) EXPECT_TRUE(row.match(l).hasMatch()) << text(l);
    // About 50 status frames a second came; the count is reported.
    EXPECT_GT(rows.size(), 20);
    EXPECT_TRUE(r.err.contains(QStringLiteral("%1 rows written to").arg(rows.size()))) << text(r.err);

    const QString timed = path("timer.csv");
    r = runCli(link(device) + QStringList{"record-csv", "--columns", "MAG_Z", "--trigger", "Timer", "--rate", "50",
                                          "--timestamp", "--out", timed, "--duration", "0.5"});
    ASSERT_EQ(r.code, 0) << text(r.err);
    lines = fileLines(timed);
    EXPECT_EQ(lines[2], QStringLiteral("时间戳,MAG_Z,"));
    // 50 rows a second for 0.5 s make about 25. The 10 lines asked for are only 5 rows, which
    // leaves room for a slow machine.
    ASSERT_GE(lines.size(), 10);
    // The time stamp has three decimals, and the 0 before the point puts the first row within the
    // first second. The pattern accepts 0 as well as -400 for MAG_Z.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0\\.\\d{3},(0|-400),$")).match(lines[3]).hasMatch())
        << text(lines[3]);

    r = runCli(link(device) + QStringList{"record-csv", "--columns", "MAG_Z", "--trigger", "Timer", "--out",
                                          path("no/such/dir.csv"), "--duration", "0.2"});
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot create"))) << text(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("No such file or directory"))) << text(r.err);
}

// User values need the user-frame tables of the window's user-frame page (RX2SET.INI in the
// data folder). With them, USER_DATA1 holds the value the simulator's user frame 1 carries
// (an Int32: the device's time in milliseconds, 0 at its first tick, rising with every
// frame); without them a user column or
// trigger is refused with the reason, as it could only ever record zeros or nothing.
TEST_F(CliTest, RecordCsvReadsTheUserFrameTablesOrRefusesUserValues) {
    {
        QFile ini(path("RX2SET.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[帧设置0]\r\n使能=1\r\n显示=1\r\n帧头=AAAA\r\n功能字=F1\r\n"
            "数据类型0=0\r\n数据类型1=1\r\n数据类型2=2\r\n数据类型3=3\r\n数据类型4=4\r\n"
            "[数据设置0]\r\n数据帧=0\r\n数据地址=3\r\n");
    }
    const QRegularExpression millis(QStringLiteral("^(0|[1-9][0-9]*),$"));
    const auto millisOf = [](const QString& row) { return row.chopped(1).toLongLong(); };
    const auto rowsOf = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        return lines.size() >= 5 ? lines.mid(3, lines.size() - 5) : QStringList();
    };
    const QString out = path("user.csv");
    CliRun r = runCli(link(device) + QStringList{"record-csv", "--columns", "USER_DATA1", "--trigger", "User_Data1",
                                                 "--out", out, "--duration", "1", "--data-dir", dir.path()});
    ASSERT_EQ(r.code, 0) << text(r.err);
    QStringList rows = rowsOf(out);
    ASSERT_GT(rows.size(), 3) << "user frame 1 comes every fifth tick";
    for (const QString& l : rows) EXPECT_TRUE(millis.match(l).hasMatch()) << text(l);
    // A row per decoded frame: each holds a later device time than the one before.
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_GT(millisOf(rows[i]), millisOf(rows[i - 1])) << text(rows.join(QLatin1Char('|')));

    // The data folder as the window finds it, from the environment.
    qputenv("ZYR_GS_DATA_DIR", dir.path().toLocal8Bit());
    r = runCli(link(device) + QStringList{"record-csv", "--columns", "USER_DATA1", "--trigger", "Timer", "--rate", "20",
                                          "--out", out, "--duration", "0.5"});
    qunsetenv("ZYR_GS_DATA_DIR");
    ASSERT_EQ(r.code, 0) << text(r.err);
    rows = rowsOf(out);
    ASSERT_GT(rows.size(), 2);
    EXPECT_TRUE(millis.match(rows.last()).hasMatch()) << text(rows.last());
    EXPECT_GT(millisOf(rows.last()), 0) << text(rows.join(QLatin1Char('|')));

    QTemporaryDir empty;
    const QStringList userChoices[] = {{"--columns", "USER_DATA1", "--trigger", "Timer"},
                                       {"--columns", "ACC_X", "--trigger", "User_Data7"}};
    for (const QStringList& choice : userChoices) {
        r = runCli(link(device) + QStringList{"record-csv"} + choice +
                   QStringList{"--out", path("none.csv"), "--duration", "0.2", "--data-dir", empty.path()});
        EXPECT_EQ(r.code, 2) << text(choice.join(' '));
        EXPECT_TRUE(r.err.contains(QStringLiteral("RX2SET.INI"))) << text(r.err);
        EXPECT_TRUE(r.err.contains(QStringLiteral("user-frame tables"))) << text(r.err);
    }
    EXPECT_FALSE(QFile::exists(path("none.csv")));
    // Values that are not user values need no tables.
    r = runCli(link(device) + QStringList{"record-csv", "--columns", "ACC_X", "--trigger", "Timer", "--out",
                                          path("acc.csv"), "--duration", "0.2", "--data-dir", empty.path()});
    EXPECT_EQ(r.code, 0) << text(r.err);
}

// pid read --out writes the file whole or not at all: a full disk (/dev/full, directly or
// through a link) is reported with exit 5 and the reason.
TEST_F(CliTest, PidReadToAFullDiskFailsWithTheReason) {
    const QString full = path("full.json");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
    for (const QString& target : {QStringLiteral("/dev/full"), full}) {
        const CliRun r = runCli(link(device) + QStringList{"pid", "read", "--out", target});
        EXPECT_EQ(r.code, 5) << text(target);
        EXPECT_TRUE(r.err.contains(QStringLiteral("No space left on device"))) << text(r.err);
    }
}
