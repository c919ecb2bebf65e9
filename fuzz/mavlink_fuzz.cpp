// Feeds arbitrary bytes to the MAVLink monitor's parser twice: whole, and cut into chunks
// whose sizes come from the input (some larger than the buffer). The parser only waits when
// it needs bytes it has not seen, so both must take and refuse the same packets.
#include <cstddef>
#include <cstdint>
#include <span>

#include "mavlink/mavlink_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    using zyr::mavlink::MavlinkMonitor;
    const std::span<const uint8_t> stream(data + 1, size - 1);
    MavlinkMonitor whole;
    whole.MAV_DATA_ANL(stream);
    MavlinkMonitor pieces;
    size_t chunk = 1 + data[0] % 61;
    for (size_t off = 0; off < stream.size();) {
        const size_t n = chunk < stream.size() - off ? chunk : stream.size() - off;
        pieces.MAV_DATA_ANL(stream.subspan(off, n));
        off += n;
        chunk = chunk * 13 % 3307 + 1;
    }
    for (const MavlinkMonitor* m : {&whole, &pieces})
        if (m->mav_data_temp_cnt() < 0 || m->mav_data_temp_cnt() >= MavlinkMonitor::kBufferSize) __builtin_trap();
    if (whole.heartbeats != pieces.heartbeats || whole.flowPackets != pieces.flowPackets ||
        whole.flowRadPackets != pieces.flowRadPackets || whole.checksumErrors != pieces.checksumErrors ||
        whole.MAV_DATA_LOST != pieces.MAV_DATA_LOST || whole.mav_last_seq != pieces.mav_last_seq)
        __builtin_trap();
    whole.tick();
    if (whole.MAV_DATA_LOST < 0) __builtin_trap();
    return 0;
}
