// JoystickInput on SDL's joystick and game-controller subsystems (no video, no signal
// handlers: Ctrl-C still ends the program). Axes 0 .. 5 are X, Y, Z, X rotation, Y rotation
// and Z rotation, scaled by scaleAxis (X, Y and Z with the 1 % dead zone); buttons 0 .. 19
// are Button1 .. Button20. Everything runs on the caller's thread at update(); readings
// are read whether or not the program is the active one.
//
// At start the first joystick is used; one plugged in while none is in use is used at
// once; when the one in use is pulled out none is used until one is plugged in or picked.
#pragma once

#include <memory>

#include "control/joystick_input.h"

struct _SDL_Joystick;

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
    JoystickDevice current_;
    std::vector<JoystickDevice> devices_;
    JoyReadings readings_;
};

}  // namespace zyr::control
