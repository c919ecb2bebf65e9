// The joystick's control frame on a line too slow for it: 25 bytes every 20 ms need 12 500
// baud, the line runs at 9600. A pty plays the line: the device side takes bytes off it at
// 960 bytes a second. Measured: the age of each control frame when its last byte has left
// the line (ideal: its own 26 ms on the wire), sent the way the joystick page sends it
// (LinkManager::sendPeriodic) and, for comparison in the same run, as a plain command
// (DATA_SEND_BYTES), whose queue grows without bound.
//
// SLOW_LINE_SECONDS sets the periodic run's length (default 60); the plain run takes a
// sixth of it.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "control/control_core.h"
#include "link/link_manager.h"
#include "protocol/station.h"
#include "protocol/station_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBaud = 9600;
constexpr double kLineBytesPerSecond = kBaud / 10.0;
constexpr int kTickMs = 20;

class QuietHooks : public zyr::StationHooks {};

struct Result {
    std::vector<double> agesMs;
    int ticks = 0;
    int sent = 0;
};

// The device's side of the line: takes bytes off at the line's rate and notes when each
// control frame's last byte arrived.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd), thread_([this] { run(); }) {}
    ~LineReader() {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::pair<uint32_t, Clock::time_point>> frames() {
        std::lock_guard lock(m_);
        return frames_;
    }

private:
    void run() {
        const auto start = Clock::now();
        double taken = 0;
        std::vector<uint8_t> buf;
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const double allowed = std::chrono::duration<double>(Clock::now() - start).count() * kLineBytesPerSecond;
            while (taken + 1 <= allowed) {
                uint8_t b;
                if (::read(fd_, &b, 1) != 1) {
                    taken = std::max(taken, allowed - 1);  // an idle line does not save up
                    break;
                }
                taken += 1;
                buf.push_back(b);
                parse(buf);
            }
        }
    }
    void parse(std::vector<uint8_t>& buf) {
        while (buf.size() >= 2 && !(buf[0] == 0xAA && buf[1] == 0xAF)) buf.erase(buf.begin());
        if (buf.size() < zyr::control::kControlFrameSize) return;
        const uint32_t seq = static_cast<uint32_t>(buf[4] << 24 | buf[5] << 16 | buf[6] << 8 | buf[7]);
        {
            std::lock_guard lock(m_);
            frames_.emplace_back(seq, Clock::now());
        }
        buf.erase(buf.begin(), buf.begin() + zyr::control::kControlFrameSize);
    }

    int fd_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::vector<std::pair<uint32_t, Clock::time_point>> frames_;
    std::thread thread_;
};

Result runLine(bool periodic, int seconds) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ::grantpt(master);
    ::unlockpt(master);
    const char* slave = ::ptsname(master);
    const int hold = ::open(slave, O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    ::tcgetattr(hold, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(hold, TCSANOW, &t);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ttyBench"));
    QFile::link(QString::fromLocal8Bit(slave), path);

    QuietHooks hooks;
    zyr::Station station{hooks};
    zyr::LinkManager links{station};
    zyr::LinkSettings s;
    s.rdg_linkmode = "COM";
    s.nrDeviceBox_com = path.toStdString();
    s.cbb_baud = std::to_string(kBaud);
    links.setSettings(s);
    links.btn_linkClick();
    Result r;
    if (!links.Link_OK()) {
        std::printf("the pty could not be opened\n");
        return r;
    }
    std::map<uint32_t, Clock::time_point> made;
    {
        LineReader reader(master);
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(kTickMs);
        uint32_t seq = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            zyr::control::Channels c = zyr::control::kRestChannels;
            // The sequence number rides in THR and YAW.
            c[0] = static_cast<int32_t>(seq >> 16);
            c[1] = static_cast<int32_t>(seq & 0xFFFF);
            const zyr::control::ControlFrame f = zyr::control::buildControlFrame(c);
            made[seq] = Clock::now();
            ++r.ticks;
            const bool ok = periodic ? links.sendPeriodic(f[2], f, kTickMs) : links.DATA_SEND_BYTES(f);
            if (ok) ++r.sent;
            ++seq;
        });
        tick.start();
        QElapsedTimer run;
        run.start();
        while (run.elapsed() < seconds * 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        tick.stop();
        for (const auto& [seq2, at] : reader.frames())
            if (auto m = made.find(seq2); m != made.end())
                r.agesMs.push_back(std::chrono::duration<double, std::milli>(at - m->second).count());
    }
    links.btn_linkClick();
    ::close(hold);
    ::close(master);
    return r;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void report(const char* name, const Result& r) {
    std::printf("%-28s ticks %5d  sent %5d  arrived %5zu  age p50 %8.1f ms  p99 %8.1f ms  max %8.1f ms\n", name,
                r.ticks, r.sent, r.agesMs.size(), percentile(r.agesMs, 0.5), percentile(r.agesMs, 0.99),
                r.agesMs.empty() ? 0.0 : *std::max_element(r.agesMs.begin(), r.agesMs.end()));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds =
        qEnvironmentVariableIsSet("SLOW_LINE_SECONDS") ? qEnvironmentVariableIntValue("SLOW_LINE_SECONDS") : 60;
    std::printf("control frame 0x03 (25 bytes every %d ms) on a %d-baud line through a pty\n", kTickMs, kBaud);
    const Result plain = runLine(false, std::max(1, seconds / 6));
    report("as a command (reference)", plain);
    const Result periodic = runLine(true, seconds);
    report("as a periodic frame", periodic);
    const double p99 = percentile(periodic.agesMs, 0.99);
    std::printf("goal: p99 age <= 60 ms over %d s: %s (%.1f ms)\n", seconds, p99 <= 60.0 ? "met" : "NOT MET", p99);
    return 0;
}
