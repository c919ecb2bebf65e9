/*
 * ZYR_DT.h - device side of the ZYR ground station protocol.
 *
 * Copy ZYR_DT.h and ZYR_DT.c into your firmware. Plain C99, no heap, no
 * floating point, nothing beyond <stdint.h>, <stddef.h> and <string.h>.
 *
 * Frame envelope, both directions:
 *
 *     0xAA  HEAD2  CODE  LEN  PAYLOAD[LEN]  SUM
 *
 *   HEAD2  0xAA in frames from the device to the station,
 *          0xAF in frames from the station to the device.
 *   SUM    low 8 bits of the sum of every byte before it.
 *   Multi-byte fields are big-endian (high byte first); signed fields are
 *   two's complement. Fractional values travel as scaled integers:
 *   x100 for angles, altitudes, distances, voltages, currents, speeds and
 *   versions, x10 000 000 for latitude and longitude. The field names below
 *   carry the scale: roll_cdeg is degrees x100, alt_cm is metres x100.
 *   The station accepts at most 51 payload bytes in a device frame.
 *
 * Sending telemetry:
 *
 *     uint8_t tx[ZYR_DT_FRAME_MAX];
 *     zyr_dt_status_t st = { 1234, -200, 0, 10000, 2, 1 };
 *     size_t n = zyr_dt_build_status(tx, sizeof tx, &st);
 *     uart_write(tx, n);                  (n is 0 only if tx is too small)
 *
 * Receiving: keep the UART interrupt short and let the main loop parse
 * (ring_put/ring_get, uart_write and the like stand for your own code).
 *
 *     static zyr_dt_parser_t rx;
 *
 *     void uart_rx_irq(void) { ring_put(UART_DATA); }
 *
 *     int main(void)
 *     {
 *         uint8_t b;
 *         zyr_dt_parser_init(&rx, ZYR_DT_RX_MAX_LEN);
 *         for (;;) {
 *             while (ring_get(&b))
 *                 if (zyr_dt_parser_feed(&rx, b))
 *                     handle_frame(&rx.frame);
 *             ...                         (sensors, telemetry, ...)
 *         }
 *     }
 *
 *   The parser reports only station frames (header AA AF) whose SUM is
 *   right; anything else is skipped and it locks onto the next good frame by
 *   itself. Feeding it straight from the interrupt works too if
 *   handle_frame() is quick, but a byte that unmasks a false header makes
 *   the parser look through every byte it holds again, so keep max_len small
 *   there.
 *
 * Answering a frame:
 *
 *     static void handle_frame(const zyr_dt_frame_t *f)
 *     {
 *         uint8_t tx[ZYR_DT_FRAME_MAX];
 *         zyr_dt_pid_t pid;
 *         uint8_t req;
 *
 *         if (zyr_dt_decode_pid(f, &pid)) {
 *             store_pid(&pid);
 *             uart_write(tx, zyr_dt_build_check(tx, sizeof tx, f->code, f->sum));
 *         } else if (zyr_dt_decode_request(f, &req) && req == ZYR_DT_REQ_PID) {
 *             for (pid.frame = 1; pid.frame <= 6; pid.frame++) {
 *                 load_pid(&pid);
 *                 uart_write(tx, zyr_dt_build_pid(tx, sizeof tx, &pid));
 *             }
 *         }
 *     }
 *
 *   Every PID frame (0x10..0x15) must be answered with CHECK carrying its
 *   function code and SUM, or the station sends it again (up to five times,
 *   600 ms apart). No other station frame expects a CHECK. The upgrade frames
 *   0xF0/0xF1 are answered with zyr_dt_build_upgrade_reply(); a finished
 *   calibration or stored module settings may be reported with
 *   zyr_dt_build_msg().
 */
#ifndef ZYR_DT_H
#define ZYR_DT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Envelope                                                                 */
/* ------------------------------------------------------------------------ */

#define ZYR_DT_HEAD             0xAA  /* first byte of every frame */
#define ZYR_DT_HEAD_DEVICE      0xAA  /* second byte: device -> station */
#define ZYR_DT_HEAD_HOST        0xAF  /* second byte: station -> device */

#define ZYR_DT_OVERHEAD         5     /* two header bytes, code, LEN, SUM */
#define ZYR_DT_DEVICE_MAX_LEN   51    /* largest payload the station accepts */
#define ZYR_DT_FRAME_MAX        (ZYR_DT_DEVICE_MAX_LEN + ZYR_DT_OVERHEAD)

/*
 * Largest LEN the parser can hold (1..255). The default takes every frame the
 * station sends, including firmware blocks on a wired link. A flight
 * controller without a boot loader may define it as ZYR_DT_HOST_FIXED_MAX_LEN
 * (20) to save RAM. Define it the same way for every file that includes this
 * header, or the parser struct changes size between them.
 */
#ifndef ZYR_DT_RX_MAX_LEN
#define ZYR_DT_RX_MAX_LEN       255
#endif
#if ZYR_DT_RX_MAX_LEN < 1 || ZYR_DT_RX_MAX_LEN > 255
#error "ZYR_DT_RX_MAX_LEN must be 1..255"
#endif
#define ZYR_DT_HOST_FIXED_MAX_LEN 20  /* largest station frame other than 0xF1 */

/* ------------------------------------------------------------------------ */
/* Function codes                                                           */
/* ------------------------------------------------------------------------ */

/* Device -> station (header AA AA). */
#define ZYR_DT_FC_VER           0x00
#define ZYR_DT_FC_STATUS        0x01
#define ZYR_DT_FC_SENSER        0x02
#define ZYR_DT_FC_RCDATA        0x03
#define ZYR_DT_FC_GPSDATA       0x04
#define ZYR_DT_FC_POWER         0x05
#define ZYR_DT_FC_MOTO          0x06
#define ZYR_DT_FC_SENSER2       0x07
#define ZYR_DT_FC_FLY_MODEL     0x0A
#define ZYR_DT_FC_SPEED         0x0B
#define ZYR_DT_FC_PID1          0x10  /* PID1..PID6 are 0x10..0x15 */
#define ZYR_DT_FC_PID6          0x15
#define ZYR_DT_FC_DISTANCES     0x30
#define ZYR_DT_FC_LOCATION      0x32
#define ZYR_DT_FC_LOCATION_SET  0x3A  /* also station -> device */
#define ZYR_DT_FC_LOCATION_SET2 0x3B  /* also station -> device */
#define ZYR_DT_FC_RADIOLINK_SET 0x40  /* also station -> device */
#define ZYR_DT_FC_MSG           0xEE
#define ZYR_DT_FC_CHECK         0xEF
#define ZYR_DT_FC_UPGRADE_REPLY 0xF0
#define ZYR_DT_FC_USER1         0xF1  /* user frames 1..10 are 0xF1..0xFA */
#define ZYR_DT_FC_USER10        0xFA

/* Station -> device (header AA AF). */
#define ZYR_DT_FC_COMMAND       0x01  /* one calibration command byte */
#define ZYR_DT_FC_REQUEST       0x02  /* one request byte */
#define ZYR_DT_FC_CONTROL       0x03  /* ten control channels */
#define ZYR_DT_FC_CAMERA        0x20  /* vision targets */
#define ZYR_DT_FC_IAP           0xF0  /* boot loader commands */
#define ZYR_DT_FC_IMAGE         0xF1  /* numbered firmware block */

/* Command values of ZYR_DT_FC_COMMAND (sensor calibration). */
#define ZYR_DT_CMD_CAL_ACC      0x01
#define ZYR_DT_CMD_CAL_GYRO     0x02
#define ZYR_DT_CMD_CAL_MAG      0x04
#define ZYR_DT_CMD_CAL_BARO     0x05
#define ZYR_DT_CMD_CAL6_EXIT    0x20  /* leave six-face calibration */
#define ZYR_DT_CMD_CAL6_FACE1   0x21  /* face n is in place: 0x20 + n, n = 1..6 */
#define ZYR_DT_CMD_CAL6_FACE6   0x26

/* Request values of ZYR_DT_FC_REQUEST. */
#define ZYR_DT_REQ_PID          0x01  /* answer with PID1..PID6 */
#define ZYR_DT_REQ_LOCATION_SET 0x30  /* answer with 0x3A and 0x3B */
#define ZYR_DT_REQ_RADIOLINK_SET 0x40 /* answer with 0x40 */
#define ZYR_DT_REQ_VERSION      0xA0  /* answer with VER */
#define ZYR_DT_REQ_DEFAULTS     0xA1  /* restore default settings */

/* MSG ids and results. The station shows these pairs and ignores others:
 *   CAL_ACC / CAL_GYRO / CAL_MAG  with RES_DONE
 *   RADIOLINK  with RES_RADIOLINK_SET or RES_DEFAULTS
 *   LOCATION   with RES_LOCATION_SET, RES_LOCATION_SET2 or RES_DEFAULTS */
#define ZYR_DT_MSG_CAL_ACC      0x01
#define ZYR_DT_MSG_CAL_GYRO     0x02
#define ZYR_DT_MSG_CAL_MAG      0x03
#define ZYR_DT_MSG_RADIOLINK    0x10
#define ZYR_DT_MSG_LOCATION     0x30
#define ZYR_DT_MSG_RES_DONE     0x01
#define ZYR_DT_MSG_RES_LOCATION_SET  0x3A
#define ZYR_DT_MSG_RES_LOCATION_SET2 0x3B
#define ZYR_DT_MSG_RES_RADIOLINK_SET 0x40
#define ZYR_DT_MSG_RES_DEFAULTS 0xA1

/* Boot loader: commands in 0xF0 frames, and the command byte of replies. */
#define ZYR_DT_IAP_MARK         0xAA  /* first payload byte of every 0xF0 frame */
#define ZYR_DT_IAP_RESTART      0xA0  /* restart into the boot loader */
#define ZYR_DT_IAP_ERASE        0xA2  /* erase the application area */
#define ZYR_DT_IAP_FINISH       0xAF  /* image length and CRC follow */
#define ZYR_DT_IAP_DATA         0xF1  /* reply command for an image block */
#define ZYR_DT_IAP_ERASE_FAILED 0
#define ZYR_DT_IAP_ERASE_OK     1

/* Hardware types reported in VER. */
#define ZYR_DT_HW_QUAD          1
#define ZYR_DT_HW_HEXA          2
#define ZYR_DT_HW_OCTO          3
#define ZYR_DT_HW_FC            4
#define ZYR_DT_HW_BALANCE       5
#define ZYR_DT_HW_RADIOLINK     10
#define ZYR_DT_HW_REMOTE        11
#define ZYR_DT_HW_LOCATION      30

/* Channel order of RCDATA and of the control frame. */
enum {
    ZYR_DT_CH_THR, ZYR_DT_CH_YAW, ZYR_DT_CH_ROL, ZYR_DT_CH_PIT,
    ZYR_DT_CH_AUX1, ZYR_DT_CH_AUX2, ZYR_DT_CH_AUX3,
    ZYR_DT_CH_AUX4, ZYR_DT_CH_AUX5, ZYR_DT_CH_AUX6,
    ZYR_DT_CHANNELS
};

/* ------------------------------------------------------------------------ */
/* Values carried by the frames                                             */
/* ------------------------------------------------------------------------ */

typedef struct {                /* VER 0x00; versions x100, 0 = not known */
    uint8_t  hw_type;           /* ZYR_DT_HW_... */
    uint16_t hw_ver, sw_ver, proto_ver, bl_ver;
} zyr_dt_version_t;

typedef struct {                /* STATUS 0x01 */
    int16_t  roll_cdeg, pitch_cdeg, yaw_cdeg;
    int32_t  alt_cm;            /* fused altitude */
    uint8_t  fly_mode;
    uint8_t  armed;             /* 1 armed, 0 disarmed */
} zyr_dt_status_t;

typedef struct {                /* SENSER 0x02, raw sensor counts, X Y Z */
    int16_t  acc[3], gyro[3], mag[3];
} zyr_dt_sensor_t;

typedef struct {                /* RCDATA 0x03 and control frame 0x03 */
    uint16_t ch[ZYR_DT_CHANNELS];   /* ZYR_DT_CH_...; usually 1000..2000 */
} zyr_dt_rc_t;

typedef struct {                /* GPSDATA 0x04 */
    uint8_t  fix;
    uint8_t  satellites;
    int32_t  lng_e7, lat_e7;    /* degrees x10 000 000 */
    int16_t  home_bearing_cdeg;
} zyr_dt_gps_t;

typedef struct {                /* POWER 0x05 */
    uint16_t voltage_x100;      /* volts x100 */
    uint16_t current_x100;      /* amperes x100 */
} zyr_dt_power_t;

typedef struct {                /* MOTO 0x06 */
    int16_t  motor[8];
} zyr_dt_motor_t;

typedef struct {                /* SENSER2 0x07 */
    int32_t  alt_baro_cm;
    uint16_t alt_sonar_cm;
} zyr_dt_sensor2_t;

typedef struct {                /* FLY MODEL 0x0A */
    uint8_t  reserved;          /* sent as is; the station does not read it */
    uint8_t  aux[3][3];         /* [AUX1..AUX3][low, middle, high] mode */
} zyr_dt_fly_model_t;

typedef struct {                /* speed 0x0B, cm/s */
    int16_t  x_cms, y_cms, z_cms;
} zyr_dt_speed_t;

typedef struct {
    uint16_t p, i, d;
} zyr_dt_pid_group_t;

typedef struct {                /* PID1..PID6 0x10..0x15, both directions */
    uint8_t  frame;             /* 1..6; carries groups 3*frame-2 .. 3*frame */
    zyr_dt_pid_group_t group[3];/* values as the station writes them, 0..65535 */
} zyr_dt_pid_t;

typedef struct {                /* Distances 0x30, cm */
    uint8_t  anchor_active;     /* bit 0 FL, 1 FR, 2 BL, 3 BR, 4 ALT1, 5 ALT2 */
    uint16_t fl_cm, fr_cm, bl_cm, br_cm;
    uint16_t alt1_cm, alt2_cm;
} zyr_dt_distances_t;

typedef struct {                /* Location 0x32 */
    int16_t  x_cm, y_cm, z_cm;
} zyr_dt_location_t;

typedef struct {                /* Location Set 0x3A, both directions */
    uint8_t  mode;              /* 2 anchor, 1 tag */
    uint8_t  anchor;            /* 0 FL, 1 FR, 2 BL, 3 BR, 4 ALT1, 5 ALT2 */
    uint16_t width_cm, length_cm, height_cm;
} zyr_dt_location_set_t;

typedef struct {                /* Location Set2 0x3B, both directions */
    uint8_t  anchor_enable;     /* same bits as anchor_active */
    uint8_t  run_mode;          /* 0..2 */
    uint8_t  filter;            /* 0..10 */
    uint16_t ant_delay_x100;
    int16_t  offset_x_cm, offset_y_cm, offset_z_cm; /* station passes them back unchanged */
    uint32_t uart_baud;
    uint8_t  enable_ins;        /* non-zero: on */
    uint8_t  out_select;        /* bit 0 dist, 1 dist diff, 2 pos, 3 pos diff */
} zyr_dt_location_set2_t;

typedef struct {                /* RadioLink Set 0x40, both directions */
    uint8_t  run_mode;          /* 1 transmitting master, 0 receiving master */
    uint8_t  enable_uart;       /* non-zero: on */
    uint32_t uart_baud;
    uint8_t  air_speed;         /* 0 = 2M, 1 = 1M, 2 = 250K */
    uint8_t  local_addr[3];
    uint8_t  remote_addr[3];
    uint8_t  channel;           /* 0..125 */
    uint8_t  retransmit;        /* 0..15 */
} zyr_dt_radiolink_t;

typedef struct {                /* camera control frame 0x20 */
    uint8_t  obj1_ok;
    uint16_t obj1_x, obj1_y;    /* pixels */
    uint8_t  obj2_ok;
    uint16_t obj2_x, obj2_y;
    uint8_t  dist_ok;           /* dist is meaningful */
    uint16_t dist;              /* pixels between the two targets */
} zyr_dt_camera_t;

typedef struct {                /* boot loader command 0xF0 */
    uint8_t  command;           /* ZYR_DT_IAP_RESTART / _ERASE / _FINISH / other */
    uint32_t image_len;         /* FINISH only: image length in bytes */
    uint16_t image_crc;         /* FINISH only: CRC-16/ARC of the image */
} zyr_dt_iap_t;

typedef struct {                /* image block 0xF1 */
    uint16_t number;            /* 1 for the first block */
    const uint8_t *data;        /* points into the received frame */
    uint8_t  len;               /* 1..253 */
} zyr_dt_image_t;

/* ------------------------------------------------------------------------ */
/* Building frames                                                          */
/* ------------------------------------------------------------------------ */
/*
 * Every builder writes one complete frame into buf and returns its length,
 * or 0 (writing nothing) when cap is too small. ZYR_DT_FRAME_MAX bytes are
 * always enough for a device frame.
 */

/* Any frame, either direction: head2 is ZYR_DT_HEAD_DEVICE or _HOST.
 * payload may be NULL when len is 0; len at most 255. */
size_t zyr_dt_build_frame(uint8_t *buf, size_t cap, uint8_t head2, uint8_t code,
                          const uint8_t *payload, size_t len);

/* Low 8 bits of the sum of len bytes: the SUM of a frame over its first
 * 4 + LEN bytes. */
uint8_t zyr_dt_sum(const uint8_t *data, size_t len);

size_t zyr_dt_build_version(uint8_t *buf, size_t cap, const zyr_dt_version_t *v);
size_t zyr_dt_build_status(uint8_t *buf, size_t cap, const zyr_dt_status_t *v);
size_t zyr_dt_build_sensor(uint8_t *buf, size_t cap, const zyr_dt_sensor_t *v);
size_t zyr_dt_build_rcdata(uint8_t *buf, size_t cap, const zyr_dt_rc_t *v);
size_t zyr_dt_build_gps(uint8_t *buf, size_t cap, const zyr_dt_gps_t *v);
size_t zyr_dt_build_power(uint8_t *buf, size_t cap, const zyr_dt_power_t *v);
size_t zyr_dt_build_motor(uint8_t *buf, size_t cap, const zyr_dt_motor_t *v);
size_t zyr_dt_build_sensor2(uint8_t *buf, size_t cap, const zyr_dt_sensor2_t *v);
size_t zyr_dt_build_fly_model(uint8_t *buf, size_t cap, const zyr_dt_fly_model_t *v);
size_t zyr_dt_build_speed(uint8_t *buf, size_t cap, const zyr_dt_speed_t *v);
/* Returns 0 as well when v->frame is not 1..6. */
size_t zyr_dt_build_pid(uint8_t *buf, size_t cap, const zyr_dt_pid_t *v);
size_t zyr_dt_build_distances(uint8_t *buf, size_t cap, const zyr_dt_distances_t *v);
size_t zyr_dt_build_location(uint8_t *buf, size_t cap, const zyr_dt_location_t *v);
size_t zyr_dt_build_location_set(uint8_t *buf, size_t cap, const zyr_dt_location_set_t *v);
size_t zyr_dt_build_location_set2(uint8_t *buf, size_t cap, const zyr_dt_location_set2_t *v);
size_t zyr_dt_build_radiolink(uint8_t *buf, size_t cap, const zyr_dt_radiolink_t *v);
size_t zyr_dt_build_msg(uint8_t *buf, size_t cap, uint8_t id, uint8_t result);

/* Acknowledge a station frame: pass the received frame's code and sum. */
size_t zyr_dt_build_check(uint8_t *buf, size_t cap, uint8_t code, uint8_t sum);

/*
 * Boot loader reply. command: ZYR_DT_IAP_RESTART, _ERASE or _DATA. result:
 * for ERASE, ZYR_DT_IAP_ERASE_OK or _FAILED; the station ignores it
 * otherwise. The upgrade runs:
 *   RESTART        reply RESTART (the application may reply, then reboot)
 *   ERASE          reply ERASE with the result once the flash is erased
 *   image blocks   reply DATA after each block is written; blocks are
 *                  numbered from 1 and the next one comes only after the
 *                  reply, but a lost reply makes the station send a block
 *                  again, so skip a number already written
 *   FINISH         no reply; it comes three times. Check the length and
 *                  the CRC (zyr_dt_crc16) before starting the new image.
 */
size_t zyr_dt_build_upgrade_reply(uint8_t *buf, size_t cap, uint8_t command,
                                  uint8_t result);

/* User frame n (1..10, code 0xF0 + n) with a raw payload of up to 51 bytes;
 * returns 0 as well for a bad n or len. */
size_t zyr_dt_build_user(uint8_t *buf, size_t cap, uint8_t n,
                         const uint8_t *payload, size_t len);

/*
 * Collecting a user frame payload. The station decodes it by the types set
 * on its advanced receive page (Uint8, Int16, Uint16, Int32, Float), so
 * append the values in that order:
 *
 *     zyr_dt_user_payload_t u;
 *     uint32_t bits;
 *     zyr_dt_user_init(&u);
 *     zyr_dt_user_u8(&u, 5);
 *     zyr_dt_user_i16(&u, -200);
 *     memcpy(&bits, &my_float, 4);        (the float's IEEE 754 bits)
 *     zyr_dt_user_f32bits(&u, bits);
 *     n = zyr_dt_build_user(tx, sizeof tx, 1, u.data, u.len);
 *
 * An append that does not fit returns 0 and leaves the payload unchanged.
 */
typedef struct {
    uint8_t data[ZYR_DT_DEVICE_MAX_LEN];
    uint8_t len;
} zyr_dt_user_payload_t;

void zyr_dt_user_init(zyr_dt_user_payload_t *u);
int  zyr_dt_user_u8(zyr_dt_user_payload_t *u, uint8_t v);
int  zyr_dt_user_i16(zyr_dt_user_payload_t *u, int16_t v);
int  zyr_dt_user_u16(zyr_dt_user_payload_t *u, uint16_t v);
int  zyr_dt_user_i32(zyr_dt_user_payload_t *u, int32_t v);
int  zyr_dt_user_f32bits(zyr_dt_user_payload_t *u, uint32_t bits);

/* ------------------------------------------------------------------------ */
/* Receiving station frames                                                 */
/* ------------------------------------------------------------------------ */

typedef struct {
    uint8_t code;               /* function code */
    uint8_t len;                /* LEN */
    uint8_t sum;                /* the frame's SUM, for the CHECK reply */
    const uint8_t *payload;     /* len bytes */
} zyr_dt_frame_t;

/*
 * Byte-at-a-time parser for station frames. All storage is inside the
 * struct; the parser never touches memory outside it. Fields other than
 * frame and errors are private.
 */
typedef struct {
    zyr_dt_frame_t frame;       /* valid after feed returned 1, until the next call */
    uint32_t errors;            /* frames thrown away: bad SUM or LEN above max_len */
    uint16_t count;
    uint8_t  max_len;
    uint8_t  ready;
    uint8_t  buf[ZYR_DT_RX_MAX_LEN + ZYR_DT_OVERHEAD];
} zyr_dt_parser_t;

/* max_len: largest LEN to accept, clamped to ZYR_DT_RX_MAX_LEN. A frame
 * announcing more is dropped at once, so a smaller value also resynchronises
 * faster after line noise that looks like a header. */
void zyr_dt_parser_init(zyr_dt_parser_t *p, uint8_t max_len);

/* Feed one received byte. Returns 1 when p->frame holds a complete frame
 * with a correct SUM; its payload stays valid until the next call. */
int zyr_dt_parser_feed(zyr_dt_parser_t *p, uint8_t byte);

/* Optional. Line noise can hide a good frame behind a false header; such a
 * frame is found when the false one fails, possibly with a few of its bytes
 * already received. feed() reports it with the next byte; call this after
 * handling a frame to get it at once. Returns 1 when p->frame holds the
 * next complete frame. */
int zyr_dt_parser_next(zyr_dt_parser_t *p);

/*
 * Decoders. Each returns 1 and fills *out when f has the expected function
 * code and at least the bytes its layout needs; otherwise it returns 0 and
 * leaves *out alone. Nothing beyond f->len is read.
 */
int zyr_dt_decode_command(const zyr_dt_frame_t *f, uint8_t *cmd);   /* 0x01 */
int zyr_dt_decode_request(const zyr_dt_frame_t *f, uint8_t *req);   /* 0x02 */
int zyr_dt_decode_control(const zyr_dt_frame_t *f, zyr_dt_rc_t *out);
int zyr_dt_decode_pid(const zyr_dt_frame_t *f, zyr_dt_pid_t *out);
int zyr_dt_decode_camera(const zyr_dt_frame_t *f, zyr_dt_camera_t *out);
int zyr_dt_decode_location_set(const zyr_dt_frame_t *f, zyr_dt_location_set_t *out);
int zyr_dt_decode_location_set2(const zyr_dt_frame_t *f, zyr_dt_location_set2_t *out);
int zyr_dt_decode_radiolink(const zyr_dt_frame_t *f, zyr_dt_radiolink_t *out);
/* 0xF0: the payload must start with ZYR_DT_IAP_MARK; FINISH needs 8 bytes. */
int zyr_dt_decode_iap(const zyr_dt_frame_t *f, zyr_dt_iap_t *out);
/* 0xF1: block number and at least one data byte; out->data points into f. */
int zyr_dt_decode_image(const zyr_dt_frame_t *f, zyr_dt_image_t *out);

/* ------------------------------------------------------------------------ */
/* Image check                                                              */
/* ------------------------------------------------------------------------ */

/*
 * CRC-16/ARC (polynomial 0x8005 reflected, initial value 0, no final XOR),
 * as sent in the FINISH command. Incremental: start from ZYR_DT_CRC16_INIT
 * and pass each block's result into the next call, for instance once per
 * received image block; compare the total with zyr_dt_iap_t.image_crc.
 */
#define ZYR_DT_CRC16_INIT 0x0000u
uint16_t zyr_dt_crc16(uint16_t crc, const uint8_t *data, size_t len);

#ifdef __cplusplus
}
#endif

#endif /* ZYR_DT_H */
