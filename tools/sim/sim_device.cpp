/*
 * Simulates a device that answers a station's frames and emits periodic telemetry, driven entirely
 * by the time its caller passes in. Received bytes go through a parser to one dispatcher, which
 * updates settings, calibration or upgrade state and queues replies by due time. The caller must
 * poll for due replies and call the telemetry tick itself; nothing runs in the background.
 * Telemetry is computed from the motion model, bypasses the reply queue and goes straight to the
 * output. One seeded random generator drives all the injected faults, so the order of calls
 * affects which frames are hit.
 */
#include "sim/sim_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zyr::sim {

namespace {

// Passed as the extra delay of a reply; the device keeps handling other frames meanwhile.
constexpr double kCalibrationSeconds = 0.5;  // time a calibration takes before its MSG
constexpr double kEraseSeconds = 0.3;        // time the loader takes to erase the flash
constexpr uint16_t kVersionHw = 100, kVersionSw = 300, kVersionProto = 400, kVersionBl = 200;

// Clamps before the cast so large values saturate instead of wrapping: 25.0 becomes 2500, while
// 400.0 becomes 32767.
int16_t centi(double v) { return static_cast<int16_t>(std::lround(std::clamp(v * 100.0, -32768.0, 32767.0))); }
// Negative input becomes 0 and anything above 655.35 stays at 65535.
uint16_t centiU(double v) { return static_cast<uint16_t>(std::lround(std::clamp(v * 100.0, 0.0, 65535.0))); }

// Copies the bit pattern without converting the number, so 1.0f gives 0x3F800000.
uint32_t floatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Each group gets different numbers, so a mix-up of groups is visible: group 0 is 100, 20, 0 and
// group 17 is 270, 37, 85.
PidValues defaultPid() {
    PidValues p{};
    for (int g = 0; g < 18; ++g)
        p[g] = {static_cast<uint16_t>(100 + 10 * g), static_cast<uint16_t>(20 + g), static_cast<uint16_t>(5 * g)};
    return p;
}

// Appends the frame a builder of the sample code wrote into `buf`.
void append(std::vector<uint8_t>& out, const uint8_t* buf, std::size_t n) { out.insert(out.end(), buf, buf + n); }

// Every tick: attitude, raw sensors, motors, receiver.
void putEveryTick(const MotionSample& s, std::vector<uint8_t>& out) {
    // One buffer serves every frame here, because append copies the bytes before the next builder
    // overwrites them.
    uint8_t buf[ZYR_DT_FRAME_MAX];
    zyr_dt_status_t status{centi(s.roll), centi(s.pitch),
                           centi(s.yaw),  static_cast<int32_t>(std::lround(s.alt * 100.0)),
                           s.flyMode,     static_cast<uint8_t>(s.armed ? 1 : 0)};
    append(out, buf, zyr_dt_build_status(buf, sizeof buf, &status));
    const double r = s.roll * M_PI / 180.0, p = s.pitch * M_PI / 180.0, y = s.yaw * M_PI / 180.0;
    zyr_dt_sensor_t sensor{};
    const double g = 4096.0;  // counts per g
    // Gravity turned into the body axes. Level flight gives 0, 0, 4096; a roll of 25 degrees with
    // no pitch gives 0, 1731, 3712, so the total stays at 1 g.
    sensor.acc[0] = static_cast<int16_t>(std::lround(-g * std::sin(p)));
    sensor.acc[1] = static_cast<int16_t>(std::lround(g * std::sin(r) * std::cos(p)));
    sensor.acc[2] = static_cast<int16_t>(std::lround(g * std::cos(r) * std::cos(p)));
    // Rates are in degrees per second at 16.4 counts each, so a yaw rate of 12 becomes 197.
    sensor.gyro[0] = static_cast<int16_t>(std::lround(s.rollRate * 16.4));
    sensor.gyro[1] = static_cast<int16_t>(std::lround(s.pitchRate * 16.4));
    sensor.gyro[2] = static_cast<int16_t>(std::lround(s.yawRate * 16.4));
    // The horizontal field has a constant length of 300 and turns with yaw alone; the vertical
    // part is fixed.
    sensor.mag[0] = static_cast<int16_t>(std::lround(300.0 * std::cos(y)));
    sensor.mag[1] = static_cast<int16_t>(std::lround(-300.0 * std::sin(y)));
    sensor.mag[2] = -400;
    append(out, buf, zyr_dt_build_sensor(buf, sizeof buf, &sensor));
    zyr_dt_motor_t motors{};
    // The sample's size sets the copy length, so the frame's array must have room for all its
    // entries.
    std::copy(s.motors.begin(), s.motors.end(), motors.motor);
    append(out, buf, zyr_dt_build_motor(buf, sizeof buf, &motors));
    zyr_dt_rc_t rc{};
    std::copy(s.rc.begin(), s.rc.end(), rc.ch);
    append(out, buf, zyr_dt_build_rcdata(buf, sizeof buf, &rc));
}

// Every fifth tick: power, GPS, altitudes, speed, positioning.
void putEveryFifthTick(const MotionSample& s, double now, bool anchorsOn, std::vector<uint8_t>& out) {
    uint8_t buf[ZYR_DT_FRAME_MAX];
    zyr_dt_power_t power{centiU(s.voltage), centiU(s.current)};
    append(out, buf, zyr_dt_build_power(buf, sizeof buf, &power));
    // The motion model starts with 4 satellites and gains one per second, so the first field
    // changes from 1 to 3 at two seconds. Longitude goes before latitude, both in units of 1e-7
    // degrees.
    zyr_dt_gps_t gps{static_cast<uint8_t>(s.satellites >= 6 ? 3 : 1), s.satellites,
                     static_cast<int32_t>(std::lround(s.lng * 1e7)), static_cast<int32_t>(std::lround(s.lat * 1e7)),
                     centi(s.homeBearing)};
    append(out, buf, zyr_dt_build_gps(buf, sizeof buf, &gps));
    // The first altitude carries a 5 cm ripple. The second stops at 4 m, so at a height of 10 m it
    // reads 400.
    zyr_dt_sensor2_t alts{static_cast<int32_t>(std::lround((s.alt + 0.05 * std::sin(7.0 * now)) * 100.0)),
                          static_cast<uint16_t>(std::lround(std::min(s.alt, 4.0) * 100.0))};
    append(out, buf, zyr_dt_build_sensor2(buf, sizeof buf, &alts));
    zyr_dt_speed_t speed{centi(s.vx), centi(s.vy), centi(s.climb)};
    append(out, buf, zyr_dt_build_speed(buf, sizeof buf, &speed));
    const auto& d = s.anchorDistances;
    // Six set bits, one per distance. Without anchors the mask is 0, but the distances are still
    // filled in.
    zyr_dt_distances_t dist{anchorsOn ? uint8_t{0x3F} : uint8_t{0},
                            centiU(d[0]),
                            centiU(d[1]),
                            centiU(d[2]),
                            centiU(d[3]),
                            centiU(d[4]),
                            centiU(d[5])};
    append(out, buf, zyr_dt_build_distances(buf, sizeof buf, &dist));
    zyr_dt_location_t loc{centi(s.tag[0]), centi(s.tag[1]), centi(s.tag[2])};
    append(out, buf, zyr_dt_build_location(buf, sizeof buf, &loc));
}

// User frames 1 and 2, every fifth tick.
void putUserFrames(const MotionSample& s, double now, uint64_t ticks, std::vector<uint8_t>& out) {
    uint8_t buf[ZYR_DT_FRAME_MAX];
    // User frame 1: Uint8 tick counter, Int16 1000*sin(t), Uint16 throttle,
    //               Int32 time in ms, Float altitude in metres.
    zyr_dt_user_payload_t u;
    // The order of the calls below is the payload layout, 13 bytes in total. The same struct is
    // used for both frames, so it must be initialised again before the second.
    zyr_dt_user_init(&u);
    // Dividing by 5 makes the counter rise by one per user frame, since they go out every fifth
    // tick; it wraps after 256 frames.
    zyr_dt_user_u8(&u, static_cast<uint8_t>(ticks / 5));
    zyr_dt_user_i16(&u, static_cast<int16_t>(std::lround(1000.0 * std::sin(now))));
    zyr_dt_user_u16(&u, s.rc[0]);
    zyr_dt_user_i32(&u, static_cast<int32_t>(std::lround(now * 1000.0)));
    zyr_dt_user_f32bits(&u, floatBits(static_cast<float>(s.alt)));
    append(out, buf, zyr_dt_build_user(buf, sizeof buf, 1, u.data, u.len));
    // User frame 2: five Floats: roll, pitch, yaw, voltage, current.
    zyr_dt_user_init(&u);
    for (double v : {s.roll, s.pitch, s.yaw, s.voltage, s.current})
        zyr_dt_user_f32bits(&u, floatBits(static_cast<float>(v)));
    append(out, buf, zyr_dt_build_user(buf, sizeof buf, 2, u.data, u.len));
}

// Flight mode switch table, once a second at the default rate.
void putFlyModel(std::vector<uint8_t>& out) {
    uint8_t buf[ZYR_DT_FRAME_MAX];
    zyr_dt_fly_model_t modes{0, {{0, 1, 2}, {0, 3, 4}, {1, 2, 3}}};
    append(out, buf, zyr_dt_build_fly_model(buf, sizeof buf, &modes));
}

// MAVLink OPTICAL_FLOW and OPTICAL_FLOW_RAD of the sample.
void putOpticalFlow(MavlinkV1Writer& mavlink, const MotionSample& s, double now, std::vector<uint8_t>& out) {
    // Both messages carry this one timestamp, so a receiver can pair them.
    const uint64_t usec = static_cast<uint64_t>(now * 1e6);
    // The quality swings between 150 and 250, which stays inside a byte.
    OpticalFlow of{usec,
                   static_cast<float>(s.vx),
                   static_cast<float>(s.vy),
                   static_cast<float>(s.alt),
                   static_cast<int16_t>(std::lround(s.vx * 10.0)),
                   static_cast<int16_t>(std::lround(s.vy * 10.0)),
                   0,
                   static_cast<uint8_t>(200 + 50 * std::sin(now))};
    mavlink.opticalFlow(of, out);
    // The 20000 microseconds match one tick at the default 50 Hz and do not follow a changed rate.
    OpticalFlowRad rad{usec,
                       20000,
                       static_cast<float>(0.01 * s.vx),
                       static_cast<float>(0.01 * s.vy),
                       static_cast<float>(s.rollRate * 0.0003),
                       static_cast<float>(s.pitchRate * 0.0003),
                       static_cast<float>(s.yawRate * 0.0003),
                       20000,
                       static_cast<float>(s.alt),
                       2500,
                       0,
                       of.quality};
    mavlink.opticalFlowRad(rad, out);
}

}  // namespace

// The same seed and the same sequence of calls repeat the same faults. The configuration is stored
// first because restoreDefaults reads the room size from it.
SimDevice::SimDevice(const SimConfig& config) : config_(config), rng_(config.seed) {
    zyr_dt_parser_init(&parser_, ZYR_DT_RX_MAX_LEN);
    motion_.setRoom(config.roomWidth, config.roomLength);
    restoreDefaults();
}

// Runs at construction and again on a defaults request. It touches settings only, leaving upgrade
// state and the recorded frames alone.
void SimDevice::restoreDefaults() {
    pid = defaultPid();
    radioLink = {1, 0, 500000, 0, {1, 0, 88}, {1, 0, 88}, 80, 15};
    locationSet = {2, 0, centiU(config_.roomWidth), centiU(config_.roomLength), 0};
    locationSet2 = {0x01, 0, 0, 30920, 0, 0, 0, 500000, 0, 0x05};
}

// Needs both the verbose setting and a callback, so an unset callback is never called.
void SimDevice::note(const std::string& line) {
    if (config_.verbose && verboseLog) verboseLog(line);
}

// Input may be split or joined anywhere, as the parser keeps partial frames between calls. One
// byte can release several frames, so each feed that reports a frame is followed by a loop that
// drains the parser.
void SimDevice::receive(const uint8_t* data, std::size_t n, double now) {
    if (config_.linkRate > 0.0) {
        // Every byte takes its time on the wire; a frame is complete when its last byte is in.
        const double perByte = 1.0 / config_.linkRate;
        // Bytes queue behind those still arriving. At 1000 bytes per second, 10 bytes at time 0
        // finish at 0.01 s, and 10 more handed in at 0.005 s finish at 0.02 s.
        double t = std::max(now, rxBusyUntil_);
        for (std::size_t i = 0; i < n; ++i) {
            t += perByte;
            if (!zyr_dt_parser_feed(&parser_, data[i])) continue;
            do handleFrame(parser_.frame, t);
            while (zyr_dt_parser_next(&parser_));
        }
        // Saved even when no frame was completed, so the rest of a split frame continues from the
        // right time.
        rxBusyUntil_ = t;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!zyr_dt_parser_feed(&parser_, data[i])) continue;
        do handleFrame(parser_.frame, now);
        while (zyr_dt_parser_next(&parser_));
    }
}

// Puts a reply in the queue with its due time; nothing is sent until takeDueReplies collects it. A
// fault with probability 0 draws no random number, so it leaves the sequence seen by the other
// faults unchanged.
void SimDevice::reply(const uint8_t* frame, std::size_t n, double now, double extraDelay) {
    if (config_.silent) return;
    if (config_.dropReplies > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < config_.dropReplies) {
        note("  (reply dropped)");
        return;
    }
    // The operation's own delay and the configured one add up: 0.5 s and 200 ms give 0.7 s after
    // now.
    double due = now + extraDelay + config_.delayRepliesMs / 1000.0;
    if (config_.lateReplies > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < config_.lateReplies)
        due += config_.lateReplyMs / 1000.0;
    // Replies leave in the order they were created, each after the one before. At 1000 bytes per
    // second, two 10-byte replies both ready at 1.0 s fall due at 1.01 and 1.02 s. A late reply
    // therefore holds up those behind it, whereas without a link rate they can overtake it.
    if (config_.linkRate > 0.0) {
        due = std::max(due, txBusyUntil_) + static_cast<double>(n) / config_.linkRate;
        txBusyUntil_ = due;
    }
    // Keep replies in due order; equal times keep their order of creation.
    auto at =
        std::upper_bound(pending_.begin(), pending_.end(), due, [](double d, const Pending& p) { return d < p.due; });
    // The bytes are copied, so callers may reuse their stack buffer at once.
    pending_.insert(at, Pending{due, std::vector<uint8_t>(frame, frame + n)});
}

void SimDevice::replyMsg(uint8_t id, uint8_t result, double now, double extraDelay) {
    uint8_t buf[ZYR_DT_FRAME_MAX];
    reply(buf, zyr_dt_build_msg(buf, sizeof buf, id, result), now, extraDelay);
}

// The queue is sorted by due time, so looking at the front is enough. Each reply gets its own
// chance of damage.
void SimDevice::takeDueReplies(double now, std::vector<uint8_t>& out) {
    while (!pending_.empty() && pending_.front().due <= now) {
        const std::size_t from = out.size();
        out.insert(out.end(), pending_.front().bytes.begin(), pending_.front().bytes.end());
        damage(out, from);
        pending_.pop_front();
    }
}

// Lets the caller time its next poll; the negative value cannot be confused with a due time
// counted from 0.
double SimDevice::nextReplyDue() const { return pending_.empty() ? -1.0 : pending_.front().due; }

// Flips a single bit somewhere in the bytes from `from` to the end. The empty check matters
// because the size minus one below would otherwise wrap around.
void SimDevice::damage(std::vector<uint8_t>& out, std::size_t from) {
    if (config_.corrupt <= 0.0 || out.size() <= from) return;
    if (std::uniform_real_distribution<double>(0.0, 1.0)(rng_) >= config_.corrupt) return;
    const std::size_t at = from + std::uniform_int_distribution<std::size_t>(0, out.size() - from - 1)(rng_);
    // The mask has exactly one bit set, so the chosen byte is certain to change.
    out[at] ^= static_cast<uint8_t>(1u << std::uniform_int_distribution<int>(0, 7)(rng_));
}

// Decoders are tried in turn and the first to accept the frame decides what happens. A frame that
// none accepts is still counted, but gets no answer.
void SimDevice::handleFrame(const zyr_dt_frame_t& f, double now) {
    framesReceived[f.code] += 1;
    if (config_.verbose && verboseLog) describe(f);
    uint8_t buf[ZYR_DT_FRAME_MAX];
    uint8_t byte;
    zyr_dt_pid_t pidFrame;
    zyr_dt_rc_t rc;
    zyr_dt_camera_t cam;
    if (zyr_dt_decode_request(&f, &byte)) {
        handleRequest(byte, now);
    } else if (zyr_dt_decode_command(&f, &byte)) {
        handleCommand(byte, now);
    } else if (zyr_dt_decode_pid(&f, &pidFrame)) {
        // Store the values, then acknowledge with the frame's code and SUM.
        for (int k = 0; k < 3; ++k) {
            const zyr_dt_pid_group_t& g = pidFrame.group[k];
            // Three groups per frame, with frames numbered from 1: frame 2 with k = 1 lands in
            // pid[4]. The index stays within the 18 groups only for frames 1 to 6.
            pid[3 * (pidFrame.frame - 1) + k] = {g.p, g.i, g.d};
        }
        reply(buf, zyr_dt_build_check(buf, sizeof buf, f.code, f.sum), now);
    } else if (zyr_dt_decode_control(&f, &rc)) {
        // Control and camera frames are recorded and get no reply.
        controlFrames.push_back(rc);
    } else if (zyr_dt_decode_camera(&f, &cam)) {
        cameraFrames.push_back(cam);
    } else if (zyr_dt_decode_radiolink(&f, &radioLink)) {
        // The decoder wrote straight into the stored settings, so they are already in force when
        // the confirmation is queued.
        replyMsg(ZYR_DT_MSG_RADIOLINK, ZYR_DT_MSG_RES_RADIOLINK_SET, now);
    } else if (zyr_dt_decode_location_set(&f, &locationSet)) {
        // The motion model works in metres, so 500 cm becomes 5.0 and later tag positions and
        // distances use the new room.
        motion_.setRoom(locationSet.width_cm / 100.0, locationSet.length_cm / 100.0);
        replyMsg(ZYR_DT_MSG_LOCATION, ZYR_DT_MSG_RES_LOCATION_SET, now);
    } else if (zyr_dt_decode_location_set2(&f, &locationSet2)) {
        replyMsg(ZYR_DT_MSG_LOCATION, ZYR_DT_MSG_RES_LOCATION_SET2, now);
    } else if (f.code == ZYR_DT_FC_IAP || f.code == ZYR_DT_FC_IMAGE) {
        handleIap(f, now);
    }
}

void SimDevice::handleRequest(uint8_t req, double now) {
    uint8_t buf[ZYR_DT_FRAME_MAX];
    switch (req) {
        case ZYR_DT_REQ_PID:
            // Sends all 18 groups as six separate replies, using the same index rule as the
            // storing side in handleFrame.
            for (uint8_t n = 1; n <= 6; ++n) {
                zyr_dt_pid_t p{};
                p.frame = n;
                for (int k = 0; k < 3; ++k) {
                    const auto& v = pid[3 * (n - 1) + k];
                    p.group[k] = {v[0], v[1], v[2]};
                }
                reply(buf, zyr_dt_build_pid(buf, sizeof buf, &p), now);
            }
            break;
        case ZYR_DT_REQ_VERSION: {
            // Software version 0 tells the station that the loader is running instead of the
            // firmware. The typed zero keeps the expression 16 bits wide, which brace
            // initialisation requires.
            zyr_dt_version_t v{config_.hardwareType, kVersionHw, upgrade.inBootloader ? uint16_t{0} : kVersionSw,
                               kVersionProto, kVersionBl};
            reply(buf, zyr_dt_build_version(buf, sizeof buf, &v), now);
            break;
        }
        case ZYR_DT_REQ_RADIOLINK_SET:
            reply(buf, zyr_dt_build_radiolink(buf, sizeof buf, &radioLink), now);
            break;
        case ZYR_DT_REQ_LOCATION_SET:
            // One request yields two replies, each subject to the drop and delay faults on its
            // own.
            reply(buf, zyr_dt_build_location_set(buf, sizeof buf, &locationSet), now);
            reply(buf, zyr_dt_build_location_set2(buf, sizeof buf, &locationSet2), now);
            break;
        case ZYR_DT_REQ_DEFAULTS:
            restoreDefaults();
            // Just these two hardware types confirm the reset; on others it happens without a
            // message.
            if (config_.hardwareType == ZYR_DT_HW_RADIOLINK)
                replyMsg(ZYR_DT_MSG_RADIOLINK, ZYR_DT_MSG_RES_DEFAULTS, now);
            if (config_.hardwareType == ZYR_DT_HW_LOCATION) replyMsg(ZYR_DT_MSG_LOCATION, ZYR_DT_MSG_RES_DEFAULTS, now);
            break;
        default:
            break;
    }
}

void SimDevice::handleCommand(uint8_t cmd, double now) {
    // Recorded before the switch, so unknown commands also appear in the list.
    calibrations.push_back(cmd);
    switch (cmd) {
        case ZYR_DT_CMD_CAL_ACC:
            replyMsg(ZYR_DT_MSG_CAL_ACC, ZYR_DT_MSG_RES_DONE, now, kCalibrationSeconds);
            break;
        case ZYR_DT_CMD_CAL_GYRO:
            replyMsg(ZYR_DT_MSG_CAL_GYRO, ZYR_DT_MSG_RES_DONE, now, kCalibrationSeconds);
            break;
        case ZYR_DT_CMD_CAL_MAG:
            replyMsg(ZYR_DT_MSG_CAL_MAG, ZYR_DT_MSG_RES_DONE, now, kCalibrationSeconds);
            break;
        case ZYR_DT_CMD_CAL_BARO:
            break;  // done silently: the station shows no message for it
        case ZYR_DT_CMD_CAL6_EXIT:
            sixFaceStep = 0;
            break;
        default:
            if (cmd >= ZYR_DT_CMD_CAL6_FACE1 && cmd <= ZYR_DT_CMD_CAL6_FACE6) {
                // Faces must come in order; a face out of turn starts the sequence again.
                const int face = cmd - ZYR_DT_CMD_CAL6_FACE1 + 1;
                // With three faces done, face 4 moves on to 4, face 1 begins a new run at 1, and
                // face 6 falls back to 0.
                sixFaceStep = (face == sixFaceStep + 1) ? face : (face == 1 ? 1 : 0);
                if (sixFaceStep == 6) {
                    // Cleared at once so that another run can start; completion is reported with
                    // the same message as the plain accelerometer calibration.
                    sixFaceStep = 0;
                    replyMsg(ZYR_DT_MSG_CAL_ACC, ZYR_DT_MSG_RES_DONE, now, kCalibrationSeconds);
                }
            }
            break;
    }
}

// Upgrade steps depend on earlier ones: restart enters the loader, erase needs the loader, and
// image blocks and the finish frame need a successful erase. A step out of turn gets no reply.
void SimDevice::handleIap(const zyr_dt_frame_t& f, double now) {
    uint8_t buf[ZYR_DT_FRAME_MAX];
    zyr_dt_iap_t iap;
    zyr_dt_image_t block;
    if (zyr_dt_decode_iap(&f, &iap)) {
        if (iap.command == ZYR_DT_IAP_RESTART) {
            // Replaces the whole state, so an earlier image or verdict cannot leak into the new
            // attempt.
            upgrade = UpgradeState{};
            upgrade.inBootloader = true;
            reply(buf, zyr_dt_build_upgrade_reply(buf, sizeof buf, ZYR_DT_IAP_RESTART, 0), now);
        } else if (iap.command == ZYR_DT_IAP_ERASE && upgrade.inBootloader) {
            upgrade.image.clear();
            // Makes block 1 the next one accepted.
            upgrade.blocksWritten = 0;
            const uint8_t result = config_.eraseFails ? ZYR_DT_IAP_ERASE_FAILED : ZYR_DT_IAP_ERASE_OK;
            // After a failed erase this stays false, so later blocks and the finish frame are
            // ignored.
            upgrade.erased = !config_.eraseFails;
            reply(buf, zyr_dt_build_upgrade_reply(buf, sizeof buf, ZYR_DT_IAP_ERASE, result), now, kEraseSeconds);
        } else if (iap.command == ZYR_DT_IAP_FINISH && upgrade.erased && !upgrade.finished) {
            // The finish frame comes three times; the first one decides.
            upgrade.finished = true;
            upgrade.finishLen = iap.image_len;
            upgrade.finishCrc = iap.image_crc;
            // Calculated over the bytes actually stored, so a lost block shows up as a mismatch.
            const uint16_t crc = zyr_dt_crc16(ZYR_DT_CRC16_INIT, upgrade.image.data(), upgrade.image.size());
            upgrade.finishOk = iap.image_len == upgrade.image.size() && iap.image_crc == crc;
            // A rejected image keeps the device in the loader. No reply is sent for the finish
            // frame, so the station sees the outcome through the version request.
            upgrade.inBootloader = !upgrade.finishOk || config_.staysInLoader;
            note(upgrade.finishOk ? "  image complete: length and CRC match, starting it"
                                  : "  image rejected: length or CRC does not match");
        }
    } else if (zyr_dt_decode_image(&f, &block) && upgrade.erased) {
        // Both faults return before the block is stored or acknowledged, so to the station it
        // looks as if the frame never arrived.
        if (config_.ignoreImageFrame != 0 && block.number == config_.ignoreImageFrame) return;
        if (config_.dropImageFrames > 0.0 &&
            std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < config_.dropImageFrames) {
            note("  (image frame lost on the way)");
            return;
        }
        // A lost reply makes the station send a block again: write each number once.
        if (block.number == upgrade.blocksWritten + 1) {
            upgrade.image.insert(upgrade.image.end(), block.data, block.data + block.len);
            upgrade.blocksWritten = block.number;
        }
        // A repeated block is acknowledged again without being stored twice. With 7 blocks
        // written, block 7 again just gets this reply, while block 8 is appended first.
        reply(buf, zyr_dt_build_upgrade_reply(buf, sizeof buf, ZYR_DT_IAP_DATA, 0), now);
    }
}

void SimDevice::telemetryTick(double now, std::vector<uint8_t>& out) {
    const MotionSample s = motion_.at(now);
    // The frame count below starts here. It reads the function code at offset 2 and the payload
    // length at offset 3, then skips the payload plus 5 bytes, so a 13-byte payload moves it on by
    // 18.
    const std::size_t from = out.size();
    putEveryTick(s, out);
    // Tick 0 passes this test and the one for 50, so the first tick carries every kind of frame.
    // At 50 Hz these groups then go out ten times a second.
    if (ticks % 5 == 0) {
        putEveryFifthTick(s, now, locationSet2.anchor_enable != 0, out);
        putUserFrames(s, now, ticks, out);
    }
    if (ticks % 50 == 0) putFlyModel(out);
    // Count the frames of this tick (whole frames, back to back, before any damage).
    for (std::size_t i = from; i + 4 <= out.size(); i += 5u + out[i + 3]) telemetrySent[out[i + 2]] += 1;
    // MAVLink packets are added after the count because they have a different layout, which that
    // loop could not step through.
    if (config_.mavlink) {
        if (ticks % 50 == 0) mavlink_.heartbeat(out);
        putOpticalFlow(mavlink_, s, now, out);
    }
    // Called once for the whole tick, so at most one bit is flipped across all its frames.
    damage(out, from);
    ++ticks;
}

void SimDevice::describe(const zyr_dt_frame_t& f) {
    std::string line;
    // The longest header, with a length of 255, takes 14 characters and the terminator, so it
    // fits.
    char part[16];
    std::snprintf(part, sizeof part, "rx %02X len %u:", f.code, f.len);
    line = part;
    for (uint8_t i = 0; i < f.len; ++i) {
        std::snprintf(part, sizeof part, " %02X", f.payload[i]);
        line += part;
    }
    const char* what = "";
    switch (f.code) {
        case ZYR_DT_FC_COMMAND:
            what = "calibration command";
            break;
        case ZYR_DT_FC_REQUEST:
            what = "request";
            break;
        case ZYR_DT_FC_CONTROL:
            what = "control channels";
            break;
        case ZYR_DT_FC_CAMERA:
            what = "camera targets";
            break;
        case ZYR_DT_FC_LOCATION_SET:
            what = "positioning settings";
            break;
        case ZYR_DT_FC_LOCATION_SET2:
            what = "positioning advanced settings";
            break;
        case ZYR_DT_FC_RADIOLINK_SET:
            what = "radio link settings";
            break;
        case ZYR_DT_FC_IAP:
            what = "upgrade command";
            break;
        case ZYR_DT_FC_IMAGE:
            what = "firmware block";
            break;
        default:
            if (f.code >= ZYR_DT_FC_PID1 && f.code <= ZYR_DT_FC_PID6) what = "PID frame";
            break;
    }
    // Calls the callback without checking it; handleFrame has done so before coming here. An
    // unknown code prints empty brackets.
    verboseLog(line + "  (" + what + ")");
}

}  // namespace zyr::sim
