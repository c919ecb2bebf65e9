#include "control/sdl_joystick_input.h"

#include <SDL2/SDL.h>

#include <array>

namespace zyr::control {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// Events the input never reads: readings come from polling the state after each update, so
// only the device arrival and removal events are kept in SDL's queue.
constexpr Uint32 kIgnoredEvents[] = {
    SDL_JOYAXISMOTION,
    SDL_JOYBALLMOTION,
    SDL_JOYHATMOTION,
    SDL_JOYBUTTONDOWN,
    SDL_JOYBUTTONUP,
    SDL_JOYBATTERYUPDATED,
    SDL_CONTROLLERAXISMOTION,
    SDL_CONTROLLERBUTTONDOWN,
    SDL_CONTROLLERBUTTONUP,
    SDL_CONTROLLERDEVICEREMAPPED,
    SDL_CONTROLLERTOUCHPADDOWN,
    SDL_CONTROLLERTOUCHPADMOTION,
    SDL_CONTROLLERTOUCHPADUP,
    SDL_CONTROLLERSENSORUPDATE,
};

std::string guidText(SDL_JoystickGUID guid) {
    std::array<char, 33> text{};
    SDL_JoystickGetGUIDString(guid, text.data(), static_cast<int>(text.size()));
    return text.data();
}

}  // namespace

SdlJoystickInput::SdlJoystickInput() {
    // SDL would otherwise take SIGINT and SIGTERM for itself and Ctrl-C would no longer end
    // the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error_ = SDL_GetError();
        return;
    }
    ok_ = true;
    for (Uint32 type : kIgnoredEvents) SDL_EventState(type, SDL_IGNORE);
    SDL_JoystickUpdate();
    // What is plugged in now is listed here; drop the arrival events of the same devices.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    listDevices();
    if (SDL_NumJoysticks() > 0) open(0);
}

SdlJoystickInput::~SdlJoystickInput() {
    if (!ok_) return;
    close();
    SDL_QuitSubSystem(kSubsystems);
}

void SdlJoystickInput::listDevices() {
    devices_.clear();
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        const char* name = SDL_JoystickNameForIndex(i);
        devices_.push_back(
            {SDL_JoystickGetDeviceInstanceID(i), name ? name : "", guidText(SDL_JoystickGetDeviceGUID(i))});
    }
}

bool SdlJoystickInput::open(int deviceIndex) {
    SDL_GameController* gc = SDL_IsGameController(deviceIndex) ? SDL_GameControllerOpen(deviceIndex) : nullptr;
    SDL_Joystick* js = gc ? SDL_GameControllerGetJoystick(gc) : SDL_JoystickOpen(deviceIndex);
    if (!js) {
        if (gc) SDL_GameControllerClose(gc);
        return false;
    }
    close();
    joystick_ = js;
    controller_ = gc;
    axisKind_.fill(AxisKind::Unknown);
    rest_.fill(0);
    // The first update gives each axis its first value, from which triggers are told apart.
    SDL_JoystickUpdate();
    const char* name = SDL_JoystickName(js);
    current_ = {SDL_JoystickInstanceID(js), name ? name : "", guidText(SDL_JoystickGetGUID(js))};
    read();
    return true;
}

void SdlJoystickInput::close() {
    if (controller_)
        SDL_GameControllerClose(controller_);  // closes its joystick too
    else if (joystick_)
        SDL_JoystickClose(joystick_);
    controller_ = nullptr;
    joystick_ = nullptr;
    current_ = {};
    readings_ = {};
}

bool SdlJoystickInput::select(int32_t id) {
    if (!ok_) return false;
    if (joystick_ && current_.id == id) return true;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return open(i);
    return false;
}

JoystickInput::Changes SdlJoystickInput::update() {
    Changes c;
    if (!ok_) return c;
    SDL_JoystickUpdate();

    // Only arrivals and removals are queued (see kIgnoredEvents); either one means the list
    // is read again. Which joysticks are new is found by comparing the lists, since a
    // removal shifts the device indexes the events carry.
    std::array<SDL_Event, 16> events;
    for (;;) {
        const int n =
            SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) {
            const Uint32 type = events[static_cast<std::size_t>(i)].type;
            if (type == SDL_JOYDEVICEADDED || type == SDL_JOYDEVICEREMOVED) c.devicesChanged = true;
        }
    }
    if (joystick_ && !SDL_JoystickGetAttached(joystick_)) {
        c.lost = true;
        c.devicesChanged = true;
        close();
    }
    if (c.devicesChanged) {
        const std::vector<JoystickDevice> before = devices_;
        listDevices();
        int32_t added = -1;
        for (const JoystickDevice& d : devices_) {
            bool known = false;
            for (const JoystickDevice& b : before) known = known || b.id == d.id;
            if (!known) added = d.id;
        }
        if (!joystick_ && added >= 0 && select(added)) c.picked = true;
    }
    read();
    return c;
}

void SdlJoystickInput::read() {
    if (!joystick_) {
        readings_ = {};
        return;
    }
    if (controller_) {
        // X, Y, Z, X rotation, Y rotation, Z rotation by name.
        static constexpr SDL_GameControllerAxis kByName[kAxes] = {
            SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
            SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
        for (int a = 0; a < kAxes; ++a) {
            const auto i = static_cast<std::size_t>(a);
            const int32_t v = SDL_GameControllerGetAxis(controller_, kByName[i]);
            readings_.raw[i] = v;
            // Triggers read 0 .. 32767 with 0 at rest.
            readings_.axes[i] = a < 4 ? scaleAxis(v, a < 3) : scaleTrigger(v, 0);
        }
    } else {
        const int axes = SDL_JoystickNumAxes(joystick_);
        for (int a = 0; a < kAxes; ++a) {
            const auto i = static_cast<std::size_t>(a);
            const int32_t raw = a < axes ? SDL_JoystickGetAxis(joystick_, a) : 0;
            readings_.raw[i] = raw;
            if (axisKind_[i] == AxisKind::Unknown && a < axes) {
                Sint16 first = 0;
                if (SDL_JoystickGetAxisInitialState(joystick_, a, &first)) {
                    const bool atEnd = first <= -32000 || first >= 32000;
                    axisKind_[i] = atEnd ? AxisKind::Trigger : AxisKind::Centred;
                    rest_[i] = first;
                }
            }
            readings_.axes[i] = axisKind_[i] == AxisKind::Trigger ? scaleTrigger(raw, rest_[i]) : scaleAxis(raw, a < 3);
        }
    }
    const int buttons = SDL_JoystickNumButtons(joystick_);
    for (int b = 0; b < kButtons; ++b)
        readings_.down[static_cast<std::size_t>(b)] = b < buttons && SDL_JoystickGetButton(joystick_, b) != 0;
}

}  // namespace zyr::control
