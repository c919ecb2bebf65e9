// Smooth, plausible flight for the simulator: attitude oscillating, altitude climbing then
// holding, sticks moving, motors following throttle, a GPS track, a sagging battery and a
// positioning tag moving in a room. Everything is a function of time, so runs repeat.
#pragma once

#include <array>
#include <cstdint>

namespace zyr::sim {

struct MotionSample {
    double roll = 0, pitch = 0, yaw = 0;              // degrees, yaw in -180 .. 180
    double rollRate = 0, pitchRate = 0, yawRate = 0;  // degrees per second
    double alt = 0;                                   // metres
    double climb = 0;                                 // metres per second
    double vx = 0, vy = 0;                            // metres per second, north and east
    bool armed = false;
    uint8_t flyMode = 0;
    std::array<uint16_t, 10> rc{};  // THR, YAW, ROL, PIT, AUX1 .. AUX6
    std::array<int16_t, 8> motors{};
    double lat = 0, lng = 0;  // degrees
    double homeBearing = 0;   // degrees
    uint8_t satellites = 0;
    double voltage = 0, current = 0;
    std::array<double, 3> tag{};              // positioning tag x (right), y (back), z (up), metres
    std::array<double, 6> anchorDistances{};  // FL, FR, BL, BR, ALT1, ALT2, metres
};

class Motion {
public:
    void setRoom(double width, double length) {
        width_ = width;
        length_ = length;
    }
    MotionSample at(double t) const;

private:
    double width_ = 5.0, length_ = 5.0;
};

}  // namespace zyr::sim
