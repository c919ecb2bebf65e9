/*
 * Turns the station's receive events into JSON lines for a sink. feed hands bytes to the station,
 * whose events come back through the hooks as frameAccepted and strayBytes. Both advance
 * consumed_, which supplies the offset of the next record, so each event has to add exactly the
 * bytes it is done with. Stray bytes are gathered into a run that is written out before the next
 * frame record or by finish, which keeps the records in stream order.
 */
#include "cli/frame_tap.h"

#include <cstdio>

#include "protocol/json_text.h"

namespace zyr::cli {

namespace {

std::string codeText(uint8_t code) {
    char t[8];
    std::snprintf(t, sizeof t, "0x%02X", code);
    return t;
}

// The snapshot fields written by a frame of `code`, as a JSON object.
// `newMessage` is the message box text the frame caused, if any.
std::string fieldsOf(uint8_t code, Station& st, CliHooks& hooks, const std::string* newMessage) {
    // The values are read from the live snapshot, not from the frame's bytes, so this has to run
    // before another frame overwrites them.
    const Telemetry& s = st.snap;
    JsonObject f;
    switch (code) {
        case dev::VER:
            f.add("HARDWARE_TYPE", s.HARDWARE_TYPE)
                .add("VER_HARDWARE", s.VER_HARDWARE)
                .add("VER_SOFTWARE", s.VER_SOFTWARE);
            f.add("VER_PROTOCOL", s.VER_PROTOCOL).add("VER_BOOTLOADER", s.VER_BOOTLOADER);
            break;
        case dev::STATUS:
            f.add("ANGLE_X", s.ANGLE_X).add("ANGLE_Y", s.ANGLE_Y).add("ANGLE_Z", s.ANGLE_Z).add("ALT_USE", s.ALT_USE);
            f.add("FLY_MODEL", s.FLY_MODEL).add("FLY_ARMED", s.FLY_ARMED);
            break;
        case dev::SENSER:
            f.add("ACC_X", s.ACC_X).add("ACC_Y", s.ACC_Y).add("ACC_Z", s.ACC_Z);
            f.add("GYRO_X", s.GYRO_X).add("GYRO_Y", s.GYRO_Y).add("GYRO_Z", s.GYRO_Z);
            f.add("MAG_X", s.MAG_X).add("MAG_Y", s.MAG_Y).add("MAG_Z", s.MAG_Z);
            break;
        case dev::RCDATA:
            f.add("RC_THROT", s.RC_THROT).add("RC_YAW", s.RC_YAW).add("RC_ROLL", s.RC_ROLL).add("RC_PITCH", s.RC_PITCH);
            f.add("RC_AUX1", s.RC_AUX1).add("RC_AUX2", s.RC_AUX2).add("RC_AUX3", s.RC_AUX3);
            f.add("RC_AUX4", s.RC_AUX4).add("RC_AUX5", s.RC_AUX5).add("RC_AUX6", s.RC_AUX6);
            break;
        case dev::GPSDATA:
            f.add("Sta", s.Gps_Data.Sta).add("Svn", s.Gps_Data.Svn).add("Lat", s.Gps_Data.Lat, 10);
            f.add("Lng", s.Gps_Data.Lng, 10).add("RtA", s.Gps_Data.RtA);
            break;
        case dev::POWER:
            f.add("PLANE_VOTAGE", s.PLANE_VOTAGE).add("PLANE_CURRENT", s.PLANE_CURRENT);
            break;
        case dev::MOTO:
            f.add("MOTO_PWM_1", s.MOTO_PWM_1).add("MOTO_PWM_2", s.MOTO_PWM_2).add("MOTO_PWM_3", s.MOTO_PWM_3);
            f.add("MOTO_PWM_4", s.MOTO_PWM_4).add("MOTO_PWM_5", s.MOTO_PWM_5).add("MOTO_PWM_6", s.MOTO_PWM_6);
            f.add("MOTO_PWM_7", s.MOTO_PWM_7).add("MOTO_PWM_8", s.MOTO_PWM_8);
            break;
        case dev::SENSER2:
            f.add("ALT_BAR", s.ALT_BAR).add("ALT_CSB", s.ALT_CSB);
            break;
        case dev::FLY_MODEL:
            f.add("FLY_MODEL_AUX1_LOW", s.FLY_MODEL_AUX1_LOW).add("FLY_MODEL_AUX1_MID", s.FLY_MODEL_AUX1_MID);
            f.add("FLY_MODEL_AUX1_HIG", s.FLY_MODEL_AUX1_HIG).add("FLY_MODEL_AUX2_LOW", s.FLY_MODEL_AUX2_LOW);
            f.add("FLY_MODEL_AUX2_MID", s.FLY_MODEL_AUX2_MID).add("FLY_MODEL_AUX2_HIG", s.FLY_MODEL_AUX2_HIG);
            f.add("FLY_MODEL_AUX3_LOW", s.FLY_MODEL_AUX3_LOW).add("FLY_MODEL_AUX3_MID", s.FLY_MODEL_AUX3_MID);
            f.add("FLY_MODEL_AUX3_HIG", s.FLY_MODEL_AUX3_HIG);
            break;
        case dev::SPEED:
            f.add("PLANE_SPEED_X", s.PLANE_SPEED_X)
                .add("PLANE_SPEED_Y", s.PLANE_SPEED_Y)
                .add("PLANE_SPEED_Z", s.PLANE_SPEED_Z);
            break;
        case dev::DISTANCES:
            f.add("RADIO_DIST_FL", s.RADIO_DIST_FL).add("RADIO_DIST_FR", s.RADIO_DIST_FR);
            f.add("RADIO_DIST_BL", s.RADIO_DIST_BL).add("RADIO_DIST_BR", s.RADIO_DIST_BR);
            f.add("RADIO_ALT_L_1", s.RADIO_ALT_L_1).add("RADIO_ALT_L_2", s.RADIO_ALT_L_2);
            break;
        case dev::LOCATION:
            f.add("RADIO_LOC_X", s.RADIO_LOC_X).add("RADIO_LOC_Y", s.RADIO_LOC_Y).add("RADIO_LOC_Z", s.RADIO_LOC_Z);
            break;
        case dev::MSG:
            // Without a new message the fields object stays empty.
            if (newMessage) f.add("text", *newMessage);
            break;
        case dev::CHECK:
            f.add("Data_Check_Get_Fream", st.Data_Check_Get_Fream.load())
                .add("Data_Check_Get", st.Data_Check_Get.load());
            break;
        case dev::IAP_REPLY:
            f.add("Data_IAPCommand", st.Data_IAPCommand.load())
                .add("Data_IAPCommand_Data1", st.Data_IAPCommand_Data1.load());
            f.add("Data_IAPCommand_Data2", st.Data_IAPCommand_Data2.load());
            break;
        default:
            // Each PID code covers three groups: PID2 gives n = 2 and groups 4 to 6, PID6 gives 16
            // to 18. This relies on the six codes being consecutive. A code that matches nothing
            // yields an empty object.
            if (code >= dev::PID1 && code <= dev::PID6) {
                const int n = code - dev::PID1 + 1;
                std::string groups = "[";
                for (int g = 3 * n - 2; g <= 3 * n; ++g) {
                    JsonObject o;
                    o.add("group", g);
                    // The mask keeps the low 16 bits, so a value of -1 is written as 65535.
                    for (int t = 0; t < 3; ++t)
                        o.add(t == 0 ? "p" : t == 1 ? "i" : "d", hooks.pidEditValue(g, t) & 0xFFFF);
                    groups += (g > 3 * n - 2 ? "," : "") + o.str();
                }
                f.addRaw("groups", groups + "]");
            }
            break;
    }
    return f.str();
}

}  // namespace

FrameTap::FrameTap(Station& station, CliHooks& hooks, Sink sink)
    : station_(station), hooks_(hooks), sink_(std::move(sink)) {
    // Messages shown before the tap existed must not be credited to its first frame.
    messagesSeen_ = hooks_.messageCount();
    hooks_.setFrameListener(this);
}

// The hooks hold a plain pointer to this object, so they must outlive it and be told when it goes.
FrameTap::~FrameTap() { hooks_.setFrameListener(nullptr); }

void FrameTap::feed(std::span<const uint8_t> chunk) {
    // Counted before the station sees the chunk, because the events raised from it advance
    // consumed_, which must not overtake fed_.
    fed_ += chunk.size();
    station_.DATA_ANL(chunk);
}

void FrameTap::frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) {
    // An open stray run lies before this frame, so its record has to come first.
    flushStray();
    if (status == FrameStatus::BadChecksum) {
        // Only the first byte is done with: the road looks for a frame again from the next.
        JsonObject o;
        o.add("offset", consumed_).add("error", "checksum");
        report(o);
        ++badFrames_;
        // After a bad frame at offset 40 the next event starts at 41; the frame's other bytes are
        // accounted for by later events. The skipped byte is not added to the stray count.
        ++consumed_;
        return;
    }
    frameRecord(code, bytes, status);
    // Advanced only after the record is written, since the record uses consumed_ as its offset: a
    // 9-byte frame at 12 is reported at 12 and leaves 21.
    consumed_ += bytes.size();
}

void FrameTap::strayBytes(std::span<const uint8_t> bytes, StrayKind kind) {
    // Zero padding of HID reports is passed over without a record.
    if (kind == StrayKind::Noise) {
        // A run can grow over several calls, so only the first sets its start. Padding in between
        // does not end it: 3 bytes of noise at offset 10, 4 of padding and 2 of noise give offset
        // 10 and stray 5.
        if (strayRun_ == 0) strayStart_ = consumed_;
        strayRun_ += bytes.size();
        strayBytes_ += bytes.size();
    }
    // Padding counts here too, or the offsets of all later records would be too low.
    consumed_ += bytes.size();
}

void FrameTap::frameRecord(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) {
    const std::string* newMessage = nullptr;
    if (hooks_.messageCount() > messagesSeen_) newMessage = &hooks_.lastMessage();
    // Brought up to date on every frame record, whatever its code, so a message caused by one
    // frame is not credited to a later MSG frame.
    messagesSeen_ = hooks_.messageCount();
    JsonObject o;
    o.add("offset", consumed_).add("code", codeText(code));
    // A code without a table entry is still recorded, just without a name.
    if (const FunctionCode* fc = deviceCode(code)) o.add("name", fc->name);
    // Taken from the frame's fourth byte, not from the size of the span, which must therefore hold
    // at least four bytes.
    o.add("len", static_cast<int>(bytes[3]));
    std::string raw;
    appendHex(raw, bytes.data(), bytes.size());
    o.add("raw", raw);
    // User frames and the codes above them carry no snapshot fields here: their layout
    // lives in the window's user-frame table.
    if (status == FrameStatus::Short)
        o.add("short", true);
    else if (code < dev::USER_FIRST)
        o.addRaw("fields", fieldsOf(code, station_, hooks_, newMessage));
    report(o);
    // Short frames are counted as well; those with a bad checksum have their own counter.
    ++frames_;
}

void FrameTap::flushStray() {
    if (strayRun_ == 0) return;
    JsonObject o;
    o.add("offset", strayStart_).add("stray", strayRun_);
    // Cleared so that the next noise starts a new run; the total in strayBytes_ stays.
    strayRun_ = 0;
    report(o);
}

void FrameTap::report(JsonObject& o) {
    // The time is that of the report, so a stray run carries the moment it was closed, not the
    // moment its bytes came in.
    if (clock) o.add("t", clock(), 6);
    sink_(o.str());
}

void FrameTap::finish() {
    flushStray();
    JsonObject o;
    JsonObject s;
    s.add("bytes", fed_).add("frames", frames_).add("bad_frames", badFrames_).add("stray_bytes", strayBytes_);
    // Bytes fed that no event has covered yet, such as a frame cut off at the end: 100 fed and 94
    // consumed leave 6.
    s.add("pending", static_cast<uint64_t>(fed_ - consumed_));
    o.addRaw("summary", s.str());
    // Goes straight to the sink, so the summary has no "t" even with a clock set.
    sink_(o.str());
}

}  // namespace zyr::cli
