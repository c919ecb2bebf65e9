// Cuts arbitrary bytes, arriving in pieces of arbitrary size, into camera-link messages, as
// the station's report socket and the camera program's command socket do. The first byte
// picks the direction (bit 0: reports, else commands) and the piece size (the other bits).
// Every message taken starts with "ZYR:" and has the length its command byte gives; how the
// bytes are cut into pieces never changes the messages; at most one partial message is kept;
// every message decodes or is refused without harm.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "cam/cam_core.h"

using namespace zyr::cam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool reports = (data[0] & 1) != 0;
    std::size_t (*lengthOf)(uint8_t) = reports ? reportLength : commandLength;
    const std::size_t piece = std::size_t(data[0] >> 1) + 1;
    const std::span<const uint8_t> in(data + 1, size - 1);
    std::size_t longest = 0;
    for (int c = 0; c < 256; ++c) longest = std::max(longest, lengthOf(uint8_t(c)));

    std::vector<Bytes> whole, pieces;
    const auto check = [&](std::span<const uint8_t> m, std::vector<Bytes>& into) {
        if (m.size() < 5 || !std::equal(kMagic.begin(), kMagic.end(), m.begin())) std::abort();
        if (m.size() != lengthOf(m[4])) std::abort();
        if (reports)
            (void)parseReport(m);
        else
            (void)parseCommand(m);
        into.emplace_back(m.begin(), m.end());
    };
    MessageStream once(lengthOf), cut(lengthOf);
    once.feed(in, [&](std::span<const uint8_t> m) { check(m, whole); });
    for (std::size_t at = 0; at < in.size(); at += piece) {
        cut.feed(in.subspan(at, std::min(piece, in.size() - at)),
                 [&](std::span<const uint8_t> m) { check(m, pieces); });
        if (cut.pending() >= longest) std::abort();
    }
    if (whole != pieces || once.pending() != cut.pending()) std::abort();
    return 0;
}
