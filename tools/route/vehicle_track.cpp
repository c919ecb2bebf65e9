#include "route/vehicle_track.h"

#include "protocol/frame.h"
#include "protocol/frame_layouts.h"
#include "protocol/function_codes.h"

namespace zyr::route {

std::optional<GpsFix> parseGpsMessage(std::span<const uint8_t> m) {
    constexpr auto kPayload = static_cast<std::size_t>(decoderPayloadLength(dev::GPSDATA));
    if (m.size() < kPayload + kFrameOverhead) return std::nullopt;
    if (m[0] != kFrameHead || m[1] != kHeadFromDevice || m[2] != dev::GPSDATA) return std::nullopt;
    if (m[3] < kPayload || m.size() != m[3] + kFrameOverhead) return std::nullopt;
    if (checksum(m.first(m.size() - 1)) != m.back()) return std::nullopt;
    const GpsReading g = decodeGpsPayload(m.data() + 4);
    GpsFix f;
    f.status = g.sta;
    f.satellites = g.svn;
    f.pos.lon = g.lng;
    f.pos.lat = g.lat;
    f.returnAngle = g.rta;
    if (f.pos.lat < -90.0 || f.pos.lat > 90.0 || f.pos.lon < -180.0 || f.pos.lon > 180.0) return std::nullopt;
    return f;
}

bool GpsMessageReader::feed(std::span<const uint8_t> bytes) {
    if (overlong_) return false;
    if (bytes.size() > kMaxMessage - bytes_.size()) {
        overlong_ = true;
        bytes_.clear();
        return false;
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
}

std::optional<GpsFix> GpsMessageReader::finish() const {
    if (overlong_) return std::nullopt;
    return parseGpsMessage(bytes_);
}

// At least one slot, so the modulo in add() and at() never divides by zero.
VehicleTrack::VehicleTrack(std::size_t capacity) : points_(capacity == 0 ? 1 : capacity) {}

void VehicleTrack::add(const GpsFix& fix) {
    latest_ = fix;
    if (fix.status == 0) return;
    // Home stays until clear(), even after its position has been overwritten in the ring.
    if (!home_) home_ = fix.pos;
    if (count_ < points_.size()) {
        points_[(start_ + count_) % points_.size()] = fix.pos;
        ++count_;
    } else {
        // The ring is full, so start_ marks the oldest point. With 3 slots and start_ 0, the
        // fourth fix replaces slot 0 and slot 1 becomes the oldest.
        points_[start_] = fix.pos;
        start_ = (start_ + 1) % points_.size();
    }
}

void VehicleTrack::clear() {
    start_ = count_ = 0;
    latest_.reset();
    home_.reset();
}

std::optional<double> VehicleTrack::homeBearing() const {
    if (!home_ || !latest_ || latest_->status == 0) return std::nullopt;
    return bearingDegrees(latest_->pos, *home_);
}

std::optional<double> VehicleTrack::homeDistance() const {
    if (!home_ || !latest_ || latest_->status == 0) return std::nullopt;
    return distanceMetres(latest_->pos, *home_);
}

}  // namespace zyr::route
