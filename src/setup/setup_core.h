// The rules of the flight controller setup page that need no widgets: the names of the PID
// groups, the calibration commands, how a value read back from the device is shown, and
// the six-face accelerometer calibration as a sequence of steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyr::setup {

inline constexpr int kPidGroups = 18;
inline constexpr int kPidTerms = 3;
inline constexpr int kPidMax = 65535;

// The name of group g (1 .. 18), in the source language: the PID table file stores it so,
// and the page translates it where it shows it.
std::string_view pidGroupName(int group);

// Command values of function 0x01 (sensor calibrations) and 0x02 (requests).
namespace cmd {
inline constexpr uint8_t kCalAcc = 0x01;
inline constexpr uint8_t kCalGyr = 0x02;
inline constexpr uint8_t kCalMag = 0x04;
inline constexpr uint8_t kCalBar = 0x05;
inline constexpr uint8_t kSixFaceAbandon = 0x20;  // 0x21 .. 0x26: face 1 .. 6 in place
inline constexpr uint8_t kReadPid = 0x01;
inline constexpr uint8_t kRestoreDefaults = 0xA1;
}  // namespace cmd

inline constexpr int kSixFaces = 6;

// Caption of step k (1 .. 6): "传感器六面校准:k".
std::string sixFaceCaption(int step);
// What the operator is asked to do at step k (1 .. 6).
std::string sixFaceText(int step);

// The six-face dialogue: step k asks for face k; OK sends 0x20 + k and, before face 6,
// waits for the pause before asking the next face; anything else sends 0x20 and ends.
// No command follows face 6.
class SixFaceSequence {
public:
    struct Outcome {
        uint8_t command;     // command value of function 0x01 to send now
        bool pauseThenNext;  // true: ask the next face after the pause
    };

    bool running() const { return step_ != 0; }
    // The face being asked for (1 .. 6), or 0 when idle.
    int step() const { return step_; }
    // While paused between two faces no question is open.
    bool paused() const { return paused_; }

    // Starts at face 1; false (and nothing changes) while a sequence runs.
    bool start();
    // The answer to the open question. Must only be called while a question is open.
    Outcome answer(bool ok);
    // The pause after a face is over: the next face is asked.
    void pauseOver();
    // Ends the sequence without a command (the page goes away).
    void reset() { step_ = 0, paused_ = false; }

private:
    int step_ = 0;
    bool paused_ = false;
};

}  // namespace zyr::setup
