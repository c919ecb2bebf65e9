#include "sim/sim_motion.h"

#include <algorithm>
#include <cmath>

namespace zyr::sim {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kHomeLat = 30.2741, kHomeLng = 120.1551;  // start of the GPS track
constexpr double kTrackRadius = 40.0;                      // metres
constexpr double kTrackPeriod = 120.0;                     // seconds per lap
constexpr double kMetresPerDegree = 111320.0;

uint16_t stick(double centred) {  // -1 .. 1 onto 1000 .. 2000
    return static_cast<uint16_t>(std::lround(1500.0 + 500.0 * std::clamp(centred, -1.0, 1.0)));
}
}  // namespace

MotionSample Motion::at(double t) const {
    MotionSample s;
    s.roll = 25.0 * std::sin(0.6 * t);
    s.rollRate = 25.0 * 0.6 * std::cos(0.6 * t);
    s.pitch = 12.0 * std::sin(0.37 * t + 1.0);
    s.pitchRate = 12.0 * 0.37 * std::cos(0.37 * t + 1.0);
    s.yawRate = 12.0;
    s.yaw = std::fmod(s.yawRate * t + 180.0, 360.0) - 180.0;

    // Armed after two seconds; climbs to 10 m in 10 s, then holds with a slow sway.
    s.armed = t >= 2.0;
    const double climbT = std::clamp(t - 2.0, 0.0, 10.0);
    s.alt = 10.0 * (1.0 - std::cos(kPi * climbT / 10.0)) / 2.0 + (t > 12.0 ? 0.3 * std::sin(0.5 * t) : 0.0);
    s.climb = (t > 2.0 && t < 12.0) ? 10.0 * kPi / 20.0 * std::sin(kPi * climbT / 10.0) : 0.15 * std::cos(0.5 * t);
    s.flyMode = static_cast<uint8_t>(static_cast<int>(t / 15.0) % 5);

    const double throttle = s.armed ? 0.1 + 0.25 * std::sin(0.2 * t) : -1.0;
    s.rc = {stick(throttle),
            stick(0.3 * std::sin(0.25 * t)),
            stick(s.roll / 35.0),
            stick(s.pitch / 35.0),
            stick(-1.0),
            stick(s.flyMode >= 2 ? 0.0 : -1.0),
            stick(1.0),
            stick(std::sin(0.05 * t)),
            1500,
            1500};
    // Motor outputs on the 0 .. 1000 scale: idle when locked, following throttle and the
    // attitude corrections when armed.
    const double base = s.armed ? 150.0 + 500.0 * (throttle + 1.0) / 2.0 : 0.0;
    const double mix[8][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int m = 0; m < 8; ++m) {
        const double v = base + (s.armed ? 3.0 * (mix[m][0] * s.roll + mix[m][1] * s.pitch) : 0.0);
        s.motors[m] = static_cast<int16_t>(std::lround(std::clamp(v, 0.0, 1000.0)));
    }

    // A circular GPS track around home, one lap every two minutes.
    const double a = 2.0 * kPi * t / kTrackPeriod;
    const double north = kTrackRadius * std::sin(a), east = kTrackRadius * (1.0 - std::cos(a));
    s.lat = kHomeLat + north / kMetresPerDegree;
    s.lng = kHomeLng + east / (kMetresPerDegree * std::cos(kHomeLat * kPi / 180.0));
    s.vx = kTrackRadius * std::cos(a) * 2.0 * kPi / kTrackPeriod;
    s.vy = kTrackRadius * std::sin(a) * 2.0 * kPi / kTrackPeriod;
    s.homeBearing = std::atan2(-east, -north) * 180.0 / kPi;
    s.satellites = static_cast<uint8_t>(t < 5.0 ? 4 + static_cast<int>(t) : 12);

    // 3S battery sagging from 12.6 V towards 10.8 V over ten minutes, current with throttle.
    s.current = s.armed ? 4.0 + 6.0 * (throttle + 1.0) : 0.3;
    s.voltage = 12.6 - 1.8 * std::min(t / 600.0, 1.0) - 0.02 * s.current;

    // The positioning tag walks an ellipse inside the room; anchors stand in its corners
    // (FL at the origin, x to the right, y towards the back) and two height anchors sit
    // on the floor under FL and BR.
    const double w = width_, l = length_;
    s.tag = {w / 2.0 + 0.35 * w * std::cos(0.2 * t), l / 2.0 + 0.35 * l * std::sin(0.2 * t),
             1.0 + 0.2 * std::sin(0.4 * t)};
    const double anchorHeight = 2.0;
    const double anchors[6][3] = {
        {0, 0, anchorHeight}, {w, 0, anchorHeight}, {0, l, anchorHeight}, {w, l, anchorHeight}, {0, 0, 0}, {w, l, 0}};
    for (int i = 0; i < 6; ++i) {
        const double dx = s.tag[0] - anchors[i][0], dy = s.tag[1] - anchors[i][1], dz = s.tag[2] - anchors[i][2];
        s.anchorDistances[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return s;
}

}  // namespace zyr::sim
