#include "route/route_socket_names.h"

#include "link/local_socket_names.h"

namespace zyr::route {

QString socketName(const QString& base) { return localSocketPath(base); }

}  // namespace zyr::route
