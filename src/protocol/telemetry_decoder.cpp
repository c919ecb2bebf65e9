// Decoders of the device's periodic telemetry frames. Each runs on a frame already accepted
// by the receive road, whose LEN covers the decoder's whole layout.
#include <limits>

#include "protocol/frame_layouts.h"
#include "protocol/station.h"

namespace zyr {

// The chart's x goes on from 1 after its largest value rather than overflowing; 0 stays
// reserved for "nothing staged".
void Station::finishStaging() {
    wave.WAVE_XCNT = wave.WAVE_XCNT == std::numeric_limits<int32_t>::max() ? 1 : wave.WAVE_XCNT + 1;
}

void Station::decodeStatus(const uint8_t* p) {
    snap.ANGLE_X = readI16(p) / 100.0f;
    snap.ANGLE_Y = readI16(p + 2) / 100.0f;
    snap.ANGLE_Z = readI16(p + 4) / 100.0f;
    snap.ALT_USE = static_cast<float>(readI32(p + 6)) / 100.0f;
    snap.FLY_MODEL = p[10];
    if (p[11] == 0)
        snap.FLY_ARMED = false;
    else if (p[11] == 1)
        snap.FLY_ARMED = true;
    csvTrigger(csv_event::Angle_ROL, csv_event::Angle_YAW);
    if (wave.Wave_Show_Enable) {
        stagePoint(W_NAME_ROL, snap.ANGLE_X);
        stagePoint(W_NAME_PIT, snap.ANGLE_Y);
        stagePoint(W_NAME_YAW, snap.ANGLE_Z);
        stagePoint(W_NAME_ALT, snap.ALT_USE);
        finishStaging();
    }
}

void Station::decodeSenser(const uint8_t* p) {
    int32_t* const fields[9] = {&snap.ACC_X,  &snap.ACC_Y, &snap.ACC_Z, &snap.GYRO_X, &snap.GYRO_Y,
                                &snap.GYRO_Z, &snap.MAG_X, &snap.MAG_Y, &snap.MAG_Z};
    for (int i = 0; i < 9; ++i) *fields[i] = readI16(p + 2 * i);
    csvTrigger(csv_event::ACC_X, csv_event::MAG_Z);
    if (wave.Wave_Show_Enable) {
        for (int i = 0; i < 9; ++i) stagePoint(W_NAME_ACC_X + i, static_cast<float>(*fields[i]));
        finishStaging();
    }
}

void Station::decodeRcData(const uint8_t* p) {
    int32_t* const fields[10] = {&snap.RC_THROT, &snap.RC_YAW,  &snap.RC_ROLL, &snap.RC_PITCH, &snap.RC_AUX1,
                                 &snap.RC_AUX2,  &snap.RC_AUX3, &snap.RC_AUX4, &snap.RC_AUX5,  &snap.RC_AUX6};
    for (int i = 0; i < 10; ++i) *fields[i] = readU16(p + 2 * i);
}

void Station::decodeGps(const uint8_t* frame, const uint8_t* p, int len) {
    const GpsReading g = decodeGpsPayload(p);  // the same reading the route planner makes
    snap.Gps_Data.Sta = g.sta;
    snap.Gps_Data.Svn = g.svn;
    snap.Gps_Data.Lng = g.lng;
    snap.Gps_Data.Lat = g.lat;
    snap.Gps_Data.RtA = g.rta;
    hooks_.gpsForward(std::span(frame, static_cast<std::size_t>(len) + kFrameOverhead));
}

void Station::decodePower(const uint8_t* p) {
    snap.PLANE_VOTAGE = readU16(p) / 100.0f;
    snap.PLANE_CURRENT = readU16(p + 2) / 100.0f;
}

void Station::decodeMoto(const uint8_t* p) {
    int32_t* const fields[8] = {&snap.MOTO_PWM_1, &snap.MOTO_PWM_2, &snap.MOTO_PWM_3, &snap.MOTO_PWM_4,
                                &snap.MOTO_PWM_5, &snap.MOTO_PWM_6, &snap.MOTO_PWM_7, &snap.MOTO_PWM_8};
    for (int i = 0; i < 8; ++i) *fields[i] = readI16(p + 2 * i);
    if (wave.Wave_Show_Enable) {
        for (int i = 0; i < 8; ++i) stagePoint(W_NAME_MOTO1 + i, static_cast<float>(*fields[i]));
        finishStaging();
    }
}

void Station::decodeSenser2(const uint8_t* p) {
    snap.ALT_BAR = static_cast<float>(readI32(p)) / 100.0f;
    snap.ALT_CSB = readU16(p + 4) / 100.0f;
    if (wave.Wave_Show_Enable) {
        stagePoint(W_NAME_ALT_BAR, snap.ALT_BAR);
        stagePoint(W_NAME_ALT_CSB, snap.ALT_CSB);
        finishStaging();
    }
}

void Station::decodeFlyModel(const uint8_t* p) {
    uint8_t* const fields[9] = {&snap.FLY_MODEL_AUX1_LOW, &snap.FLY_MODEL_AUX1_MID, &snap.FLY_MODEL_AUX1_HIG,
                                &snap.FLY_MODEL_AUX2_LOW, &snap.FLY_MODEL_AUX2_MID, &snap.FLY_MODEL_AUX2_HIG,
                                &snap.FLY_MODEL_AUX3_LOW, &snap.FLY_MODEL_AUX3_MID, &snap.FLY_MODEL_AUX3_HIG};
    for (int i = 0; i < 9; ++i) *fields[i] = p[1 + i];  // byte 0 is not used
}

void Station::decodeSpeed(const uint8_t* p) {
    snap.PLANE_SPEED_X = readI16(p) / 100.0f;
    snap.PLANE_SPEED_Y = readI16(p + 2) / 100.0f;
    snap.PLANE_SPEED_Z = readI16(p + 4) / 100.0f;
}

void Station::decodeDistances(const uint8_t* p) {
    hooks_.anchorActive(p[0]);
    float* const fields[6] = {&snap.RADIO_DIST_FL, &snap.RADIO_DIST_FR, &snap.RADIO_DIST_BL,
                              &snap.RADIO_DIST_BR, &snap.RADIO_ALT_L_1, &snap.RADIO_ALT_L_2};
    for (int i = 0; i < 6; ++i) *fields[i] = readU16(p + 1 + 2 * i) / 100.0f;
    if (wave.Wave_Show_Enable) {
        for (int i = 0; i < 6; ++i) stagePoint(W_NAME_DIST1 + i, *fields[i]);
        finishStaging();
    }
}

void Station::decodeLocation(const uint8_t* p) {
    snap.RADIO_LOC_X = readI16(p) / 100.0f;
    snap.RADIO_LOC_Y = readI16(p + 2) / 100.0f;
    snap.RADIO_LOC_Z = readI16(p + 4) / 100.0f;
    if (wave.Wave_Show_Enable) {
        stagePoint(W_NAME_LOC_X, snap.RADIO_LOC_X);
        stagePoint(W_NAME_LOC_Y, snap.RADIO_LOC_Y);
        stagePoint(W_NAME_LOC_Z, snap.RADIO_LOC_Z);
        finishStaging();
    }
}

}  // namespace zyr
