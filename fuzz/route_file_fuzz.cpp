// Reads arbitrary bytes as a route file. Whatever is accepted must write out and read back as
// the same route; whatever is refused must say why and load nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "route/route_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zyr::route::RouteRead r = zyr::route::routeFromJson(text);
    if (!r.ok) {
        if (r.error.empty() || !r.route.empty()) std::abort();
        return 0;
    }
    const zyr::route::RouteRead again = zyr::route::routeFromJson(zyr::route::routeToJson(r.route));
    if (!again.ok || again.route.points() != r.route.points()) std::abort();
    return 0;
}
