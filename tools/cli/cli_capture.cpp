#include "cli/cli_capture.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QUdpSocket>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "capture/capture_file.h"
#include "capture/capture_format.h"
#include "capture/capture_recorder.h"
#include "capture/replay_cursor.h"
#include "cli/frame_tap.h"

namespace zyr::cli {

namespace {

// Longest pause between two checks of Ctrl-C while waiting for the next datagram.
constexpr auto kMaxNap = std::chrono::milliseconds(50);

// The record command names its file with --out, other commands with --record; an empty path means
// no recording was asked for. The command list must not be empty.
const std::string& capturePath(const Options& o) { return o.command[0] == "record" ? o.out : o.record; }

}  // namespace

void recordFromOpening(Session& s, const Options& o) {
    if (!capturePath(o).empty()) s.links.recordOpeningsTo(capturePath(o));
}

int checkRecording(Session& s, const Options& o) {
    if (capturePath(o).empty() || s.links.recording()) return kOk;
    complain("cannot record to " + capturePath(o) + ": " + s.links.recordingError());
    return kFileError;
}

int runRecord(Session& s, const Options& o) {
    // Seconds to milliseconds, so 2.5 becomes 2500; -1 sets no time limit.
    const int limitMs = o.duration ? static_cast<int>(*o.duration * 1000.0) : -1;
    s.runUntil([] { return false; }, limitMs);
    // The loss is noted here but reported after the summary, so the byte counts are printed in
    // both cases.
    const bool lost = s.linkLost();
    s.links.stopRecording();
    std::fprintf(stderr, "zyrgs-cli: recorded %llu bytes received, %llu sent to %s\n",
                 static_cast<unsigned long long>(s.station.RX_Count),
                 static_cast<unsigned long long>(s.station.TX_Count.load()), o.out.c_str());
    if (lost) {
        complain("the link was lost");
        return kFailed;
    }
    return kOk;
}

int decodeBytes(std::span<const uint8_t> bytes) {
    capture::Capture c;
    capture::ReadError error;
    if (!capture::readCapture(bytes, c, error)) {
        complain("not a readable capture: " + error.message);
        return kFileError;
    }
    CliHooks hooks;
    // Only the tap's lines belong on the output.
    hooks.setEcho(false);
    Station station(hooks);
    FrameTap tap(station, hooks, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    // The tap's clock reads this variable by reference, so it has to be set before each record is
    // fed.
    double now = 0;
    // A capture's records keep their time; a raw dump has none.
    if (c.timed()) tap.clock = [&now] { return now; };
    for (const capture::Record& r : c.records) {
        // Bytes the station itself sent are left out; only the device's side is decoded.
        if (r.direction != capture::Direction::Received) continue;
        now = static_cast<double>(r.micros) / 1e6;
        tap.feed(r.bytes);
    }
    tap.finish();
    if (c.tornBytes)
        complain("the last record is cut short (" + std::to_string(c.tornBytes) + " bytes) and was left out");
    if (c.damagedAt)
        complain("the capture is damaged at byte " + std::to_string(*c.damagedAt) + "; what follows was not read");
    // A torn or damaged capture still counts as decoded, because the records before the fault were
    // printed; the complaints tell the user what is absent.
    return kOk;
}

int runReplay(const Options& o) {
    std::vector<uint8_t> bytes;
    capture::FileReadError fileError;
    if (!capture::readCaptureFile(o.file, bytes, fileError)) {
        complain(o.file + " " + capture::refusalText(fileError));
        return kFileError;
    }
    capture::Capture c;
    capture::ReadError error;
    if (!capture::readCapture(bytes, c, error)) {
        complain(o.file + " is not a readable capture: " + error.message);
        return kFileError;
    }
    if (!c.timed()) {
        complain(o.file + " is not a capture file (no timing to replay)");
        return kFileError;
    }
    QHostAddress target;
    if (!target.setAddress(QString::fromStdString(o.link.host))) {
        for (const QHostAddress& a : QHostInfo::fromName(QString::fromStdString(o.link.host)).addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) target = a;
    }
    if (target.isNull()) {
        complain("unknown host " + o.link.host);
        return kLinkUnavailable;
    }
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, o.link.localPort)) {
        complain("cannot open a UDP socket: " + socket.errorString().toStdString());
        return kLinkUnavailable;
    }

    capture::ReplayCursor cursor(c);
    QElapsedTimer clock;
    clock.start();
    auto wall = [&] { return static_cast<uint64_t>(clock.nsecsElapsed() / 1000); };
    cursor.setSpeed(o.speed, wall());
    uint64_t datagrams = 0, sent = 0;
    while (!cursor.atEnd() && !g_interrupted) {
        const auto wait = cursor.untilNext(wall());
        if (wait && *wait > 0) {
            std::this_thread::sleep_for(std::min<std::chrono::microseconds>(std::chrono::microseconds(*wait), kMaxNap));
            continue;
        }
        while (const capture::Record* r = cursor.takeDue(wall())) {
            const auto n = socket.writeDatagram(reinterpret_cast<const char*>(r->bytes.data()),
                                                static_cast<qint64>(r->bytes.size()), target, o.link.port);
            if (n < 0) {
                complain("UDP send failed: " + socket.errorString().toStdString());
                return kFailed;
            }
            ++datagrams;
            sent += r->bytes.size();
            if (g_interrupted) break;
        }
    }
    std::fprintf(stderr, "zyrgs-cli: replayed %llu datagrams, %llu bytes in %.3f s\n",
                 static_cast<unsigned long long>(datagrams), static_cast<unsigned long long>(sent),
                 static_cast<double>(clock.nsecsElapsed()) / 1e9);
    return g_interrupted ? kInterrupted : kOk;
}

}  // namespace zyr::cli
