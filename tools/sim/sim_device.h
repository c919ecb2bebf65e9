// The simulated flight controller itself, free of Qt and of any transport: bytes from the
// station go in, telemetry and replies come out. Built on the device-side sample code, so
// the sample code is exercised by every test that talks to the simulator.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ZYR_DT.h"
#include "sim/mavlink_v1.h"
#include "sim/sim_motion.h"

namespace zyr::sim {

struct SimConfig {
    double rateHz = 50.0;  // telemetry ticks per second; 0 sends no telemetry
    uint8_t hardwareType = ZYR_DT_HW_FC;
    bool mavlink = false;      // also send MAVLink v1 HEARTBEAT and optical flow
    double dropReplies = 0.0;  // probability that a reply is not sent
    int delayRepliesMs = 0;    // extra delay before every reply
    double corrupt = 0.0;      // probability that an outgoing frame has one byte damaged
    bool silent = false;       // listen, never answer
    uint32_t seed = 1;
    bool verbose = false;    // describe every received frame
    double roomWidth = 5.0;  // positioning room, metres (left-right and front-back)
    double roomLength = 5.0;
    // Upgrade loader faults: report the erase as failed; never answer image frame k (0: none).
    bool eraseFails = false;
    int ignoreImageFrame = 0;
    // The loader keeps running after a good finish frame (its version report stays 0).
    bool staysInLoader = false;
    // Lossy line faults: the probability that an image-data frame is lost before the loader
    // sees it, and that a reply is held back lateReplyMs more than the others.
    double dropImageFrames = 0.0;
    double lateReplies = 0.0;
    int lateReplyMs = 0;
    // Link speed in bytes per second in each direction (0: unlimited). A frame is handled
    // once its last byte has arrived, and replies leave one after another at this rate.
    double linkRate = 0.0;
};

// Upgrade loader state: the image received so far and the finish frame's verdict.
struct UpgradeState {
    bool inBootloader = false;
    bool erased = false;
    std::vector<uint8_t> image;
    uint16_t blocksWritten = 0;
    bool finished = false;
    bool finishOk = false;  // length and CRC-16/ARC matched
    uint32_t finishLen = 0;
    uint16_t finishCrc = 0;
};

using PidValues = std::array<std::array<uint16_t, 3>, 18>;

class SimDevice {
public:
    explicit SimDevice(const SimConfig& config = {});

    // Bytes from the station, received at `now` seconds. Answers are queued, due after the
    // configured delay (and, for slow operations like calibration and erase, their own).
    void receive(const uint8_t* data, std::size_t n, double now);
    // Telemetry of one tick at `now` seconds, appended to `out`.
    void telemetryTick(double now, std::vector<uint8_t>& out);
    // Replies whose time has come, appended to `out`.
    void takeDueReplies(double now, std::vector<uint8_t>& out);
    // Seconds at which the next queued reply falls due, or a negative value when none waits.
    double nextReplyDue() const;

    SimConfig& config() { return config_; }
    std::function<void(const std::string&)> verboseLog;

    // Device state, for tests and the demo.
    PidValues pid{};
    zyr_dt_radiolink_t radioLink{};
    zyr_dt_location_set_t locationSet{};
    zyr_dt_location_set2_t locationSet2{};
    UpgradeState upgrade;
    std::vector<zyr_dt_rc_t> controlFrames;
    std::vector<zyr_dt_camera_t> cameraFrames;
    std::vector<uint8_t> calibrations;          // calibration command bytes in order of arrival
    std::map<uint8_t, int> framesReceived;      // by function code
    std::map<uint8_t, uint64_t> telemetrySent;  // telemetry and user frames built, by function code
    int sixFaceStep = 0;                        // faces accepted in order so far
    uint64_t ticks = 0;

private:
    void handleFrame(const zyr_dt_frame_t& f, double now);
    void handleRequest(uint8_t req, double now);
    void handleCommand(uint8_t cmd, double now);
    void handleIap(const zyr_dt_frame_t& f, double now);
    void reply(const uint8_t* frame, std::size_t n, double now, double extraDelay = 0.0);
    void replyMsg(uint8_t id, uint8_t result, double now, double extraDelay = 0.0);
    void describe(const zyr_dt_frame_t& f);
    void note(const std::string& line);
    void restoreDefaults();
    void damage(std::vector<uint8_t>& out, std::size_t from);

    struct Pending {
        double due;
        std::vector<uint8_t> bytes;
    };
    SimConfig config_;
    zyr_dt_parser_t parser_{};
    std::deque<Pending> pending_;
    double rxBusyUntil_ = 0.0;  // with a link rate: when the bytes received so far have arrived
    double txBusyUntil_ = 0.0;  // and when the replies queued so far have left
    std::mt19937 rng_;
    Motion motion_;
    MavlinkV1Writer mavlink_;
};

}  // namespace zyr::sim
