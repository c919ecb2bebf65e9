// The telemetry snapshot: everything the device has reported, each field holding the last
// value received. Written only by the decoders on the user-interface thread; pages read it
// on their own timers.
#pragma once

#include <array>
#include <cstdint>

namespace zyr {

enum class T_Link_Model : uint8_t { COM = 0, HID = 1, UDP = 2, TCP = 3 };

struct T_Gps_Data {
    uint8_t Sta = 0;   // fix state
    uint8_t Svn = 0;   // satellites
    double Lat = 0.0;  // degrees
    double Lng = 0.0;  // degrees
    float RtA = 0.0f;  // bearing to home, degrees
};

struct Telemetry {
    // Flight state
    float ANGLE_X = 0, ANGLE_Y = 0, ANGLE_Z = 0;  // roll, pitch, yaw in degrees
    bool FLY_ARMED = false;
    int32_t ACC_X = 0, ACC_Y = 0, ACC_Z = 0;
    int32_t GYRO_X = 0, GYRO_Y = 0, GYRO_Z = 0;
    int32_t MAG_X = 0, MAG_Y = 0, MAG_Z = 0;
    float ALT_USE = 0;  // fused altitude, metres
    float ALT_BAR = 0;  // barometric altitude, metres
    float ALT_CSB = 0;  // ultrasonic altitude, metres
    float RADIO_DIST_FL = 0, RADIO_DIST_FR = 0, RADIO_DIST_BL = 0, RADIO_DIST_BR = 0;
    float RADIO_ALT_L_1 = 0, RADIO_ALT_L_2 = 0;
    float RADIO_LOC_X = 0, RADIO_LOC_Y = 0, RADIO_LOC_Z = 0;
    int32_t RC_THROT = 0, RC_YAW = 0, RC_ROLL = 0, RC_PITCH = 0;
    int32_t RC_AUX1 = 0, RC_AUX2 = 0, RC_AUX3 = 0, RC_AUX4 = 0, RC_AUX5 = 0, RC_AUX6 = 0;
    float PLANE_VOTAGE = 0;                          // volts
    float PLANE_CURRENT = 0;                         // amperes
    float PLANE_SPEED_HOR = 0, PLANE_SPEED_VER = 0;  // no frame writes these
    float PLANE_SPEED_X = 0, PLANE_SPEED_Y = 0, PLANE_SPEED_Z = 0;
    int32_t MOTO_PWM_1 = 0, MOTO_PWM_2 = 0, MOTO_PWM_3 = 0, MOTO_PWM_4 = 0;
    int32_t MOTO_PWM_5 = 0, MOTO_PWM_6 = 0, MOTO_PWM_7 = 0, MOTO_PWM_8 = 0;
    T_Gps_Data Gps_Data;
    uint8_t FLY_MODEL = 0;
    uint8_t FLY_MODEL_AUX1_LOW = 0, FLY_MODEL_AUX1_MID = 0, FLY_MODEL_AUX1_HIG = 0;
    uint8_t FLY_MODEL_AUX2_LOW = 0, FLY_MODEL_AUX2_MID = 0, FLY_MODEL_AUX2_HIG = 0;
    uint8_t FLY_MODEL_AUX3_LOW = 0, FLY_MODEL_AUX3_MID = 0, FLY_MODEL_AUX3_HIG = 0;

    // Device identity, from VER frames
    uint8_t HARDWARE_TYPE = 0;
    float VER_HARDWARE = 0, VER_SOFTWARE = 0, VER_PROTOCOL = 0, VER_BOOTLOADER = 0;

    // User data containers and PID read-back progress
    std::array<float, 20> USER_DATA{};
    int32_t PID_READ_STATES = 0;
};

}  // namespace zyr
