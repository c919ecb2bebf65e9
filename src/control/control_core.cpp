/*
 * Turns joystick readings and button presses into ten channel positions and packs these into a
 * control frame. scaleAxis() and scaleTrigger() bring raw values to readings of at most 500 in
 * magnitude, controlTick() adds the mapped reading to the middle position or moves an AUX channel
 * along its cycle when ButtonLatch yields a press, and buildControlFrame() serialises the result.
 * Positions and latch belong to the caller and carry over from one tick to the next, which
 * button-driven channels depend on.
 */
#include "control/control_core.h"

#include <algorithm>
#include <cstdlib>

namespace zyr::control {

namespace {

constexpr std::array<std::string_view, kChannels> kChannelNames = {"THR",  "YAW",  "ROL",  "PIT",  "AUX1",
                                                                   "AUX2", "AUX3", "AUX4", "AUX5", "AUX6"};
constexpr std::array<std::string_view, kAxes> kAxisNames = {"X", "Y", "Z", "R", "U", "V"};
constexpr std::array<const char*, kButtons> kButtonNames = {"Button1",  "Button2",  "Button3",  "Button4",  "Button5",
                                                            "Button6",  "Button7",  "Button8",  "Button9",  "Button10",
                                                            "Button11", "Button12", "Button13", "Button14", "Button15",
                                                            "Button16", "Button17", "Button18", "Button19", "Button20"};

constexpr bool inRange(int i, int n) { return i >= 0 && i < n; }

}  // namespace

std::string_view channelName(int channel) {
    return inRange(channel, kChannels) ? kChannelNames[static_cast<std::size_t>(channel)] : std::string_view{};
}

std::string_view axisName(int axis) {
    return inRange(axis, kAxes) ? kAxisNames[static_cast<std::size_t>(axis)] : std::string_view{};
}

const char* buttonName(int button) {
    return inRange(button, kButtons) ? kButtonNames[static_cast<std::size_t>(button)] : "";
}

int axisIndex(std::string_view text) {
    for (int i = 0; i < kAxes; ++i)
        if (text == kAxisNames[static_cast<std::size_t>(i)]) return i;
    return -1;
}

int buttonIndex(std::string_view text) {
    for (int i = 0; i < kButtons; ++i)
        if (text == kButtonNames[static_cast<std::size_t>(i)]) return i;
    return -1;
}

int32_t ConvertValue_MinMax(int32_t Value, int32_t max, int32_t min, int32_t DeadZone) {
    // Magnitudes in 64 bits: |INT32_MIN| does not fit in 32.
    if (std::llabs(int64_t{DeadZone}) >= std::llabs(int64_t{Value})) return 0;
    if (Value > 0) return Value < max ? Value : max;
    return Value > min ? Value : min;
}

int32_t joystickValue(int axis, const JoyReadings& r) {
    if (!inRange(axis, kAxes)) return 0;
    return ConvertValue_MinMax(r.axes[static_cast<std::size_t>(axis)], kAxisRange, -kAxisRange, JOY_DEADZONE);
}

int32_t Get_joystick_val(std::string_view axisText, const JoyReadings& r) {
    return joystickValue(axisIndex(axisText), r);
}

void ButtonLatch::update(const std::array<bool, kButtons>& down) {
    for (std::size_t i = 0; i < down.size(); ++i) {
        // A press is a change from up to down between two updates, so a held button counts once.
        // The flag is not reset on release, which keeps a short press for take().
        if (down[i] && !wasDown_[i]) pressed_[i] = true;
        wasDown_[i] = down[i];
    }
}

void ButtonLatch::press(int button) {
    if (inRange(button, kButtons)) pressed_[static_cast<std::size_t>(button)] = true;
}

bool ButtonLatch::take(int button) {
    if (!inRange(button, kButtons)) return false;
    const auto i = static_cast<std::size_t>(button);
    const bool was = pressed_[i];
    pressed_[i] = false;
    return was;
}

bool ButtonLatch::pending(int button) const {
    return inRange(button, kButtons) && pressed_[static_cast<std::size_t>(button)];
}

void ButtonLatch::clear() {
    pressed_ = {};
    wasDown_ = {};
}

void ButtonLatch::prime(const std::array<bool, kButtons>& down) {
    pressed_ = {};
    // With held buttons already in wasDown_, the next update() sees no change for them; after
    // clear() they would count as new presses.
    wasDown_ = down;
}

ControlMapping ControlMapping::defaults() {
    ControlMapping m;
    m.axis = {1, 0, 2, 3, 0, 0, 0, 0, 0, 0};
    m.reverse = {true, false, false, true, false, false, false, false, false, false};
    m.auxButton.fill(0);
    m.auxType.fill(kAuxTypeButton);
    return m;
}

int32_t nextButtonPosition(int32_t position) {
    // Ranges are compared instead of exact positions, since an axis-driven channel may leave a
    // value in between: 1600 goes to 2000, 1750 to 1000.
    if (position < VAL_MINCHECK) return VAL_MIDDLE;
    if (position < VAL_MAXCHECK) return VAL_MAX;
    return VAL_MIN;
}

namespace {
int32_t axisPosition(const ControlMapping& m, int ch, const JoyReadings& r) {
    const auto c = static_cast<std::size_t>(ch);
    int32_t v = joystickValue(m.axis[c], r);
    if (m.reverse[c]) v = -v;
    // With a reading of -500 .. 500 the sum stays within 1000 .. 2000; a reversed reading of 200
    // gives 1300.
    return VAL_MIDDLE + v;
}
}  // namespace

void controlTick(const ControlMapping& m, const JoyReadings& r, ButtonLatch& latch, Channels& positions) {
    for (int ch = THR; ch <= PIT; ++ch) positions[static_cast<std::size_t>(ch)] = axisPosition(m, ch, r);
    for (int a = 0; a < kAuxChannels; ++a) {
        const int ch = AUX1 + a;
        auto& pos = positions[static_cast<std::size_t>(ch)];
        // take() runs just for button-type channels, so a press of a button mapped to none of them
        // stays pending. Without a press the channel keeps its position.
        if (m.auxType[static_cast<std::size_t>(a)] == kAuxTypeAxis)
            pos = axisPosition(m, ch, r);
        else if (m.auxType[static_cast<std::size_t>(a)] == kAuxTypeButton &&
                 latch.take(m.auxButton[static_cast<std::size_t>(a)]))
            pos = nextButtonPosition(pos);
    }
}

void restChannels(const ControlMapping& m, Channels& positions) {
    for (int ch = 0; ch < kChannels; ++ch) {
        // The test against AUX1 comes first, as it keeps the auxType index from going negative for
        // the main channels.
        const bool byButton = ch >= AUX1 && m.auxType[static_cast<std::size_t>(ch - AUX1)] == kAuxTypeButton;
        if (!byButton) positions[static_cast<std::size_t>(ch)] = VAL_MIDDLE;
    }
}

ControlFrame buildControlFrame(const Channels& positions) {
    ControlFrame f{};
    f[0] = 0xAA;
    f[1] = 0xAF;
    f[2] = 0x03;
    f[3] = 2 * kChannels;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto v = static_cast<uint16_t>(positions[i]);
        // High byte first: 1500 is 0x05DC and goes out as 05 DC.
        f[4 + 2 * i] = static_cast<uint8_t>(v >> 8);
        f[5 + 2 * i] = static_cast<uint8_t>(v & 0xFF);
    }
    unsigned sum = 0;
    // Stops before the last byte, which holds the sum. With the ten channels at 1500 the total is
    // 368 + 10 * 225 = 2618, and its low byte 3A is stored.
    for (std::size_t i = 0; i + 1 < f.size(); ++i) sum += f[i];
    f[f.size() - 1] = static_cast<uint8_t>(sum);
    return f;
}

int32_t scaleAxis(int32_t raw, bool deadZone) {
    if (raw < -32768) raw = -32768;
    if (raw > 32767) raw = 32767;
    const int64_t half = raw >= 0 ? 32767 : 32768;
    const int64_t mag = raw >= 0 ? raw : -int64_t{raw};
    // Integer division gives 327 for either half. The zone is taken off both the magnitude and the
    // range below, so readings start near 0 at its edge and still reach 500 at the end. Raw 16384
    // gives 250 without the zone and 247 with it.
    const int64_t dz = deadZone ? half / 100 : 0;
    if (mag <= dz) return 0;
    const int64_t span = half - dz;
    // Round half up on the magnitude, i.e. half away from zero on the signed value.
    const int64_t scaled = (2 * (mag - dz) * kAxisRange + span) / (2 * span);
    return static_cast<int32_t>(raw >= 0 ? scaled : -scaled);
}

int32_t scaleTrigger(int32_t raw, int32_t rest) {
    raw = std::clamp(raw, -32768, 32767);
    rest = std::clamp(rest, -32768, 32767);
    // The travel runs from the rest value to the far end: up from a rest at or below 0.
    const int64_t far = rest <= 0 ? 32767 : -32768;
    // Span and travel are both measured away from the rest value. For a rest of -32768 the span is
    // 65535, and raw 0 has travelled 32768, which reads 250.
    const int64_t span = far > rest ? far - rest : rest - far;
    const int64_t travel = far > rest ? int64_t{raw} - rest : int64_t{rest} - raw;
    // A value on the other side of the rest, such as -5 for a rest of 0, has negative travel and
    // reads 0.
    if (travel <= 0 || span <= 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>((2 * travel * kAxisRange + span) / (2 * span), kAxisRange));
}

}  // namespace zyr::control
