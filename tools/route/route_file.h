// Route files: the planner's own JSON format (described in docs/route-format.md) to save and
// load, and KML to hand the route to other tools.
#pragma once

#include <string>
#include <string_view>

#include "route/waypoints.h"

namespace zyr::route {

inline constexpr const char* kRouteFormat = "zyrgs-route";
inline constexpr int kRouteFormatVersion = 1;

std::string routeToJson(const Route& route);

struct RouteRead {
    bool ok = false;
    Route route;
    std::string error;  // why the file was refused; nothing is loaded then
};
RouteRead routeFromJson(std::string_view text);

// A KML document with the route as a line and each waypoint as a placemark; altitudes are
// relative to the ground.
std::string routeToKml(const Route& route, std::string_view name);

// Shortest text that reads back as the same double, in the C format.
std::string numberText(double v);

}  // namespace zyr::route
