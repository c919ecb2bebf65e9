#include "frame_tap.h"

#include <cstdio>

#include "json_text.h"

namespace zyr::cli {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int hexByte(const std::string& s, std::size_t at) {
    if (at + 1 >= s.size() || hexDigit(s[at]) < 0 || hexDigit(s[at + 1]) < 0) return -1;
    return hexDigit(s[at]) * 16 + hexDigit(s[at + 1]);
}

const char* codeName(uint8_t code) {
    switch (code) {
        case dev::VER: return "VER";
        case dev::STATUS: return "STATUS";
        case dev::SENSER: return "SENSER";
        case dev::RCDATA: return "RCDATA";
        case dev::GPSDATA: return "GPSDATA";
        case dev::POWER: return "POWER";
        case dev::MOTO: return "MOTO";
        case dev::SENSER2: return "SENSER2";
        case dev::FLY_MODEL: return "FLY_MODEL";
        case dev::SPEED: return "SPEED";
        case dev::DISTANCES: return "DISTANCES";
        case dev::LOCATION: return "LOCATION";
        case dev::LOCATION_SET: return "LOCATION_SET";
        case dev::LOCATION_SET2: return "LOCATION_SET2";
        case dev::RADIOLINK_SET: return "RADIOLINK_SET";
        case dev::MSG: return "MSG";
        case dev::CHECK: return "CHECK";
        case dev::IAP_REPLY: return "IAP";
        default:
            if (code >= dev::PID1 && code <= dev::PID6) return "PID";
            if (code >= dev::USER_FIRST && code <= dev::USER_LAST) return "USER";
            return "";
    }
}

std::string codeText(uint8_t code) {
    char t[8];
    std::snprintf(t, sizeof t, "0x%02X", code);
    return t;
}

// The snapshot fields written by a frame of `code`, as a JSON object.
std::string fieldsOf(uint8_t code, Station& st, CliHooks& hooks, const std::vector<std::string>& newMessages) {
    const Telemetry& s = st.snap;
    JsonObject f;
    switch (code) {
        case dev::VER:
            f.add("HARDWARE_TYPE", s.HARDWARE_TYPE).add("VER_HARDWARE", s.VER_HARDWARE).add("VER_SOFTWARE", s.VER_SOFTWARE);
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
        case dev::POWER: f.add("PLANE_VOTAGE", s.PLANE_VOTAGE).add("PLANE_CURRENT", s.PLANE_CURRENT); break;
        case dev::MOTO:
            f.add("MOTO_PWM_1", s.MOTO_PWM_1).add("MOTO_PWM_2", s.MOTO_PWM_2).add("MOTO_PWM_3", s.MOTO_PWM_3);
            f.add("MOTO_PWM_4", s.MOTO_PWM_4).add("MOTO_PWM_5", s.MOTO_PWM_5).add("MOTO_PWM_6", s.MOTO_PWM_6);
            f.add("MOTO_PWM_7", s.MOTO_PWM_7).add("MOTO_PWM_8", s.MOTO_PWM_8);
            break;
        case dev::SENSER2: f.add("ALT_BAR", s.ALT_BAR).add("ALT_CSB", s.ALT_CSB); break;
        case dev::FLY_MODEL:
            f.add("FLY_MODEL_AUX1_LOW", s.FLY_MODEL_AUX1_LOW).add("FLY_MODEL_AUX1_MID", s.FLY_MODEL_AUX1_MID);
            f.add("FLY_MODEL_AUX1_HIG", s.FLY_MODEL_AUX1_HIG).add("FLY_MODEL_AUX2_LOW", s.FLY_MODEL_AUX2_LOW);
            f.add("FLY_MODEL_AUX2_MID", s.FLY_MODEL_AUX2_MID).add("FLY_MODEL_AUX2_HIG", s.FLY_MODEL_AUX2_HIG);
            f.add("FLY_MODEL_AUX3_LOW", s.FLY_MODEL_AUX3_LOW).add("FLY_MODEL_AUX3_MID", s.FLY_MODEL_AUX3_MID);
            f.add("FLY_MODEL_AUX3_HIG", s.FLY_MODEL_AUX3_HIG);
            break;
        case dev::SPEED:
            f.add("PLANE_SPEED_X", s.PLANE_SPEED_X).add("PLANE_SPEED_Y", s.PLANE_SPEED_Y).add("PLANE_SPEED_Z", s.PLANE_SPEED_Z);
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
            if (!newMessages.empty()) f.add("text", newMessages.back());
            break;
        case dev::CHECK:
            f.add("Data_Check_Get_Fream", st.Data_Check_Get_Fream.load()).add("Data_Check_Get", st.Data_Check_Get.load());
            break;
        case dev::IAP_REPLY:
            f.add("Data_IAPCommand", st.Data_IAPCommand.load()).add("Data_IAPCommand_Data1", st.Data_IAPCommand_Data1.load());
            f.add("Data_IAPCommand_Data2", st.Data_IAPCommand_Data2.load());
            break;
        default:
            if (code >= dev::PID1 && code <= dev::PID6) {
                const int n = code - dev::PID1 + 1;
                std::string groups = "[";
                for (int g = 3 * n - 2; g <= 3 * n; ++g) {
                    JsonObject o;
                    o.add("group", g);
                    for (int t = 0; t < 3; ++t) o.add(t == 0 ? "p" : t == 1 ? "i" : "d", hooks.pidEditValue(g, t) & 0xFFFF);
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
    station_.options.sSlider_funframeshow = true;
    station_.options.sSlider_errcodeshow = true;
    messagesSeen_ = hooks_.messages().size();
}

void FrameTap::feed(std::span<const uint8_t> chunk) {
    for (uint8_t b : chunk) feedByte(b);
}

uint8_t FrameTap::byteAt(uint64_t offset) const {
    if (offset < recentStart_ || offset - recentStart_ >= recent_.size()) return 0;
    return recent_[static_cast<std::size_t>(offset - recentStart_)];
}

void FrameTap::feedByte(uint8_t b) {
    recent_.push_back(b);
    ++fed_;
    station_.DATA_ANL(&b, 1);
    takeListing();
    // Whatever the receive road took without listing it: user frames, and zero padding of
    // HID reports.
    unlistedBytes(fed_ - static_cast<uint64_t>(station_.DATA_TEMP_CNT()));
    // Keep only what may still belong to a frame not yet complete.
    while (recentStart_ < consumed_ && !recent_.empty()) {
        recent_.pop_front();
        ++recentStart_;
    }
}

void FrameTap::takeListing() {
    std::string& text = station_.RX2_SHOW_TEMP;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.size() - at >= 5 && text.compare(at + 2, 3, "-*-") == 0) {  // a stray byte
            if (strayRun_ == 0) strayStart_ = consumed_;
            ++strayRun_;
            ++strayBytes_;
            ++consumed_;
            at += 5;
        } else if (text.compare(at, 7, "AA-S-\r\n") == 0) {  // a frame with a wrong checksum
            flushStray();
            JsonObject o;
            o.add("offset", consumed_).add("error", "checksum");
            report(o);
            ++badFrames_;
            ++consumed_;
            at += 7;
        } else {  // an accepted frame: four header bytes, a space, payload and sum
            const std::size_t end = text.find("\r\n", at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end + 2;
            frameRecord(line);
        }
    }
    text.clear();
}

void FrameTap::frameRecord(const std::string& listing) {
    const int code = hexByte(listing, 4), len = hexByte(listing, 6);
    if (code < 0 || len < 0) return;
    flushStray();
    const auto messages = hooks_.messages();
    const std::vector<std::string> newMessages(messages.begin() + static_cast<std::ptrdiff_t>(messagesSeen_), messages.end());
    messagesSeen_ = messages.size();
    JsonObject o;
    o.add("offset", consumed_).add("code", codeText(static_cast<uint8_t>(code)));
    if (const char* name = codeName(static_cast<uint8_t>(code)); *name) o.add("name", name);
    o.add("len", len);
    std::string raw = listing.substr(0, 8) + (listing.size() > 9 ? listing.substr(9) : "");
    o.add("raw", raw);
    if (len >= decoderPayloadLength(static_cast<uint8_t>(code)))
        o.addRaw("fields", fieldsOf(static_cast<uint8_t>(code), station_, hooks_, newMessages));
    else
        o.add("short", true);
    report(o);
    ++frames_;
    consumed_ += static_cast<uint64_t>(len) + kFrameOverhead;
}

void FrameTap::unlistedBytes(uint64_t upTo) {
    if (upTo <= consumed_) return;
    bool zeros = true;
    std::string raw;
    for (uint64_t i = consumed_; i < upTo; ++i) {
        appendHex(raw, byteAt(i));
        zeros = zeros && byteAt(i) == 0;
    }
    if (!zeros) {
        flushStray();
        JsonObject o;
        const uint8_t code = byteAt(consumed_ + 2);
        o.add("offset", consumed_).add("code", codeText(code));
        if (const char* name = codeName(code); *name) o.add("name", name);
        o.add("len", byteAt(consumed_ + 3)).add("raw", raw);
        report(o);
        ++frames_;
    }
    consumed_ = upTo;
}

void FrameTap::flushStray() {
    if (strayRun_ == 0) return;
    JsonObject o;
    o.add("offset", strayStart_).add("stray", strayRun_);
    strayRun_ = 0;
    report(o);
}

void FrameTap::report(JsonObject& o) {
    if (clock) o.add("t", clock(), 6);
    sink_(o.str());
}

void FrameTap::finish() {
    flushStray();
    JsonObject o;
    JsonObject s;
    s.add("bytes", fed_).add("frames", frames_).add("bad_frames", badFrames_).add("stray_bytes", strayBytes_);
    s.add("pending", static_cast<uint64_t>(fed_ - consumed_));
    o.addRaw("summary", s.str());
    sink_(o.str());
}

}  // namespace zyr::cli
