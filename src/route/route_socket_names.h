// Where the station and the route-planning program meet. Two local sockets (named pipes on
// Windows):
//   - "Zyr_p_swj_dmz": the station listens; the route program connects and reports to it;
//   - "Zyr_p_dmz": the route program listens; the station connects, writes one GPS frame
//     and disconnects.
// On Unix both live in the user's private socket folder (see link/local_socket_names.h), so
// no other user can reach or squat them.
#pragma once

#include <QString>

namespace zyr::route {

inline constexpr const char* kStationSocket = "Zyr_p_swj_dmz";
inline constexpr const char* kPlannerSocket = "Zyr_p_dmz";

// The full server name for `base` (one of the two above, or any bare name); a name that is
// a path already is kept. Empty when there is no private folder.
QString socketName(const QString& base);

}  // namespace zyr::route
