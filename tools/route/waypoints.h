// The planned route: an ordered list of waypoints, each with an altitude and a speed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "route/geo.h"

namespace zyr::route {

struct Waypoint {
    LatLon pos;
    double altitude = 30.0;  // metres above the take-off point
    double speed = 5.0;      // metres per second towards this point
    bool operator==(const Waypoint&) const = default;
};

// Limits a waypoint must keep (also when read from a file).
inline constexpr double kMinAltitude = -1000.0;
inline constexpr double kMaxAltitude = 10000.0;
inline constexpr double kMaxSpeed = 100.0;
inline constexpr std::size_t kMaxWaypoints = 10000;

// Why a waypoint is out of bounds, or an empty string.
std::string waypointProblem(const Waypoint& w);

class Route {
public:
    const std::vector<Waypoint>& points() const { return points_; }
    std::size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }

    // Each returns false (and changes nothing) for an index out of range or a waypoint out
    // of bounds.
    bool append(const Waypoint& w);
    bool insert(std::size_t index, const Waypoint& w);
    bool move(std::size_t index, LatLon to);
    bool setAltitude(std::size_t index, double metres);
    bool setSpeed(std::size_t index, double metresPerSecond);
    bool remove(std::size_t index);
    void clear() { points_.clear(); }

    // Length of leg i (from point i - 1 to point i; 0 for the first), and of the whole route.
    double legMetres(std::size_t index) const;
    double totalMetres() const;
    // Flight time in seconds at each leg's speed (legs at speed 0 are not counted).
    double totalSeconds() const;

private:
    std::vector<Waypoint> points_;
};

}  // namespace zyr::route
