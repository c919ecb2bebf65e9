/*
 * Prints what the link delivers until a count or a time limit is reached. With JSON on, received
 * chunks are fed to a tap that hands back text lines; otherwise a timer prints the table built
 * from the station's current snapshot. Both paths raise the same counter from their callbacks
 * while session.runUntil runs, and its stop condition reads that counter.
 */
#include "cli/cli_monitor.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QTimer>

#include <cinttypes>
#include <cstdio>

#include "cli/frame_tap.h"

namespace zyr::cli {

namespace {

// Holds 255 characters at most; snprintf cuts a longer line, which then also loses its newline.
std::string format(const char* fmt, auto... args) {
    char line[256];
    std::snprintf(line, sizeof line, fmt, args...);
    return line;
}

}  // namespace

std::string snapshotTable(const Station& st, const std::string& linkText) {
    const Telemetry& s = st.snap;
    std::string t;
    t += format("ZYR monitor  %s  rx %" PRIu64 " B  tx %" PRIu64 " B  events %" PRIu64 "  data %s\n", linkText.c_str(),
                st.RX_Count, st.TX_Count.load(), st.LINK_STA, st.DATA_ERROR ? "error" : "ok");
    t += format("Attitude  roll %8.2f  pitch %8.2f  yaw %8.2f  alt %8.2f m  mode %u  %s\n", s.ANGLE_X, s.ANGLE_Y,
                s.ANGLE_Z, s.ALT_USE, s.FLY_MODEL, s.FLY_ARMED ? "ARMED" : "disarmed");
    t += format("Sensors   acc %6d %6d %6d  gyro %6d %6d %6d  mag %6d %6d %6d\n", s.ACC_X, s.ACC_Y, s.ACC_Z, s.GYRO_X,
                s.GYRO_Y, s.GYRO_Z, s.MAG_X, s.MAG_Y, s.MAG_Z);
    t += format("Altitude  baro %8.2f m  ultrasonic %6.2f m\n", s.ALT_BAR, s.ALT_CSB);
    t += format("RC        thr %4d yaw %4d rol %4d pit %4d  aux %4d %4d %4d %4d %4d %4d\n", s.RC_THROT, s.RC_YAW,
                s.RC_ROLL, s.RC_PITCH, s.RC_AUX1, s.RC_AUX2, s.RC_AUX3, s.RC_AUX4, s.RC_AUX5, s.RC_AUX6);
    t += format("Motors    %4d %4d %4d %4d %4d %4d %4d %4d\n", s.MOTO_PWM_1, s.MOTO_PWM_2, s.MOTO_PWM_3, s.MOTO_PWM_4,
                s.MOTO_PWM_5, s.MOTO_PWM_6, s.MOTO_PWM_7, s.MOTO_PWM_8);
    t += format("Power     %6.2f V  %6.2f A\n", s.PLANE_VOTAGE, s.PLANE_CURRENT);
    t += format("GPS       fix %u  sats %u  lat %.7f  lng %.7f  home %.2f\n", s.Gps_Data.Sta, s.Gps_Data.Svn,
                s.Gps_Data.Lat, s.Gps_Data.Lng, s.Gps_Data.RtA);
    t += format("Speed     x %6.2f  y %6.2f  z %6.2f m/s\n", s.PLANE_SPEED_X, s.PLANE_SPEED_Y, s.PLANE_SPEED_Z);
    t += format("Position  x %6.2f  y %6.2f  z %6.2f m\n", s.RADIO_LOC_X, s.RADIO_LOC_Y, s.RADIO_LOC_Z);
    t += format("Version   type %u  hw %.2f  sw %.2f  protocol %.2f  boot %.2f\n", s.HARDWARE_TYPE, s.VER_HARDWARE,
                s.VER_SOFTWARE, s.VER_PROTOCOL, s.VER_BOOTLOADER);
    return t;
}

int runMonitor(Session& session, const Options& options) {
    QElapsedTimer clock;
    clock.start();
    // Seconds become milliseconds, so 2.5 gives 2500; -1 stands for no --duration.
    const int limitMs = options.duration ? static_cast<int>(*options.duration * 1000.0) : -1;
    long shown = 0;

    if (options.json) {
        FrameTap tap(session.station, session.hooks, [&](const std::string& line) {
            // One chunk can complete several frames before the stop condition is looked at again,
            // so lines beyond the count are dropped here.
            if (options.count && shown >= *options.count) return;
            // Only lines with a "code" key count as frames; other lines are printed without using
            // up --count.
            if (line.find("\"code\"") != std::string::npos) ++shown;
            std::fprintf(stdout, "%s\n", line.c_str());
        });
        tap.clock = [&] { return static_cast<double>(clock.nsecsElapsed()) / 1e9; };
        session.links.setReceiveSink([&](std::span<const uint8_t> chunk) {
            tap.feed(chunk);
            // Flushed once per chunk, so a reader on a pipe sees the lines without waiting for a
            // full buffer.
            std::fflush(stdout);
        });
        session.runUntil([&] { return options.count && shown >= *options.count; }, limitMs);
        // The sink refers to tap, which ends with this block, so it must be removed first.
        session.links.setReceiveSink(nullptr);
    } else {
        const bool terminal = ::isatty(STDOUT_FILENO);
        const std::string linkText = options.link.describe();
        QTimer refresh;
        refresh.setInterval(options.intervalMs);
        QObject::connect(&refresh, &QTimer::timeout, [&] {
            // Keeps a further timer tick from printing a table beyond the count.
            if (options.count && shown >= *options.count) return;
            // On a terminal the table is redrawn in place; elsewhere each one follows the last.
            std::fputs(terminal ? "\x1b[H\x1b[J" : "\n", stdout);
            std::fputs(snapshotTable(session.station, linkText).c_str(), stdout);
            std::fflush(stdout);
            ++shown;
        });
        refresh.start();
        session.runUntil([&] { return options.count && shown >= *options.count; }, limitMs);
    }
    if (session.linkLost()) {
        complain("the link was lost");
        return kFailed;
    }
    return kOk;
}

}  // namespace zyr::cli
