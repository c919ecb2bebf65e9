// The one way the protocol core reaches the outside world. The main window implements it;
// tests record it; the command-line tool and the benchmarks use their own small sinks.
// Every call except logLine() is made on the thread that runs the receive road. logLine()
// may also come from the PID writer thread, so implementations must accept it from any
// thread and keep the order of lines.
//
// Frame events: every byte that leaves the receive buffer is reported exactly once, in
// stream order, through frameAccepted() or strayBytes():
//   - an accepted frame: all its bytes (header to SUM), after its decoder has run, so the
//     snapshot already holds what it carried;
//   - a frame with a wrong SUM: the candidate frame's bytes, of which only the first leaves
//     the buffer (the road looks for a frame again from the next byte);
//   - bytes that start no frame, in runs (a run may be reported in several calls).
// The spans point into the receive buffer and are valid only during the call. Both events
// are cheap: no allocation, one virtual call per frame or run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "protocol/module_settings.h"
#include "protocol/pid_table.h"

namespace zyr {

// Texts of the version labels, rewritten after every VER frame.
struct VersionLabels {
    std::string lbl_hw_type;  // "硬件名称：…"
    std::string lbl_hw_ver;   // "硬件版本：V1.00"
    std::string lbl_sw_ver;   // "软件版本：V…"
    std::string lbl_pt_ver;   // "软件协议版本：V…"
    std::string lbl_bl_ver;   // "Bootloader版本：V…"
};

// What the receive road did with a frame it found.
enum class FrameStatus : uint8_t {
    Accepted,     // SUM right (or the check is switched off); decoded when its code has a decoder
    Short,        // accepted, but LEN is shorter than its decoder's layout: not decoded
    BadChecksum,  // rejected: its SUM is wrong
};

// Bytes that start no frame.
enum class StrayKind : uint8_t {
    Noise,       // counted as a data error and listed by the error display
    HidPadding,  // zeros filling a HID report: passed over silently
};

class StationHooks {
public:
    virtual ~StationHooks() = default;

    // A line for the log pane. Any thread.
    virtual void logLine(std::string_view text) { (void)text; }
    // A message for the user; it must not block the receive road.
    virtual void messageBox(std::string_view text) { (void)text; }
    virtual void versionLabels(const VersionLabels& labels) { (void)labels; }

    // PID frame n (1 .. 6) was read back: groups 3n-2 .. 3n of `table` (the station's
    // read-back table, Station::pidReadBack) hold what it carried.
    virtual void pidFrameRead(int n, const PidTable& table) { (void)n, (void)table; }
    // The sixth PID frame of a read arrived in order: the whole table was read back.
    virtual void pidReadComplete() {}
    // Every message frame (MSG): its id and result, shown or not.
    virtual void messageFrame(uint8_t id, uint8_t result) { (void)id, (void)result; }
    // An upgrade-loader reply, after its fields were stored and before its event is set.
    virtual void iapReply(uint8_t command, uint8_t data1, uint16_t data2) { (void)command, (void)data1, (void)data2; }

    // One waveform point for chart slot 0..19, drawn right after the frame that produced it.
    virtual void wavePoint(int slot, int32_t x, float y) { (void)slot, (void)x, (void)y; }
    // The CSV recorder should write one row of the current snapshot.
    virtual void csvRowRequested() {}
    // A whole GPS frame for the route-planning program.
    virtual void gpsForward(std::span<const uint8_t> frame) { (void)frame; }
    // A raw received chunk for the MAVLink monitor (only while its switch is on).
    virtual void mavlinkChunk(std::span<const uint8_t> chunk) { (void)chunk; }

    // Module settings read back from a device. Return true when a page took them; only then
    // is the read-success message shown.
    virtual bool radioLinkSettingsRead(const RadioLinkSettings& s) { return (void)s, false; }
    virtual bool locationSettingsRead(const LocationSettings& s) { return (void)s, false; }
    virtual bool locationSettings2Read(const LocationSettings2& s) { return (void)s, false; }
    // Anchor connection bits from a distance report.
    virtual void anchorActive(uint8_t bits) { (void)bits; }

    // Frame events (see the top of this file). `code` is bytes[2].
    virtual void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) {
        (void)code, (void)bytes, (void)status;
    }
    virtual void strayBytes(std::span<const uint8_t> bytes, StrayKind kind) { (void)bytes, (void)kind; }
};

}  // namespace zyr
