// One connection to the route planner's socket with arbitrary bytes, arriving in pieces of
// arbitrary size (the first byte gives the size). A connection that stays within the message
// bound decodes exactly as the whole message would, however it was cut; a longer one is cut
// off, keeps nothing and decodes to nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "route/vehicle_track.h"

using namespace zyr::route;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = std::size_t(data[0]) + 1;
    const std::span<const uint8_t> in(data + 1, size - 1);
    GpsMessageReader reader;
    bool cut = false;
    for (std::size_t at = 0; at < in.size() && !cut; at += piece)
        cut = !reader.feed(in.subspan(at, std::min(piece, in.size() - at)));
    if (reader.kept() > GpsMessageReader::kMaxMessage) std::abort();
    const auto fix = reader.finish();
    if (in.size() > GpsMessageReader::kMaxMessage) {
        if (!cut || !reader.overlong() || reader.kept() != 0 || fix) std::abort();
        return 0;
    }
    if (cut || reader.overlong() || reader.kept() != in.size()) std::abort();
    const auto direct = parseGpsMessage(in);
    if (fix.has_value() != direct.has_value()) std::abort();
    if (fix &&
        (fix->status != direct->status || fix->satellites != direct->satellites || fix->pos.lat != direct->pos.lat ||
         fix->pos.lon != direct->pos.lon || fix->returnAngle != direct->returnAngle))
        std::abort();
    return 0;
}
