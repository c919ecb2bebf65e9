/*
 * ZYR_DT.c - device side of the ZYR ground station protocol.
 * See ZYR_DT.h for how to use it.
 */
#include "ZYR_DT.h"

#include <string.h>

/* Payload sizes of the fixed layouts. */
#define LEN_VER           9
/* Three 2-byte angles, a 4-byte altitude and two single bytes. These sizes dimension the builders'
   local arrays, which the put helpers fill without bounds checks, so a new field needs its size
   changed as well. */
#define LEN_STATUS        12
#define LEN_SENSER        18
/* Shared by the RCDATA builder and the CONTROL decoder, which use the same layout of 2-byte
   channels. */
#define LEN_RCDATA        20
#define LEN_GPSDATA       12
#define LEN_POWER         4
#define LEN_MOTO          16
#define LEN_SENSER2       6
#define LEN_FLY_MODEL     10
#define LEN_SPEED         6
#define LEN_PID           18
#define LEN_DISTANCES     13
#define LEN_LOCATION      6
#define LEN_LOCATION_SET  8
/* 3 single bytes, a 2-byte delay, three 2-byte offsets, a 4-byte baud rate and 2 single bytes: 3 +
   2 + 6 + 4 + 2 = 17. */
#define LEN_LOCATION_SET2 17
#define LEN_RADIOLINK_SET 15
#define LEN_MSG           2
#define LEN_CHECK         2
#define LEN_UPGRADE_REPLY 4
#define LEN_CAMERA        13
/* Mark and command alone; the finish form adds a 4-byte image length and a 2-byte CRC, giving 8. */
#define LEN_IAP           2
#define LEN_IAP_FINISH    8

/* ------------------------------------------------------------------------ */
/* Big-endian helpers. Writers return the position after the field.         */
/* ------------------------------------------------------------------------ */

static uint8_t *put8(uint8_t *p, uint8_t v)
{
    p[0] = v;
    return p + 1;
}

/* Shifts rather than a memory copy, so the bytes sent do not depend on the processor's byte order. */
static uint8_t *put16(uint8_t *p, uint16_t v)
{
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
    return p + 2;
}

static uint8_t *put32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
    return p + 4;
}

/* Signed values go out as their two's complement bit pattern; converting to
 * the unsigned type of the same width gives exactly that. */
static uint8_t *puti16(uint8_t *p, int16_t v) { return put16(p, (uint16_t)v); }
static uint8_t *puti32(uint8_t *p, int32_t v) { return put32(p, (uint32_t)v); }

static uint16_t get16(const uint8_t *p)
{
    return (uint16_t)((unsigned)p[0] << 8 | p[1]);
}

static uint32_t get32(const uint8_t *p)
{
    /* Each byte is widened before its shift. Left as int, a top byte of 0x80 or more would
       overflow the sign bit at a shift of 24. */
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* Two's complement without relying on implementation-defined conversion. */
static int16_t geti16(const uint8_t *p)
{
    uint16_t v = get16(p);
    /* For 0xFFFE the difference is 1, giving -1 - 1 = -2; for 0x8000 it is 0x7FFF, giving -32768.
       Subtracting the final 1 separately keeps each step in range. */
    return (v & 0x8000u) ? (int16_t)(-(int32_t)(0xFFFFu - v) - 1) : (int16_t)v;
}

/* ------------------------------------------------------------------------ */
/* Building frames                                                          */
/* ------------------------------------------------------------------------ */

uint8_t zyr_dt_sum(const uint8_t *data, size_t len)
{
    /* Adds modulo 256: 0xAA + 0xAA = 0x154 leaves 0x54. An empty range gives 0. */
    uint8_t sum = 0;
    while (len--)
        sum = (uint8_t)(sum + *data++);
    return sum;
}

/* Returns the full frame size, or 0 with buf untouched when the arguments are refused or the frame
   does not fit in cap. The other builders end here, so they share these checks on buf and cap. */
size_t zyr_dt_build_frame(uint8_t *buf, size_t cap, uint8_t head2, uint8_t code,
                          const uint8_t *payload, size_t len)
{
    size_t total;

    /* A null payload is accepted when len is 0. The upper bound of 255 comes from the one-byte
       length field. */
    if (buf == NULL || len > 255 || (len > 0 && payload == NULL))
        return 0;
    total = len + ZYR_DT_OVERHEAD;
    if (cap < total)
        return 0;
    /* The header is written before the payload is moved, so a payload inside buf must not start
       before buf + 4 or its first bytes would be overwritten. */
    buf[0] = ZYR_DT_HEAD;
    buf[1] = head2;
    buf[2] = code;
    buf[3] = (uint8_t)len;
    if (len > 0)
        memmove(buf + 4, payload, len);   /* the payload may already sit at buf + 4 */
    /* The sum covers the head bytes, code and length as well as the payload, but not its own
       position. */
    buf[total - 1] = zyr_dt_sum(buf, total - 1);
    return total;
}

/* Frame from the payload bytes between start and end. */
static size_t device_frame(uint8_t *buf, size_t cap, uint8_t code,
                           const uint8_t *start, const uint8_t *end)
{
    /* The length comes from how far the caller's write pointer advanced, so it follows the fields
       actually written. */
    return zyr_dt_build_frame(buf, cap, ZYR_DT_HEAD_DEVICE, code, start,
                              (size_t)(end - start));
}

/* The order of the put calls is the wire layout. Writing field by field keeps struct padding out
   of the frame; the other builders with several fields work the same way. */
size_t zyr_dt_build_version(uint8_t *buf, size_t cap, const zyr_dt_version_t *v)
{
    uint8_t pl[LEN_VER], *q = pl;
    q = put8(q, v->hw_type);
    q = put16(q, v->hw_ver);
    q = put16(q, v->sw_ver);
    q = put16(q, v->proto_ver);
    q = put16(q, v->bl_ver);
    return device_frame(buf, cap, ZYR_DT_FC_VER, pl, q);
}

size_t zyr_dt_build_status(uint8_t *buf, size_t cap, const zyr_dt_status_t *v)
{
    uint8_t pl[LEN_STATUS], *q = pl;
    q = puti16(q, v->roll_cdeg);
    q = puti16(q, v->pitch_cdeg);
    q = puti16(q, v->yaw_cdeg);
    q = puti32(q, v->alt_cm);
    q = put8(q, v->fly_mode);
    q = put8(q, v->armed);
    return device_frame(buf, cap, ZYR_DT_FC_STATUS, pl, q);
}

/* Nine 2-byte values in the order acc, gyro, mag, three axes each, which fills the 18 bytes. */
size_t zyr_dt_build_sensor(uint8_t *buf, size_t cap, const zyr_dt_sensor_t *v)
{
    uint8_t pl[LEN_SENSER], *q = pl;
    int i;
    for (i = 0; i < 3; i++)
        q = puti16(q, v->acc[i]);
    for (i = 0; i < 3; i++)
        q = puti16(q, v->gyro[i]);
    for (i = 0; i < 3; i++)
        q = puti16(q, v->mag[i]);
    return device_frame(buf, cap, ZYR_DT_FC_SENSER, pl, q);
}

size_t zyr_dt_build_rcdata(uint8_t *buf, size_t cap, const zyr_dt_rc_t *v)
{
    uint8_t pl[LEN_RCDATA], *q = pl;
    int i;
    /* Two bytes per channel, so ZYR_DT_CHANNELS must not exceed 10 or this runs past the 20-byte
       array. */
    for (i = 0; i < ZYR_DT_CHANNELS; i++)
        q = put16(q, v->ch[i]);
    return device_frame(buf, cap, ZYR_DT_FC_RCDATA, pl, q);
}

size_t zyr_dt_build_gps(uint8_t *buf, size_t cap, const zyr_dt_gps_t *v)
{
    uint8_t pl[LEN_GPSDATA], *q = pl;
    q = put8(q, v->fix);
    q = put8(q, v->satellites);
    q = puti32(q, v->lng_e7);           /* longitude comes first */
    q = puti32(q, v->lat_e7);
    q = puti16(q, v->home_bearing_cdeg);
    return device_frame(buf, cap, ZYR_DT_FC_GPSDATA, pl, q);
}

size_t zyr_dt_build_power(uint8_t *buf, size_t cap, const zyr_dt_power_t *v)
{
    uint8_t pl[LEN_POWER], *q = pl;
    q = put16(q, v->voltage_x100);
    q = put16(q, v->current_x100);
    return device_frame(buf, cap, ZYR_DT_FC_POWER, pl, q);
}

size_t zyr_dt_build_motor(uint8_t *buf, size_t cap, const zyr_dt_motor_t *v)
{
    uint8_t pl[LEN_MOTO], *q = pl;
    int i;
    for (i = 0; i < 8; i++)
        q = puti16(q, v->motor[i]);
    return device_frame(buf, cap, ZYR_DT_FC_MOTO, pl, q);
}

size_t zyr_dt_build_sensor2(uint8_t *buf, size_t cap, const zyr_dt_sensor2_t *v)
{
    uint8_t pl[LEN_SENSER2], *q = pl;
    q = puti32(q, v->alt_baro_cm);
    q = put16(q, v->alt_sonar_cm);
    return device_frame(buf, cap, ZYR_DT_FC_SENSER2, pl, q);
}

/* One reserved byte, then the 3 × 3 table row by row: aux[1][0] lands at payload offset 4. */
size_t zyr_dt_build_fly_model(uint8_t *buf, size_t cap, const zyr_dt_fly_model_t *v)
{
    uint8_t pl[LEN_FLY_MODEL], *q = pl;
    int i, j;
    q = put8(q, v->reserved);
    for (i = 0; i < 3; i++)
        for (j = 0; j < 3; j++)
            q = put8(q, v->aux[i][j]);
    return device_frame(buf, cap, ZYR_DT_FC_FLY_MODEL, pl, q);
}

size_t zyr_dt_build_speed(uint8_t *buf, size_t cap, const zyr_dt_speed_t *v)
{
    uint8_t pl[LEN_SPEED], *q = pl;
    q = puti16(q, v->x_cms);
    q = puti16(q, v->y_cms);
    q = puti16(q, v->z_cms);
    return device_frame(buf, cap, ZYR_DT_FC_SPEED, pl, q);
}

size_t zyr_dt_build_pid(uint8_t *buf, size_t cap, const zyr_dt_pid_t *v)
{
    uint8_t pl[LEN_PID], *q = pl;
    int i;
    /* Each of the six frame numbers has its own code. Anything outside 1 to 6 returns 0 before a
       byte is written, since it would produce the code of some other frame. */
    if (v->frame < 1 || v->frame > 6)
        return 0;
    for (i = 0; i < 3; i++) {
        q = put16(q, v->group[i].p);
        q = put16(q, v->group[i].i);
        q = put16(q, v->group[i].d);
    }
    /* Relies on the six PID codes being consecutive: frame 3 becomes ZYR_DT_FC_PID1 + 2.
       zyr_dt_decode_pid reverses this. */
    return device_frame(buf, cap, (uint8_t)(ZYR_DT_FC_PID1 + v->frame - 1), pl, q);
}

size_t zyr_dt_build_distances(uint8_t *buf, size_t cap, const zyr_dt_distances_t *v)
{
    uint8_t pl[LEN_DISTANCES], *q = pl;
    q = put8(q, v->anchor_active);
    q = put16(q, v->fl_cm);
    q = put16(q, v->fr_cm);
    q = put16(q, v->bl_cm);
    q = put16(q, v->br_cm);
    q = put16(q, v->alt1_cm);
    q = put16(q, v->alt2_cm);
    return device_frame(buf, cap, ZYR_DT_FC_DISTANCES, pl, q);
}

size_t zyr_dt_build_location(uint8_t *buf, size_t cap, const zyr_dt_location_t *v)
{
    uint8_t pl[LEN_LOCATION], *q = pl;
    q = puti16(q, v->x_cm);
    q = puti16(q, v->y_cm);
    q = puti16(q, v->z_cm);
    return device_frame(buf, cap, ZYR_DT_FC_LOCATION, pl, q);
}

/* Field order and widths must match zyr_dt_decode_location_set, because the same layout travels in
   both directions. */
size_t zyr_dt_build_location_set(uint8_t *buf, size_t cap, const zyr_dt_location_set_t *v)
{
    uint8_t pl[LEN_LOCATION_SET], *q = pl;
    q = put8(q, v->mode);
    q = put8(q, v->anchor);
    q = put16(q, v->width_cm);
    q = put16(q, v->length_cm);
    q = put16(q, v->height_cm);
    return device_frame(buf, cap, ZYR_DT_FC_LOCATION_SET, pl, q);
}

/* Mirror of zyr_dt_decode_location_set2. The three offsets are signed while the delay and baud
   rate are not, so both sides must agree on the helper used for each field. */
size_t zyr_dt_build_location_set2(uint8_t *buf, size_t cap, const zyr_dt_location_set2_t *v)
{
    uint8_t pl[LEN_LOCATION_SET2], *q = pl;
    q = put8(q, v->anchor_enable);
    q = put8(q, v->run_mode);
    q = put8(q, v->filter);
    q = put16(q, v->ant_delay_x100);
    q = puti16(q, v->offset_x_cm);
    q = puti16(q, v->offset_y_cm);
    q = puti16(q, v->offset_z_cm);
    q = put32(q, v->uart_baud);
    q = put8(q, v->enable_ins);
    q = put8(q, v->out_select);
    return device_frame(buf, cap, ZYR_DT_FC_LOCATION_SET2, pl, q);
}

size_t zyr_dt_build_radiolink(uint8_t *buf, size_t cap, const zyr_dt_radiolink_t *v)
{
    uint8_t pl[LEN_RADIOLINK_SET], *q = pl;
    int i;
    q = put8(q, v->run_mode);
    q = put8(q, v->enable_uart);
    q = put32(q, v->uart_baud);
    q = put8(q, v->air_speed);
    for (i = 0; i < 3; i++)
        q = put8(q, v->local_addr[i]);
    for (i = 0; i < 3; i++)
        q = put8(q, v->remote_addr[i]);
    q = put8(q, v->channel);            /* the channel follows the addresses */
    q = put8(q, v->retransmit);
    return device_frame(buf, cap, ZYR_DT_FC_RADIOLINK_SET, pl, q);
}

size_t zyr_dt_build_msg(uint8_t *buf, size_t cap, uint8_t id, uint8_t result)
{
    uint8_t pl[LEN_MSG];
    pl[0] = id;
    pl[1] = result;
    return device_frame(buf, cap, ZYR_DT_FC_MSG, pl, pl + LEN_MSG);
}

/* Reports a frame's code and checksum back to the sender; for a received frame these are the
   parser's frame.code and frame.sum. */
size_t zyr_dt_build_check(uint8_t *buf, size_t cap, uint8_t code, uint8_t sum)
{
    uint8_t pl[LEN_CHECK];
    pl[0] = code;
    pl[1] = sum;
    return device_frame(buf, cap, ZYR_DT_FC_CHECK, pl, pl + LEN_CHECK);
}

size_t zyr_dt_build_upgrade_reply(uint8_t *buf, size_t cap, uint8_t command,
                                  uint8_t result)
{
    /* command, two unused bytes, result */
    uint8_t pl[LEN_UPGRADE_REPLY] = { 0 };
    /* Bytes 1 and 2 keep the zeros from the initializer. */
    pl[0] = command;
    pl[3] = result;
    return device_frame(buf, cap, ZYR_DT_FC_UPGRADE_REPLY, pl, pl + LEN_UPGRADE_REPLY);
}

/* Frame numbers 1 to 10 map to consecutive codes from ZYR_DT_FC_USER1. The payload limit is the
   device's own, checked here because zyr_dt_build_frame accepts up to 255 bytes. */
size_t zyr_dt_build_user(uint8_t *buf, size_t cap, uint8_t n,
                         const uint8_t *payload, size_t len)
{
    if (n < 1 || n > 10 || len > ZYR_DT_DEVICE_MAX_LEN)
        return 0;
    return zyr_dt_build_frame(buf, cap, ZYR_DT_HEAD_DEVICE,
                              (uint8_t)(ZYR_DT_FC_USER1 + n - 1), payload, len);
}

/* ------------------------------------------------------------------------ */
/* User frame payload                                                       */
/* ------------------------------------------------------------------------ */

void zyr_dt_user_init(zyr_dt_user_payload_t *u)
{
    /* Old data bytes stay in place; they do not count, since len says how many are valid. */
    u->len = 0;
}

/* Appends the low `size` bytes of v, high byte first. */
static int user_put(zyr_dt_user_payload_t *u, uint32_t v, unsigned size)
{
    /* A field goes in whole or not at all: when it does not fit, len and data are unchanged and
       the caller gets 0. */
    if ((unsigned)u->len + size > ZYR_DT_DEVICE_MAX_LEN)
        return 0;
    /* The condition lowers size before the body uses it, so a 2-byte value is shifted by 8 and
       then by 0: 0x1234 is stored as 0x12, 0x34. */
    while (size--)
        u->data[u->len++] = (uint8_t)(v >> (8 * size));
    return 1;
}

int zyr_dt_user_u8(zyr_dt_user_payload_t *u, uint8_t v)   { return user_put(u, v, 1); }
int zyr_dt_user_i16(zyr_dt_user_payload_t *u, int16_t v)  { return user_put(u, (uint16_t)v, 2); }
int zyr_dt_user_u16(zyr_dt_user_payload_t *u, uint16_t v) { return user_put(u, v, 2); }
int zyr_dt_user_i32(zyr_dt_user_payload_t *u, int32_t v)  { return user_put(u, (uint32_t)v, 4); }
/* Takes the float's bit pattern rather than the float, so the caller does the conversion: 1.0f is
   passed as 0x3F800000 and stored as 3F 80 00 00. */
int zyr_dt_user_f32bits(zyr_dt_user_payload_t *u, uint32_t bits) { return user_put(u, bits, 4); }

/* ------------------------------------------------------------------------ */
/* Parser                                                                   */
/* ------------------------------------------------------------------------ */
/*
 * buf always holds, from index 0: nothing, the start of a plausible frame,
 * or (while ready is set) one complete good frame followed by bytes not yet
 * examined. When a candidate fails, its first byte is dropped and the search
 * goes on from the next 0xAA among the bytes already held, so a good frame
 * hidden behind a false header is not lost.
 */

void zyr_dt_parser_init(zyr_dt_parser_t *p, uint8_t max_len)
{
    /* A limit above ZYR_DT_RX_MAX_LEN is lowered without notice, so that a frame of accepted
       length fits in buf. Read max_len back to learn the limit in force. */
    unsigned limit = max_len;
    memset(p, 0, sizeof *p);
    p->max_len = (uint8_t)(limit > ZYR_DT_RX_MAX_LEN ? ZYR_DT_RX_MAX_LEN : limit);
}

/* Drop the first byte held and everything before the next 0xAA. */
static void parser_skip(zyr_dt_parser_t *p)
{
    /* Starting at 1 drops at least one byte, which guarantees that the loop in parser_settle
       advances. The caller must hold at least one byte. With AA 01 AA 05 held, k stops at 2 and AA
       05 remains; with no further AA the buffer empties. */
    uint16_t k = 1;
    while (k < p->count && p->buf[k] != ZYR_DT_HEAD)
        k++;
    p->count = (uint16_t)(p->count - k);
    /* Source and destination overlap, hence memmove. */
    memmove(p->buf, p->buf + k, p->count);
}

/* Examine the bytes held until they are empty, an incomplete plausible
 * frame, or a complete good frame at the front (returns 1). */
static int parser_settle(zyr_dt_parser_t *p)
{
    /* Bytes are moved within buf rather than the pointer advancing, so b stays at the candidate's
       first byte throughout. */
    const uint8_t *b = p->buf;
    unsigned total;

    while (p->count > 0) {
        /* Happens with noise between frames, or with leftovers behind a frame just released. It is
           not counted as an error. */
        if (b[0] != ZYR_DT_HEAD) {
            parser_skip(p);
            continue;
        }
        /* Each early return of 0 keeps the bytes held, and the next byte fed resumes the
           examination from the front. */
        if (p->count < 2)
            return 0;
        /* Just the first byte is dropped, so in AA AA followed by the host head the second AA
           still becomes a candidate. */
        if (b[1] != ZYR_DT_HEAD_HOST) {         /* AA AA is our own kind; ignore */
            parser_skip(p);
            continue;
        }
        if (p->count < 4)
            return 0;
        /* Refused as soon as the length is known. Waiting for the rest would let a false header
           swallow the good frames behind it, and the total could exceed the buffer. */
        if (b[3] > p->max_len) {
            p->errors++;
            parser_skip(p);
            continue;
        }
        total = (unsigned)b[3] + ZYR_DT_OVERHEAD;
        if (p->count < total)
            return 0;
        /* A failed sum discards one header byte, not the whole candidate, because a real frame may
           begin inside the supposed payload. */
        if (zyr_dt_sum(b, total - 1) != b[total - 1]) {
            p->errors++;
            parser_skip(p);
            continue;
        }
        p->frame.code = b[2];
        p->frame.len = b[3];
        /* Points into the parser's own buffer, so the payload lasts until the next call to feed or
           next. Copy it if it is needed longer. */
        p->frame.payload = b + 4;
        p->frame.sum = b[total - 1];
        p->ready = 1;
        return 1;
    }
    return 0;
}

/* Releases the frame last reported and looks for another among the bytes already held. Returns 0
   when no frame is ready. Calling it is optional, since zyr_dt_parser_feed does the same first,
   but it delivers a held frame without waiting for another byte. */
int zyr_dt_parser_next(zyr_dt_parser_t *p)
{
    unsigned total;

    if (!p->ready)
        return 0;
    /* The size must be taken from the old frame before parser_settle overwrites its fields. */
    total = (unsigned)p->frame.len + ZYR_DT_OVERHEAD;
    p->count = (uint16_t)(p->count - total);
    memmove(p->buf, p->buf + total, p->count);
    p->ready = 0;
    return parser_settle(p);
}

/* Returns 1 when p->frame holds a good frame. The previous frame is released before the new byte
   is stored, which ends the life of its payload pointer. */
int zyr_dt_parser_feed(zyr_dt_parser_t *p, uint8_t byte)
{
    int found = zyr_dt_parser_next(p);

    /* The layout above leaves room for one more byte at all times; this
     * only guards against a corrupted struct. */
    if (p->count >= sizeof p->buf) {
        p->count = 0;
        p->ready = 0;
        found = 0;
    }
    /* Appending does not disturb a frame just found, since that frame lies complete at the front. */
    p->buf[p->count++] = byte;
    if (found)
        return 1;           /* a frame found among held bytes; this byte waits behind it */
    return parser_settle(p);
}

/* ------------------------------------------------------------------------ */
/* Decoders                                                                 */
/* ------------------------------------------------------------------------ */

static int frame_is(const zyr_dt_frame_t *f, uint8_t code, unsigned min_len)
{
    /* The length is a minimum: a longer payload is accepted and its extra bytes are ignored. Once
       this passes, the decoders can read min_len bytes. */
    return f != NULL && f->code == code && f->len >= min_len
        && (f->len == 0 || f->payload != NULL);
}

/* On a return of 0 the output is left as it was, which holds for the other decoders too. */
int zyr_dt_decode_command(const zyr_dt_frame_t *f, uint8_t *cmd)
{
    if (!frame_is(f, ZYR_DT_FC_COMMAND, 1))
        return 0;
    *cmd = f->payload[0];
    return 1;
}

int zyr_dt_decode_request(const zyr_dt_frame_t *f, uint8_t *req)
{
    if (!frame_is(f, ZYR_DT_FC_REQUEST, 1))
        return 0;
    *req = f->payload[0];
    return 1;
}

int zyr_dt_decode_control(const zyr_dt_frame_t *f, zyr_dt_rc_t *out)
{
    int i;
    if (!frame_is(f, ZYR_DT_FC_CONTROL, LEN_RCDATA))
        return 0;
    for (i = 0; i < ZYR_DT_CHANNELS; i++)
        out->ch[i] = get16(f->payload + 2 * i);
    return 1;
}

int zyr_dt_decode_pid(const zyr_dt_frame_t *f, zyr_dt_pid_t *out)
{
    const uint8_t *s;
    int i;
    /* The null test comes first because the code is read before frame_is runs. Passing the frame's
       own code leaves that helper to check just the length and payload. */
    if (f == NULL || f->code < ZYR_DT_FC_PID1 || f->code > ZYR_DT_FC_PID6
        || !frame_is(f, f->code, LEN_PID))
        return 0;
    s = f->payload;
    out->frame = (uint8_t)(f->code - ZYR_DT_FC_PID1 + 1);
    /* Each group takes 6 bytes, so the three start at offsets 0, 6 and 12. */
    for (i = 0; i < 3; i++, s += 6) {
        out->group[i].p = get16(s);
        out->group[i].i = get16(s + 2);
        out->group[i].d = get16(s + 4);
    }
    return 1;
}

int zyr_dt_decode_camera(const zyr_dt_frame_t *f, zyr_dt_camera_t *out)
{
    const uint8_t *s;
    if (!frame_is(f, ZYR_DT_FC_CAMERA, LEN_CAMERA))
        return 0;
    /* Each object is a flag and two 2-byte coordinates, 5 bytes in all, so the second starts at 5
       and the distance flag sits at 10. */
    s = f->payload;
    out->obj1_ok = s[0];
    out->obj1_x = get16(s + 1);
    out->obj1_y = get16(s + 3);
    out->obj2_ok = s[5];
    out->obj2_x = get16(s + 6);
    out->obj2_y = get16(s + 8);
    out->dist_ok = s[10];
    out->dist = get16(s + 11);
    return 1;
}

int zyr_dt_decode_location_set(const zyr_dt_frame_t *f, zyr_dt_location_set_t *out)
{
    const uint8_t *s;
    if (!frame_is(f, ZYR_DT_FC_LOCATION_SET, LEN_LOCATION_SET))
        return 0;
    s = f->payload;
    out->mode = s[0];
    out->anchor = s[1];
    out->width_cm = get16(s + 2);
    out->length_cm = get16(s + 4);
    out->height_cm = get16(s + 6);
    return 1;
}

int zyr_dt_decode_location_set2(const zyr_dt_frame_t *f, zyr_dt_location_set2_t *out)
{
    const uint8_t *s;
    if (!frame_is(f, ZYR_DT_FC_LOCATION_SET2, LEN_LOCATION_SET2))
        return 0;
    s = f->payload;
    out->anchor_enable = s[0];
    out->run_mode = s[1];
    out->filter = s[2];
    out->ant_delay_x100 = get16(s + 3);
    /* The offsets can be negative, so they need geti16; get16 would read -1 as 65535. */
    out->offset_x_cm = geti16(s + 5);
    out->offset_y_cm = geti16(s + 7);
    out->offset_z_cm = geti16(s + 9);
    out->uart_baud = get32(s + 11);
    out->enable_ins = s[15];
    out->out_select = s[16];
    return 1;
}

int zyr_dt_decode_radiolink(const zyr_dt_frame_t *f, zyr_dt_radiolink_t *out)
{
    const uint8_t *s;
    if (!frame_is(f, ZYR_DT_FC_RADIOLINK_SET, LEN_RADIOLINK_SET))
        return 0;
    s = f->payload;
    out->run_mode = s[0];
    out->enable_uart = s[1];
    out->uart_baud = get32(s + 2);
    out->air_speed = s[6];
    /* Addresses are copied as plain bytes in the order received, with no byte-order conversion. */
    memcpy(out->local_addr, s + 7, 3);
    memcpy(out->remote_addr, s + 10, 3);
    out->channel = s[13];
    out->retransmit = s[14];
    return 1;
}

int zyr_dt_decode_iap(const zyr_dt_frame_t *f, zyr_dt_iap_t *out)
{
    const uint8_t *s;
    /* The length test runs first, so the mark is read from a payload known to have at least two
       bytes. */
    if (!frame_is(f, ZYR_DT_FC_IAP, LEN_IAP) || f->payload[0] != ZYR_DT_IAP_MARK)
        return 0;
    s = f->payload;
    /* Just the finish command carries the image length and CRC. One too short to hold them is
       refused rather than reported with missing values. */
    if (s[1] == ZYR_DT_IAP_FINISH) {
        if (f->len < LEN_IAP_FINISH)
            return 0;
        out->image_len = get32(s + 2);
        out->image_crc = get16(s + 6);
    } else {
        /* Other commands get zeros, so nothing left over from an earlier decode passes for image
           data. */
        out->image_len = 0;
        out->image_crc = 0;
    }
    out->command = s[1];
    return 1;
}

int zyr_dt_decode_image(const zyr_dt_frame_t *f, zyr_dt_image_t *out)
{
    /* Two bytes of block number plus at least one of data, which keeps len - 2 from reaching 0 or
       wrapping. */
    if (!frame_is(f, ZYR_DT_FC_IMAGE, 3))
        return 0;
    out->number = get16(f->payload);
    /* Not a copy: the data lives as long as the frame's payload, so store the block before feeding
       the parser again. */
    out->data = f->payload + 2;
    out->len = (uint8_t)(f->len - 2);
    return 1;
}

/* ------------------------------------------------------------------------ */
/* CRC-16/ARC                                                               */
/* ------------------------------------------------------------------------ */

/* Bitwise to stay small; about 8 shifts per byte is fast enough to check an
 * image while its blocks arrive. */
uint16_t zyr_dt_crc16(uint16_t crc, const uint8_t *data, size_t len)
{
    int bit;
    while (len--) {
        /* The byte enters at the low end and bits leave from the right, matching the reflected
           polynomial 0xA001. From crc 0, the byte 0x01 gives 0xA001 after the first shift and
           0xC0C1 after all eight. */
        crc = (uint16_t)(crc ^ *data++);
        for (bit = 0; bit < 8; bit++)
            crc = (crc & 1u) ? (uint16_t)((crc >> 1) ^ 0xA001u) : (uint16_t)(crc >> 1);
    }
    return crc;
}
