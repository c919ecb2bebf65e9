#include "link/udp_link_frames.h"

#include "protocol/frame.h"

namespace zyr {

bool holdsCheckedDeviceFrame(std::span<const uint8_t> d) {
    for (std::size_t i = 0; i + kFrameOverhead <= d.size(); ++i) {
        if (d[i] != kFrameHead || d[i + 1] != kHeadFromDevice) continue;
        const uint8_t len = d[i + 3];
        if (len > kMaxDeviceLen) continue;
        const std::size_t sumAt = i + 4 + len;
        if (sumAt >= d.size()) continue;
        if (checksum(d.data() + i, 4 + std::size_t{len}) == d[sumAt]) return true;
    }
    return false;
}

}  // namespace zyr
