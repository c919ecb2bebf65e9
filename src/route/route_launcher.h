// Starting the route-planning program beside the station: a new copy on every call.
#pragma once

#include <QString>

#include <functional>

namespace zyr::route {

inline constexpr const char* kPlannerProgram = "zyrgs-route";

// The route program installed or built beside the station (appFolder: see install_paths.h),
// or an empty string.
QString plannerProgram(const QString& appFolder = {});

// Starts `program` detached. When it is empty (not found) or cannot start, says so through
// `log`, naming the places searched. Returns the started process id, or 0.
qint64 startRoutePlanner(const std::function<void(const QString&)>& log, const QString& program);

}  // namespace zyr::route
