// libFuzzer target for the device-side parser and decoders.
//
// Input byte 0 sets the parser's LEN limit and whether frames held behind a
// false header are asked for at once (zyr_dt_parser_next) or left to the
// next byte; the rest is the received stream. Every reported frame must be a
// well-formed station frame within the limit, and every decoder runs on a
// heap copy of exactly LEN payload bytes so any read beyond LEN is caught.

#include "ZYR_DT.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

// The payload bytes a device builder wrote must be the ones decoded.
void RequireSamePayload(const uint8_t* frame, size_t n, const zyr_dt_frame_t& f, size_t layout) {
    Require(n == layout + ZYR_DT_OVERHEAD);
    Require(std::memcmp(frame + 4, f.payload, layout) == 0);
}

void DecodeAll(const zyr_dt_frame_t& received) {
    // Exactly LEN bytes on the heap: ASan reports any over-read.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[received.len ? received.len : 1]);
    std::memcpy(copy.get(), received.payload, received.len);
    zyr_dt_frame_t f = received;
    f.payload = copy.get();

    uint8_t out[ZYR_DT_FRAME_MAX];
    uint8_t byte;
    if (zyr_dt_decode_command(&f, &byte)) Require(f.code == ZYR_DT_FC_COMMAND && f.len >= 1);
    if (zyr_dt_decode_request(&f, &byte)) Require(f.code == ZYR_DT_FC_REQUEST && f.len >= 1);

    zyr_dt_rc_t rc;
    if (zyr_dt_decode_control(&f, &rc)) RequireSamePayload(out, zyr_dt_build_rcdata(out, sizeof out, &rc), f, 20);

    zyr_dt_pid_t pid;
    if (zyr_dt_decode_pid(&f, &pid)) {
        RequireSamePayload(out, zyr_dt_build_pid(out, sizeof out, &pid), f, 18);
        Require(out[2] == f.code);
        Require(zyr_dt_build_check(out, sizeof out, f.code, f.sum) == 7);
    }

    zyr_dt_camera_t cam;
    if (zyr_dt_decode_camera(&f, &cam)) Require(f.len >= 13);

    zyr_dt_location_set_t ls;
    if (zyr_dt_decode_location_set(&f, &ls))
        RequireSamePayload(out, zyr_dt_build_location_set(out, sizeof out, &ls), f, 8);

    zyr_dt_location_set2_t ls2;
    if (zyr_dt_decode_location_set2(&f, &ls2))
        RequireSamePayload(out, zyr_dt_build_location_set2(out, sizeof out, &ls2), f, 17);

    zyr_dt_radiolink_t rl;
    if (zyr_dt_decode_radiolink(&f, &rl)) RequireSamePayload(out, zyr_dt_build_radiolink(out, sizeof out, &rl), f, 15);

    zyr_dt_iap_t iap;
    if (zyr_dt_decode_iap(&f, &iap)) Require(iap.command != ZYR_DT_IAP_FINISH || f.len >= 8);

    zyr_dt_image_t img;
    if (zyr_dt_decode_image(&f, &img)) {
        Require(img.len >= 1 && img.data + img.len == f.payload + f.len);
        (void)zyr_dt_crc16(ZYR_DT_CRC16_INIT, img.data, img.len);
    }
}

void CheckFrame(const zyr_dt_parser_t& p) {
    const zyr_dt_frame_t& f = p.frame;
    Require(f.len <= p.max_len);

    // Rebuilt with the generic builder, the frame must carry the same SUM.
    uint8_t rebuilt[255 + ZYR_DT_OVERHEAD];
    size_t n = zyr_dt_build_frame(rebuilt, sizeof rebuilt, ZYR_DT_HEAD_HOST, f.code, f.payload, f.len);
    Require(n == size_t{f.len} + ZYR_DT_OVERHEAD);
    Require(rebuilt[n - 1] == f.sum);

    DecodeAll(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t config = data[0];
    const bool ask_next = (config & 0x80) != 0;
    const uint8_t max_len = static_cast<uint8_t>((config & 0x7F) * 2 + 1);  // 1..255

    zyr_dt_parser_t p;
    zyr_dt_parser_init(&p, max_len);
    for (size_t i = 1; i < size; i++) {
        if (!zyr_dt_parser_feed(&p, data[i])) continue;
        CheckFrame(p);
        while (ask_next && zyr_dt_parser_next(&p)) CheckFrame(p);
    }
    (void)zyr_dt_crc16(ZYR_DT_CRC16_INIT, data, size);
    return 0;
}
