/*
 * Translates between the byte messages exchanged with the camera program and plain structs, and
 * turns each report into target state and a device frame. Incoming bytes collect in MessageStream,
 * whose next and compact cut them into whole messages for parseReport or parseCommand to check. A
 * parsed report goes through applyReport into a TargetState, which cameraFrame then packs for the
 * device. CameraStartGate is separate state: request opens a new generation, and delivered must
 * name that generation before reported can mark the camera as running.
 */
#include "cam/cam_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "protocol/frame.h"

namespace zyr::cam {

namespace {

constexpr double kPi = 3.1415;  // the value the flight controller's side was built with

Bytes header(uint8_t command) {
    Bytes b(kMagic.begin(), kMagic.end());
    b.push_back(command);
    return b;
}

// The size test comes first because std::equal would otherwise read past the end of a short span.
bool hasMagic(std::span<const uint8_t> bytes) {
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

Bytes shortCommand(uint8_t command) {
    Bytes b = header(command);
    b.insert(b.end(), {0x01, 0x02, 0x03});
    return b;
}

void putRange(Bytes& b, const ColourRange& r) {
    b.insert(b.end(), r.hsv.begin(), r.hsv.end());
    b.push_back(r.smooth ? 1 : 0);
}

// Reads seven bytes from p, the layout putRange writes, so the caller must have checked the
// length.
ColourRange readRange(const uint8_t* p) {
    ColourRange r;
    std::copy(p, p + 6, r.hsv.begin());
    r.smooth = p[6] != 0;
    return r;
}

}  // namespace

std::optional<Report> parseReport(std::span<const uint8_t> bytes) {
    // The size test also guards the read of bytes[4] and every fixed offset below.
    if (bytes.size() < kReportSize || !hasMagic(bytes) || bytes[4] != kReportCode) return std::nullopt;
    const uint8_t* p = bytes.data();
    Report r;
    r.obj1Ok = p[5] != 0;
    r.x1 = readU16(p + 6);
    r.y1 = readU16(p + 8);
    r.obj2Ok = p[10] != 0;
    r.x2 = readU16(p + 11);
    r.y2 = readU16(p + 13);
    r.width = readU16(p + 15);
    r.height = readU16(p + 17);
    return r;
}

Bytes encodeReport(const Report& r) {
    Bytes b = header(kReportCode);
    putU8(b, r.obj1Ok ? 1 : 0);
    putU16(b, r.x1);
    putU16(b, r.y1);
    putU8(b, r.obj2Ok ? 1 : 0);
    putU16(b, r.x2);
    putU16(b, r.y2);
    putU16(b, r.width);
    putU16(b, r.height);
    return b;
}

float targetDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Widening before the subtraction keeps extreme int32 coordinates from overflowing.
    const double dx = double(x1) - double(x2), dy = double(y1) - double(y2);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Equal coordinates are handled first, so no quotient below divides by zero; coinciding targets
// give 0. From (100,100), a target at (200,0) gives about 45 and one at (200,200) about 135. Up
// and to the left comes out negative, about -45 for (0,0), while straight left is 270.
float planeYawAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const double X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
    const double toDegrees = 180.0 / kPi;
    double angle = 0;
    // The rows are tested in this order; the first that matches decides.
    if (x1 == x2 && y2 > y1)
        angle = 180;
    else if (x1 == x2)
        angle = 0;
    else if (y1 == y2 && x2 > x1)
        angle = 90;
    else if (y1 == y2)
        angle = 270;
    else if (x2 > x1 && y2 < y1)
        angle = std::atan((X2 - X1) / (Y1 - Y2)) * toDegrees;
    else if (x2 > x1)
        angle = 180 - std::atan((X2 - X1) / (Y2 - Y1)) * toDegrees;
    else if (y2 > y1)
        angle = std::atan((X1 - X2) / (Y2 - Y1)) * toDegrees + 180;
    else
        angle = -std::atan((X1 - X2) / (Y1 - Y2)) * toDegrees;
    return static_cast<float>(angle);
}

// Distance and angle are computed from the stored coordinates, so those must be assigned first.
// Both are refreshed even when a found flag is clear.
void applyReport(TargetState& s, const Report& r) {
    s.OBJ1_OK = r.obj1Ok;
    s.OBJ1_X = r.x1;
    s.OBJ1_Y = r.y1;
    s.OBJ2_OK = r.obj2Ok;
    s.OBJ2_X = r.x2;
    s.OBJ2_Y = r.y2;
    s.OBJ1_OBJ2_DIST = targetDistance(s.OBJ1_X, s.OBJ1_Y, s.OBJ2_X, s.OBJ2_Y);
    s.WINDOW_WIDTH = r.width;
    s.WINDOW_HEIGHT = r.height;
    s.PLANE_YAW_ANGLE = planeYawAngle(s.OBJ1_X, s.OBJ1_Y, s.OBJ2_X, s.OBJ2_Y);
}

void loseTargets(TargetState& s) {
    s.OBJ1_OK = false;
    s.OBJ2_OK = false;
}

bool distanceValid(const TargetState& s) {
    if (!s.OBJ1_OK || !s.OBJ2_OK) return false;
    const float d = s.OBJ1_OBJ2_DIST;
    // The distance must be below both sides: in a 640 by 480 image, 500 is not valid. Before the
    // first report both sides are 0, so nothing passes.
    return d > 0 && d < static_cast<float>(s.WINDOW_WIDTH) && d < static_cast<float>(s.WINDOW_HEIGHT);
}

uint16_t roundedDistance(float distance) {
    // nearbyint rounds in the default mode, half to even.
    const double r = std::nearbyint(static_cast<double>(distance));
    // Written as a negation so that NaN also gives 0. The cap on the next line precedes the cast
    // because converting an out-of-range double to uint16_t is undefined.
    if (!(r > 0)) return 0;
    return static_cast<uint16_t>(std::min(r, 65535.0));
}

// The distance is sent even when its valid byte is 0. The coordinate casts lose nothing for values
// from applyReport, which come from 16-bit fields.
Bytes cameraFrame(const TargetState& s) {
    Bytes payload;
    payload.reserve(13);
    putU8(payload, s.OBJ1_OK ? 1 : 0);
    putU16(payload, static_cast<uint16_t>(s.OBJ1_X));
    putU16(payload, static_cast<uint16_t>(s.OBJ1_Y));
    putU8(payload, s.OBJ2_OK ? 1 : 0);
    putU16(payload, static_cast<uint16_t>(s.OBJ2_X));
    putU16(payload, static_cast<uint16_t>(s.OBJ2_Y));
    putU8(payload, distanceValid(s) ? 1 : 0);
    putU16(payload, roundedDistance(s.OBJ1_OBJ2_DIST));
    return buildHostFrame(host::CAMERA, payload);
}

Bytes trackingMessage(const TrackingParams& p) {
    Bytes b = header(kCmdTracking);
    b.push_back(p.display);
    putRange(b, p.target1);
    putRange(b, p.target2);
    return b;
}

Bytes cameraStartMessage(const CameraStart& c) {
    Bytes b = header(kCmdCameraStart);
    putU8(b, c.camera);
    putU16(b, c.width);
    putU16(b, c.height);
    return b;
}

// Out-of-range indexes go to the nearest item: camera 7 with resolution -1 asks for camera 3 at
// 640 by 480.
Bytes cameraStartMessage(int cameraIndex, int resolutionIndex) {
    const int res = std::clamp(resolutionIndex, 0, int(kResolutions.size()) - 1);
    CameraStart c;
    c.camera = static_cast<uint8_t>(std::clamp(cameraIndex, 0, kCameraCount - 1));
    c.width = kResolutions[std::size_t(res)].width;
    c.height = kResolutions[std::size_t(res)].height;
    return cameraStartMessage(c);
}

Bytes closeMessage() { return shortCommand(kCmdClose); }
Bytes imageSettingsMessage() { return shortCommand(kCmdImageSettings); }

void CameraStartGate::request() {
    ++generation_;
    delivered_ = false;
    running_ = false;
}

// A late confirmation is ignored: if request has moved the generation from 4 to 5, delivered(4)
// changes nothing.
void CameraStartGate::delivered(uint64_t generation) {
    if (generation == generation_) delivered_ = true;
}

// An image reported before delivery may still belong to the previous choice, so it leaves running_
// as it was.
void CameraStartGate::reported(const Report& r) {
    if (r.width == 0 || r.height == 0)
        running_ = false;
    else if (delivered_)
        running_ = true;
}

std::size_t commandLength(uint8_t command) {
    switch (command) {
        case kCmdTracking:
            return kTrackingSize;
        case kCmdCameraStart:
            return kCameraStartSize;
        case kCmdClose:
        case kCmdImageSettings:
            return kShortCommandSize;
        default:
            return 0;
    }
}

std::optional<Command> parseCommand(std::span<const uint8_t> m) {
    if (!hasMagic(m) || m.size() < 5) return std::nullopt;
    const uint8_t command = m[4];
    const std::size_t length = commandLength(command);
    // The exact length match makes every fixed index below valid.
    if (length == 0 || m.size() != length) return std::nullopt;
    switch (command) {
        case kCmdTracking: {
            if (m[5] > 2) return std::nullopt;
            TrackingParams p;
            p.display = m[5];
            p.target1 = readRange(m.data() + 6);
            p.target2 = readRange(m.data() + 13);
            return p;
        }
        case kCmdCameraStart: {
            CameraStart c{m[5], readU16(m.data() + 6), readU16(m.data() + 8)};
            if (c.width == 0 || c.height == 0) return std::nullopt;
            return c;
        }
        // Only the close and image-settings commands get here, since unknown ones have length 0
        // and have already returned.
        default:
            if (m[5] != 0x01 || m[6] != 0x02 || m[7] != 0x03) return std::nullopt;
            if (command == kCmdClose) return CloseProgram{};
            return OpenImageSettings{};
    }
}

// ----------------------------------------------------------------------------------------

MessageStream::MessageStream(std::size_t (*lengthOf)(uint8_t)) : lengthOf_(lengthOf) {}

// On an incomplete message, at stays on its first byte, so compact keeps that part for the next
// feed.
std::optional<std::pair<std::size_t, std::size_t>> MessageStream::next(std::size_t& at) const {
    const std::size_t n = buffer_.size();
    while (at < n) {
        // Find the start of "ZYR:" (or the start of a possible one at the end of the buffer).
        std::size_t i = at;
        while (i < n && buffer_[i] != kMagic[0]) ++i;
        at = i;
        if (i == n) return std::nullopt;
        const std::size_t have = n - i;
        // Compares only the bytes present, so a buffer ending in "ZY" is held as a possible start.
        const std::size_t cmp = std::min(have, kMagic.size());
        if (std::memcmp(buffer_.data() + i, kMagic.data(), cmp) != 0) {
            ++at;
            continue;
        }
        if (have < kMagic.size() + 1) return std::nullopt;  // wait for the command byte
        const std::size_t length = lengthOf_(buffer_[i + 4]);
        // Skips one byte rather than the whole prefix, so the search misses no later start.
        if (length == 0) {
            ++at;
            continue;
        }
        if (have < length) return std::nullopt;  // wait for the rest
        at = i + length;
        return std::make_pair(i, length);
    }
    return std::nullopt;
}

// feed calls this after its loop because the spans given to take point into buffer_, and erasing
// earlier would shift those bytes and the offsets.
void MessageStream::compact(std::size_t at) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(std::min(at, buffer_.size())));
}

}  // namespace zyr::cam
