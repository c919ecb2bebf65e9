// What the station exchanges with the camera tracking program, as plain data: the report
// of the two targets' positions, the target state derived from it (distance and the
// bearing from target 1 to target 2), the device frame 0x20 that forwards it to the flight
// controller, the command messages to the camera program, and the stream framers both
// ends use to cut a local-socket byte stream into messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace zyr::cam {

using Bytes = std::vector<uint8_t>;

// Every message in both directions starts with these four bytes and a command byte.
inline constexpr std::array<uint8_t, 4> kMagic{'Z', 'Y', 'R', ':'};

inline constexpr uint8_t kCmdTracking = 0x01;       // station -> camera: tracking parameters
inline constexpr uint8_t kCmdCameraStart = 0x02;    // station -> camera: open camera N at W x H
inline constexpr uint8_t kCmdClose = 0xFA;          // station -> camera: end the program
inline constexpr uint8_t kCmdImageSettings = 0xFB;  // station -> camera: image-settings dialog
inline constexpr uint8_t kReportCode = 0x01;        // camera -> station: target report

inline constexpr std::size_t kReportSize = 19;
inline constexpr std::size_t kTrackingSize = 20;
inline constexpr std::size_t kCameraStartSize = 10;
inline constexpr std::size_t kShortCommandSize = 8;
inline constexpr std::size_t kCameraFrameSize = 18;

// The resolutions offered by "分辨率", in item order.
struct Resolution {
    uint16_t width;
    uint16_t height;
    std::string_view text;
};
inline constexpr std::array<Resolution, 5> kResolutions{{
    {640, 480, "640*480"},
    {800, 600, "800*600"},
    {1024, 768, "1024*768"},
    {1280, 800, "1280*800"},
    {1280, 960, "1280*960"},
}};
inline constexpr int kCameraCount = 4;  // "摄像头0" .. "摄像头3"

// One report of the camera program.
struct Report {
    bool obj1Ok = false;
    uint16_t x1 = 0, y1 = 0;
    bool obj2Ok = false;
    uint16_t x2 = 0, y2 = 0;
    uint16_t width = 0, height = 0;
    bool operator==(const Report&) const = default;
};

// The 19-byte report. Nothing unless `bytes` holds at least 19 bytes, starts with "ZYR:"
// and has command byte 0x01 (bytes after the 19th are not looked at).
std::optional<Report> parseReport(std::span<const uint8_t> bytes);
Bytes encodeReport(const Report& r);

// The target state the page shows and forwards. A target the camera program lost is
// reported at (0, 0) with its found flag clear. When reports stop, the positions keep their
// last values and the page clears both found flags (loseTargets).
struct TargetState {
    bool OBJ1_OK = false;
    bool OBJ2_OK = false;
    int32_t OBJ1_X = 0, OBJ1_Y = 0;
    int32_t OBJ2_X = 0, OBJ2_Y = 0;
    float OBJ1_OBJ2_DIST = 0;
    float PLANE_YAW_ANGLE = 0;
    int32_t WINDOW_WIDTH = 0, WINDOW_HEIGHT = 0;  // 0 until the first report
};

// Distance between the two targets, pixels.
float targetDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Bearing from target 1 to target 2, degrees clockwise from image-up (image Y grows
// downwards), in -90 .. 270, computed with pi taken as 3.1415 as the flight controller's
// side expects.
float planeYawAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// AnlReceiveData: takes a report into the target state.
void applyReport(TargetState& s, const Report& r);
// Reports stopped: both targets count as not found (and so the distance as not valid);
// positions, distance and image size keep their last values for display.
void loseTargets(TargetState& s);

// The device frame 0x20 (18 bytes, envelope AA AF) carrying the target state.
Bytes cameraFrame(const TargetState& s);
// Distance valid byte: both targets found, and 0 < distance < width and distance < height.
// A lost target sits at (0, 0), so without both flags the distance means nothing.
bool distanceValid(const TargetState& s);
// The distance as sent: rounded half to even, kept within 0 .. 65535.
uint16_t roundedDistance(float distance);

// Colour thresholds of one target: H, S, V minimum and maximum (0..255) and "边缘优化".
struct ColourRange {
    std::array<uint8_t, 6> hsv{0, 255, 0, 255, 0, 255};  // H-min, H-max, S-min, S-max, V-min, V-max
    bool smooth = false;
    bool operator==(const ColourRange&) const = default;
};

// Command 0x01: display choice (0 raw image, 1 target 1 mask, 2 target 2 mask) and the two targets.
struct TrackingParams {
    uint8_t display = 0;
    ColourRange target1;
    ColourRange target2;
    bool operator==(const TrackingParams&) const = default;
};
// Command 0x02: camera number and image size.
struct CameraStart {
    uint8_t camera = 0;
    uint16_t width = 640, height = 480;
    bool operator==(const CameraStart&) const = default;
};
struct CloseProgram {
    bool operator==(const CloseProgram&) const = default;
};
struct OpenImageSettings {
    bool operator==(const OpenImageSettings&) const = default;
};
using Command = std::variant<TrackingParams, CameraStart, CloseProgram, OpenImageSettings>;

Bytes trackingMessage(const TrackingParams& p);
Bytes cameraStartMessage(const CameraStart& c);
// The camera start message for item indexes of "摄像头" and "分辨率" (clamped to the items).
Bytes cameraStartMessage(int cameraIndex, int resolutionIndex);
Bytes closeMessage();
Bytes imageSettingsMessage();

// Whether the pipe tick sends the camera start (0x02) or the tracking parameters (0x01).
// The start is repeated until the camera program reports an image after a start for the
// current choice reached it. Every press of "打开摄像头" and every change of camera or
// resolution asks again, so a new copy of the program opens its camera and a new choice
// takes effect; a report without an image (the camera did not open) asks again as well.
class CameraStartGate {
public:
    // A start is wanted for the current choice; starts sent before no longer count.
    void request();
    // Identifies the starts sent for the current request.
    uint64_t generation() const { return generation_; }
    // A start of `generation` was written whole to the camera program.
    void delivered(uint64_t generation);
    // A report arrived.
    void reported(const Report& r);
    bool wantsStart() const { return !running_; }

private:
    uint64_t generation_ = 0;
    bool delivered_ = false;
    bool running_ = false;
};

// Length of the message a command byte starts, 0 for an unknown command.
std::size_t commandLength(uint8_t command);
// One whole command message; nothing for a malformed one (unknown command, short, a
// display choice above 2, a short command whose tail is not 01 02 03).
std::optional<Command> parseCommand(std::span<const uint8_t> message);

// Cuts a byte stream into messages: bytes before "ZYR:" are skipped, a message whose
// command is unknown loses its first byte and the search goes on, and a message split
// across reads is completed by the next one. At most one partial message is kept.
class MessageStream {
public:
    // `lengthOf` gives the length of the message a command byte starts (0: not a message).
    explicit MessageStream(std::size_t (*lengthOf)(uint8_t));
    // Appends `bytes` and calls `take` for each whole message, in order.
    template <typename F>
    void feed(std::span<const uint8_t> bytes, F&& take) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        std::size_t at = 0;
        while (auto m = next(at)) take(std::span<const uint8_t>(buffer_.data() + m->first, m->second));
        compact(at);
    }
    std::size_t pending() const { return buffer_.size(); }

private:
    // The next whole message from `at` on (offset, length), advancing `at` past it.
    std::optional<std::pair<std::size_t, std::size_t>> next(std::size_t& at) const;
    void compact(std::size_t at);

    std::size_t (*lengthOf_)(uint8_t);
    Bytes buffer_;
};

inline std::size_t reportLength(uint8_t command) { return command == kReportCode ? kReportSize : 0; }

}  // namespace zyr::cam
