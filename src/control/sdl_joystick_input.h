// JoystickInput on SDL's joystick and game-controller subsystems (no video, no signal
// handlers: Ctrl-C still ends the program). Buttons 0 .. 19 are Button1 .. Button20.
// Everything runs on the caller's thread at update(); readings are read whether or not the
// program is the active one.
//
// Axis indexes are not axis identities: on common gamepads axis 2 is a trigger resting at
// -32768. A device SDL knows as a game controller is read by name: X, Y the left stick, Z, R
// (X rotation) the right stick's X and Y, U, V the left and right triggers. Any other device
// is read by index, axes 0 .. 5 as X, Y, Z, X rotation, Y rotation, Z rotation (scaleAxis, X,
// Y and Z with the 1 % dead zone); an axis whose first value sits at an end of its travel is
// a trigger and reads 0 at that rest value (scaleTrigger).
//
// At start the first joystick is used; one plugged in while none is in use is used at
// once; when the one in use is pulled out none is used until one is plugged in or picked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "control/joystick_input.h"

struct _SDL_Joystick;
struct _SDL_GameController;

namespace zyr::control {

class SdlJoystickInput : public JoystickInput {
public:
    SdlJoystickInput();
    ~SdlJoystickInput() override;
    SdlJoystickInput(const SdlJoystickInput&) = delete;
    SdlJoystickInput& operator=(const SdlJoystickInput&) = delete;

    bool available() const override { return ok_; }
    std::string errorString() const override { return error_; }
    Changes update() override;
    const JoyReadings& readings() const override { return readings_; }
    std::vector<JoystickDevice> devices() const override { return devices_; }
    JoystickDevice current() const override { return current_; }
    bool select(int32_t id) override;

private:
    void listDevices();
    bool open(int deviceIndex);
    void close();
    void read();

    bool ok_ = false;
    std::string error_;
    _SDL_Joystick* joystick_ = nullptr;
    _SDL_GameController* controller_ = nullptr;  // the same device by name, when SDL maps it
    // Per axis of a device read by index: not yet known, a centred axis, or a trigger and its
    // rest value.
    enum class AxisKind : uint8_t { Unknown, Centred, Trigger };
    std::array<AxisKind, kAxes> axisKind_{};
    std::array<int32_t, kAxes> rest_{};
    JoystickDevice current_;
    std::vector<JoystickDevice> devices_;
    JoyReadings readings_;
};

}  // namespace zyr::control
