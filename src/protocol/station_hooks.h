// The one way the protocol core reaches the outside world. The main window implements it;
// tests record it; the command-line tool and the benchmarks use their own small sinks.
// Every call except logLine() is made on the thread that runs the receive road. logLine()
// may also come from the PID writer thread, so implementations must accept it from any
// thread and keep the order of lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "module_settings.h"

namespace zyr {

// Texts of the version labels, rewritten after every VER frame.
struct VersionLabels {
    std::string lbl_hw_type;  // "硬件名称：…"
    std::string lbl_hw_ver;   // "硬件版本：V1.00"
    std::string lbl_sw_ver;   // "软件版本：V…"
    std::string lbl_pt_ver;   // "软件协议版本：V…"
    std::string lbl_bl_ver;   // "Bootloader版本：V…"
};

class StationHooks {
public:
    virtual ~StationHooks() = default;

    // A line for the log pane. Any thread.
    virtual void logLine(std::string_view text) { (void)text; }
    // A message for the user; it must not block the receive road.
    virtual void messageBox(std::string_view text) { (void)text; }
    virtual void versionLabels(const VersionLabels& labels) { (void)labels; }

    // PID spin edits: group 1..18, term 0 = P, 1 = I, 2 = D.
    virtual void setPidEditValue(int group, int term, int value) { (void)group, (void)term, (void)value; }
    virtual int pidEditValue(int group, int term) { return (void)group, (void)term, 0; }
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
};

}  // namespace zyr
