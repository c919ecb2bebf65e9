// The live vehicle as the station forwards it: each message is one whole GPS frame. The
// track keeps the last 10 000 positions with a fix; the home point is the first of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "route/geo.h"

namespace zyr::route {

struct GpsFix {
    uint8_t status = 0;  // 0: no fix
    uint8_t satellites = 0;
    LatLon pos;
    float returnAngle = 0.0f;  // the device's return-to-home angle, degrees
};

// Decodes one forwarded message; nullopt unless it is exactly one GPS frame from the device
// with a good checksum and a full payload.
std::optional<GpsFix> parseGpsMessage(std::span<const uint8_t> message);

// One connection to the planner's socket, fed as its bytes arrive: the connection carries
// one message, which is decoded when the connection ends. A connection that sends more than
// kMaxMessage bytes cannot hold one GPS frame; it is marked overlong, nothing more of it is
// kept, and it decodes to nothing.
class GpsMessageReader {
public:
    static constexpr std::size_t kMaxMessage = 64;  // a GPS frame is 17 bytes

    // Appends a chunk; false once the connection is overlong (the caller cuts it).
    bool feed(std::span<const uint8_t> bytes);
    // The fix the connection carried, when it has ended.
    std::optional<GpsFix> finish() const;
    bool overlong() const { return overlong_; }
    std::size_t kept() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
    bool overlong_ = false;
};

class VehicleTrack {
public:
    static constexpr std::size_t kDefaultCapacity = 10000;
    explicit VehicleTrack(std::size_t capacity = kDefaultCapacity);

    // Records a fix: always the latest state; its position joins the track when it has a fix.
    void add(const GpsFix& fix);
    void clear();

    std::optional<GpsFix> latest() const { return latest_; }
    std::optional<LatLon> home() const { return home_; }
    // Bearing and distance from the vehicle back to home, when both are known.
    std::optional<double> homeBearing() const;
    std::optional<double> homeDistance() const;

    std::size_t size() const { return count_; }
    std::size_t capacity() const { return points_.size(); }
    // Position i of the track, 0 being the oldest kept.
    LatLon at(std::size_t i) const { return points_[(start_ + i) % points_.size()]; }

private:
    std::vector<LatLon> points_;
    std::size_t start_ = 0;
    std::size_t count_ = 0;
    std::optional<GpsFix> latest_;
    std::optional<LatLon> home_;
};

}  // namespace zyr::route
