// zyrgs-sim: a simulated flight controller for the ground station, its tests and demos.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <optional>

#include "sim/simulator.h"
#include "zyrgs_version.h"

namespace {

// Returns the exit code for a bad command line, so main can write "return fail(...)". A transport
// that does not start gives 1 instead.
int fail(const QString& message) {
    std::fprintf(stderr, "zyrgs-sim: %s\n", qPrintable(message));
    return 2;
}

// Reads an option as a number with both limits included, so "1" passes for 0 to 1 and "1.5" gives
// nullopt. When the option is absent, value() supplies its declared default, which takes the same
// path.
std::optional<double> number(const QCommandLineParser& p, const QString& name, double lo, double hi) {
    bool ok = false;
    const double v = p.value(name).toDouble(&ok);
    if (!ok || v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace

// Runs in a fixed order: parse the options, answer help and version, check the values into a
// SimConfig, start one transport, then enter the event loop. Bad input leaves with code 2 before
// any transport is opened.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zyrgs-sim"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zyr::kVersion));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Simulated flight controller: telemetry with plausible motion, version, PID read and write, "
        "calibrations, module settings, the upgrade loader, user frames and optionally MAVLink optical flow.\n"
        "Exactly one of --udp, --pty or --serial chooses the transport."));
    p.addHelpOption();
    // An entry with a value name takes a value, and one without is a plain flag read with isSet().
    // The last string, where there is one, is the default that value() returns, so a new default
    // must also pass the range check further down.
    const QList<QCommandLineOption> options = {
        {QStringLiteral("udp"), QStringLiteral("Listen for the station on UDP <port> and answer the sender."),
         QStringLiteral("port")},
        {QStringLiteral("bind"), QStringLiteral("Address to listen on with --udp (default 127.0.0.1)."),
         QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("pty"), QStringLiteral("Create a pty pair and print the device path for the station to open.")},
        {QStringLiteral("serial"), QStringLiteral("Use an existing serial device."), QStringLiteral("device")},
        {QStringLiteral("baud"), QStringLiteral("Baud rate with --serial (default 115200)."), QStringLiteral("baud"),
         QStringLiteral("115200")},
        {QStringLiteral("rate"), QStringLiteral("Telemetry ticks per second, 0 for none (default 50)."),
         QStringLiteral("hz"), QStringLiteral("50")},
        {QStringLiteral("hardware"),
         QStringLiteral(
             "Hardware type reported in the version (default 4, flight controller; 10 radio link, 30 positioning)."),
         QStringLiteral("type"), QStringLiteral("4")},
        {QStringLiteral("mavlink"),
         QStringLiteral("Also send MAVLink v1 HEARTBEAT, OPTICAL_FLOW and OPTICAL_FLOW_RAD.")},
        {QStringLiteral("drop-replies"), QStringLiteral("Probability 0..1 that a reply is not sent."),
         QStringLiteral("p"), QStringLiteral("0")},
        {QStringLiteral("delay-replies"), QStringLiteral("Milliseconds to wait before every reply."),
         QStringLiteral("ms"), QStringLiteral("0")},
        {QStringLiteral("corrupt"), QStringLiteral("Probability 0..1 that an outgoing frame has one bit flipped."),
         QStringLiteral("p"), QStringLiteral("0")},
        {QStringLiteral("silent"), QStringLiteral("Listen but never answer.")},
        {QStringLiteral("link-rate"),
         QStringLiteral("Emulate a link of this many bytes per second each way, 0 for none (115200 baud: 11520; 64 "
                        "kB/s HID: 65536)."),
         QStringLiteral("bytes"), QStringLiteral("0")},
        {QStringLiteral("erase-fails"), QStringLiteral("The upgrade loader reports every erase as failed.")},
        {QStringLiteral("ignore-frame"), QStringLiteral("The upgrade loader never answers firmware block <k>."),
         QStringLiteral("k"), QStringLiteral("0")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the fault injection, for repeatable runs (default 1)."),
         QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("room"), QStringLiteral("Positioning room width and length in metres (default 5,5)."),
         QStringLiteral("w,l"), QStringLiteral("5,5")},
        {{QStringLiteral("v"), QStringLiteral("verbose")},
         QStringLiteral("Print every frame received in readable form.")},
        // Only the long form: -v is --verbose.
        {QStringLiteral("version"), QStringLiteral("Print the version and leave.")},
    };
    p.addOptions(options);
    // parse() just records the options, where process() would print and exit by itself. That
    // leaves help, version, the error text and the exit codes to the lines below.
    if (!p.parse(app.arguments())) return fail(p.errorText());
    // Help and version are answered before the transport check, so "--help" works without choosing
    // a transport.
    if (p.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(p.helpText()), stdout);
        return 0;
    }
    if (p.isSet(QStringLiteral("version"))) {
        std::printf("zyrgs-sim %s\n", zyr::kVersion);
        return 0;
    }
    // Stray words are refused rather than ignored: in "--pty 9000" the number belongs to no
    // option, and the user is told so.
    if (!p.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: ") + p.positionalArguments().first());
    // Counts the chosen transports: none gives 0, and --udp together with --pty gives 2. Both are
    // refused, so the branches further down can rely on exactly one being set.
    const int transports = int(p.isSet(QStringLiteral("udp"))) + int(p.isSet(QStringLiteral("pty"))) +
                           int(p.isSet(QStringLiteral("serial")));
    if (transports != 1)
        return fail(QStringLiteral("choose exactly one of --udp PORT, --pty or --serial DEV (see --help)"));

    zyr::sim::SimConfig cfg;
    if (auto v = number(p, QStringLiteral("rate"), 0, 10000))
        cfg.rateHz = *v;
    else
        return fail(QStringLiteral("--rate must be a number from 0 to 10000"));
    // The range check comes before the cast, so the value fits in 8 bits. A fraction is cut off:
    // 4.7 becomes 4.
    if (auto v = number(p, QStringLiteral("hardware"), 0, 255))
        cfg.hardwareType = static_cast<uint8_t>(*v);
    else
        return fail(QStringLiteral("--hardware must be a number from 0 to 255"));
    if (auto v = number(p, QStringLiteral("drop-replies"), 0, 1))
        cfg.dropReplies = *v;
    else
        return fail(QStringLiteral("--drop-replies must be a probability from 0 to 1"));
    if (auto v = number(p, QStringLiteral("corrupt"), 0, 1))
        cfg.corrupt = *v;
    else
        return fail(QStringLiteral("--corrupt must be a probability from 0 to 1"));
    // The upper limit is ten minutes. Parts of a millisecond are cut off by the cast.
    if (auto v = number(p, QStringLiteral("delay-replies"), 0, 600000))
        cfg.delayRepliesMs = static_cast<int>(*v);
    else
        return fail(QStringLiteral("--delay-replies must be milliseconds from 0 to 600000"));
    // A double holds every whole number up to this limit exactly, so a large seed reaches the
    // 32-bit field unchanged.
    if (auto v = number(p, QStringLiteral("seed"), 0, 4294967295.0))
        cfg.seed = static_cast<uint32_t>(*v);
    else
        return fail(QStringLiteral("--seed must be a whole number from 0 to 4294967295"));
    // Two values in one option, so number() cannot be used. "5,6" gives width 5 and length 6.
    const QStringList room = p.value(QStringLiteral("room")).split(QLatin1Char(','));
    bool okW = false, okL = false;
    // With one part or three, both flags stay false and the check below refuses the input. "5,"
    // has two parts, but the empty second one does not convert.
    if (room.size() == 2) {
        cfg.roomWidth = room[0].toDouble(&okW);
        cfg.roomLength = room[1].toDouble(&okL);
    }
    if (!okW || !okL || cfg.roomWidth < 1 || cfg.roomWidth > 300 || cfg.roomLength < 1 || cfg.roomLength > 300)
        return fail(QStringLiteral("--room must be WIDTH,LENGTH in metres, each from 1 to 300"));
    cfg.mavlink = p.isSet(QStringLiteral("mavlink"));
    if (auto v = number(p, QStringLiteral("link-rate"), 0, 1e9))
        cfg.linkRate = *v;
    else
        return fail(QStringLiteral("--link-rate must be bytes per second from 0 to 1000000000"));
    // Read as a number like the others, then cut to a whole block number.
    if (auto v = number(p, QStringLiteral("ignore-frame"), 0, 65535))
        cfg.ignoreImageFrame = static_cast<int>(*v);
    else
        return fail(QStringLiteral("--ignore-frame must be a block number from 0 to 65535"));
    // Plain flags carry no value, so nothing can fail here.
    cfg.eraseFails = p.isSet(QStringLiteral("erase-fails"));
    cfg.silent = p.isSet(QStringLiteral("silent"));
    cfg.verbose = p.isSet(QStringLiteral("verbose"));

    // Built once the configuration is complete. It is declared after app, so on every return from
    // here on it is destroyed before app.
    zyr::sim::Simulator sim(cfg);
    // The log function is set before a transport starts, so it is in place when the first frame
    // arrives. The 0 it returns is not used here.
    sim.withDevice([](zyr::sim::SimDevice& d) {
        d.verboseLog = [](const std::string& line) {
            std::fprintf(stdout, "%s\n", line.c_str());
            // Output to a pipe or file is normally held back in blocks; flushing after each line
            // shows a frame as soon as it is logged.
            std::fflush(stdout);
        };
        return 0;
    });
    bool started = false;
    if (p.isSet(QStringLiteral("udp"))) {
        bool ok = false;
        const uint port = p.value(QStringLiteral("udp")).toUInt(&ok);
        // Must come before the cast to 16 bits, where 70000 would turn into 4464. toUInt() already
        // refuses a negative number.
        if (!ok || port > 65535) return fail(QStringLiteral("--udp needs a port number from 0 to 65535"));
        started = sim.startUdp(static_cast<quint16>(port), p.value(QStringLiteral("bind")));
        // Prints the port from the simulator and not the requested one, since with "--udp 0" the
        // system chooses it.
        if (started)
            std::fprintf(stderr, "zyrgs-sim: listening on UDP %s:%u\n", qPrintable(p.value(QStringLiteral("bind"))),
                         sim.udpPort());
    } else if (p.isSet(QStringLiteral("pty"))) {
        started = sim.startPty();
        // The path goes to stdout, while status and error messages go to stderr, so a script can
        // read the path from the output.
        if (started) std::fprintf(stdout, "%s\n", qPrintable(sim.ptyPath()));
    } else {
        bool ok = false;
        // Read in this branch alone, as --baud has no meaning for the other transports.
        const int baud = p.value(QStringLiteral("baud")).toInt(&ok);
        if (!ok || baud <= 0) return fail(QStringLiteral("--baud must be a positive whole number"));
        started = sim.startSerial(p.value(QStringLiteral("serial")), baud);
    }
    // The options were valid but the transport could not be opened, so the code is 1 and not the 2
    // of fail().
    if (!started) {
        std::fprintf(stderr, "zyrgs-sim: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    // The event loop may run for a long time, and without this flush a script reading the pty path
    // through a pipe could wait for it just as long.
    std::fflush(stdout);
    return app.exec();
}
