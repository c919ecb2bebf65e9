/*
 * Computes on a sphere in radians while callers pass degrees. Distances and bearings work on
 * coordinates directly; project() and unproject() convert to and from world pixels, whose scale
 * comes from worldSize(), and share one latitude limit.
 */
#include "route/geo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zyr::route {

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
}

double distanceMetres(LatLon a, LatLon b) {
    const double p1 = a.lat * kDeg, p2 = b.lat * kDeg;
    const double dp = p2 - p1, dl = (b.lon - a.lon) * kDeg;
    const double h =
        std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // Rounding can lift the root slightly above 1 for opposite points, where asin would return
    // NaN.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

double bearingDegrees(LatLon a, LatLon b) {
    const double p1 = a.lat * kDeg, p2 = b.lat * kDeg, dl = (b.lon - a.lon) * kDeg;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    const double deg = std::atan2(y, x) / kDeg;
    // atan2 gives -180 to 180: -90 becomes 270, while 90 goes through 450 back to 90.
    const double out = std::fmod(deg + 360.0, 360.0);
    return out >= 360.0 ? 0.0 : out;
}

double worldSize(double zoom) { return kTileSize * std::exp2(zoom); }

WorldPoint project(LatLon p, double zoom) {
    const double size = worldSize(zoom);
    const double lat = std::clamp(p.lat, -kMaxLatitude, kMaxLatitude) * kDeg;
    const double x = (p.lon + 180.0) / 360.0 * size;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * size;
    return {x, y};
}

LatLon unproject(WorldPoint w, double zoom) {
    const double size = worldSize(zoom);
    double lon = w.x / size * 360.0 - 180.0;
    // Folds into [-180, 180): 190 becomes -170. fmod keeps the sign, hence the correction for
    // negative values.
    lon = std::fmod(lon + 180.0, 360.0);
    if (lon < 0) lon += 360.0;
    lon -= 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * w.y / size);
    const double lat = std::atan(std::sinh(n)) / kDeg;
    return {std::clamp(lat, -kMaxLatitude, kMaxLatitude), lon};
}

double metresPerPixel(double lat, double zoom) {
    const double l = std::clamp(lat, -kMaxLatitude, kMaxLatitude) * kDeg;
    return 2 * std::numbers::pi * kMercatorRadius * std::cos(l) / worldSize(zoom);
}

bool normaliseTile(TileId& t) {
    // Checked first because z is the shift count below. At zoom 2, x = -1 becomes 3.
    if (t.z < kMinZoom || t.z > kMaxZoom) return false;
    const int64_t n = int64_t{1} << t.z;
    if (t.y < 0 || t.y >= n) return false;
    t.x %= n;
    if (t.x < 0) t.x += n;
    return true;
}

double niceLength(double maxMetres) {
    // Written as a negation so that NaN is refused too.
    if (!(maxMetres > 0) || !std::isfinite(maxMetres)) return 0.0;
    const double p = std::pow(10.0, std::floor(std::log10(maxMetres)));
    // Largest first: 730 gives p = 100 and the result 500. The tolerance absorbs rounding in pow.
    for (double m : {5.0, 2.0, 1.0})
        if (m * p <= maxMetres * (1 + 1e-12)) return m * p;
    return p;
}

}  // namespace zyr::route
