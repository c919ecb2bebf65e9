// A joystick for tests: SDL's virtual joystick with six axes and twenty buttons, attached
// at construction and pulled out at detach() or destruction. Its axes and buttons take
// effect at the reader's next update, as a real joystick's would.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

namespace zyr::test {

class VirtualJoystick {
public:
    // A flight stick by default; a game controller gets SDL's own mapping of its axes
    // (left stick 0, 1; right stick 2, 3; triggers 4, 5).
    explicit VirtualJoystick(std::string name = "ZYR Test Stick",
                             SDL_JoystickType type = SDL_JOYSTICK_TYPE_FLIGHT_STICK)
        : name_(std::move(name)) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        initialised_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (!initialised_) return;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<std::uint16_t>(type);
        desc.naxes = 6;
        desc.nbuttons = 20;
        desc.name = name_.c_str();
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        id_ = SDL_JoystickGetDeviceInstanceID(index);
        handle_ = SDL_JoystickOpen(index);
    }
    ~VirtualJoystick() {
        detach();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    bool attached() const { return handle_ != nullptr; }
    int id() const { return id_; }
    const std::string& name() const { return name_; }
    std::string guid() const {
        char text[33] = {};
        if (handle_) SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(handle_), text, sizeof text);
        return text;
    }

    // Raw axis value -32768 .. 32767 of axis 0 .. 5.
    void setAxis(int axis, int value) { SDL_JoystickSetVirtualAxis(handle_, axis, static_cast<Sint16>(value)); }
    // An axis that rests at `value`, as a gamepad's trigger rests at -32768: the value is set
    // and the joystick opened afresh, so that its first reading is that value. Call it before
    // anything else opens the joystick.
    void restAxis(int axis, int value) {
        setAxis(axis, value);
        SDL_JoystickClose(handle_);
        handle_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) handle_ = SDL_JoystickOpen(i);
        SDL_JoystickUpdate();
    }
    void setButton(int button, bool down) { SDL_JoystickSetVirtualButton(handle_, button, down ? 1 : 0); }

    // Pulls the joystick out.
    void detach() {
        if (!handle_) return;
        SDL_JoystickClose(handle_);
        handle_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }

private:
    std::string name_;
    bool initialised_ = false;
    int id_ = -1;
    SDL_Joystick* handle_ = nullptr;
};

}  // namespace zyr::test
