// Where the station and the route-planning program meet. Two local sockets (named pipes on
// Windows):
//   - "Zyr_p_swj_dmz": the station listens; the route program connects and reports to it;
//   - "Zyr_p_dmz": the route program listens; the station connects, writes one GPS frame
//     and disconnects.
// On Unix both live in the user's private runtime folder (XDG_RUNTIME_DIR, mode 0700) when
// there is one, so no other user can reach or squat them; otherwise in the temporary folder,
// created with owner-only access.
#pragma once

#include <QString>

namespace zyr::route {

inline constexpr const char* kStationSocket = "Zyr_p_swj_dmz";
inline constexpr const char* kPlannerSocket = "Zyr_p_dmz";

// The full server name for `base` (one of the two above).
QString socketName(const QString& base);

}  // namespace zyr::route
