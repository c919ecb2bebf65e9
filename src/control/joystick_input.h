// The joystick as the control page needs it: one update call that refreshes every reading
// and notices joysticks plugged in or pulled out, the readings of the joystick in use, and
// the list of joysticks to pick another from. SdlJoystickInput is the one implementation;
// the page only knows this interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/control_core.h"

namespace zyr::control {

struct JoystickDevice {
    int32_t id = -1;  // stays the same while the joystick is plugged in
    std::string name;
    std::string guid;  // 32 hexadecimal digits
    bool operator==(const JoystickDevice&) const = default;
};

class JoystickInput {
public:
    // What an update found besides new readings.
    struct Changes {
        bool devicesChanged = false;  // the list changed (plugged in or pulled out)
        bool lost = false;            // the joystick in use was pulled out
        bool picked = false;          // a joystick came into use by itself (plugged in)
    };

    virtual ~JoystickInput() = default;

    // False when the input library could not start; errorString() says why.
    virtual bool available() const = 0;
    virtual std::string errorString() const = 0;

    // Refreshes the readings; no joystick in use reads as rest.
    virtual Changes update() = 0;
    virtual const JoyReadings& readings() const = 0;

    virtual std::vector<JoystickDevice> devices() const = 0;
    // The joystick in use, or id -1.
    virtual JoystickDevice current() const = 0;
    // Uses the joystick with this id; false (and no change) when it is not plugged in.
    virtual bool select(int32_t id) = 0;
};

}  // namespace zyr::control
