/*
 * Keeps the waypoint list valid by checking every edit with waypointProblem() before it is stored.
 * The setters change a copy and write it back only if it passes, so a refused edit leaves the
 * route as it was. Lengths and times are computed from the list on demand, so no cached total
 * needs updating after an edit.
 */
#include "route/waypoints.h"

#include <cmath>

namespace zyr::route {

std::string waypointProblem(const Waypoint& w) {
    // The isfinite test is needed because NaN compares false with both limits and would otherwise
    // pass.
    if (!std::isfinite(w.pos.lat) || w.pos.lat < -90.0 || w.pos.lat > 90.0) return "latitude out of range";
    if (!std::isfinite(w.pos.lon) || w.pos.lon < -180.0 || w.pos.lon > 180.0) return "longitude out of range";
    if (!std::isfinite(w.altitude) || w.altitude < kMinAltitude || w.altitude > kMaxAltitude)
        return "altitude out of range";
    if (!std::isfinite(w.speed) || w.speed < 0.0 || w.speed > kMaxSpeed) return "speed out of range";
    return {};
}

bool Route::append(const Waypoint& w) { return insert(points_.size(), w); }

bool Route::insert(std::size_t index, const Waypoint& w) {
    // An index equal to the size is allowed and adds at the end, which is how append() works.
    if (index > points_.size() || points_.size() >= kMaxWaypoints || !waypointProblem(w).empty()) return false;
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(index), w);
    return true;
}

bool Route::move(std::size_t index, LatLon to) {
    if (index >= points_.size()) return false;
    // The whole waypoint is checked, not just the new position, so the same test serves all three
    // setters.
    Waypoint w = points_[index];
    w.pos = to;
    if (!waypointProblem(w).empty()) return false;
    points_[index] = w;
    return true;
}

bool Route::setAltitude(std::size_t index, double metres) {
    if (index >= points_.size()) return false;
    Waypoint w = points_[index];
    w.altitude = metres;
    if (!waypointProblem(w).empty()) return false;
    points_[index] = w;
    return true;
}

bool Route::setSpeed(std::size_t index, double metresPerSecond) {
    if (index >= points_.size()) return false;
    Waypoint w = points_[index];
    w.speed = metresPerSecond;
    if (!waypointProblem(w).empty()) return false;
    points_[index] = w;
    return true;
}

bool Route::remove(std::size_t index) {
    if (index >= points_.size()) return false;
    // Later points move down by one, so indexes held by a caller go stale. The next leg now starts
    // at the point before the removed one.
    points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

double Route::legMetres(std::size_t index) const {
    // The first point has no leg before it; this test also keeps index - 1 from wrapping.
    if (index == 0 || index >= points_.size()) return 0.0;
    return distanceMetres(points_[index - 1].pos, points_[index].pos);
}

double Route::totalMetres() const {
    double sum = 0.0;
    for (std::size_t i = 1; i < points_.size(); ++i) sum += legMetres(i);
    return sum;
}

double Route::totalSeconds() const {
    double sum = 0.0;
    for (std::size_t i = 1; i < points_.size(); ++i)
        if (points_[i].speed > 0) sum += legMetres(i) / points_[i].speed;
    return sum;
}

}  // namespace zyr::route
