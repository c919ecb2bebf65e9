// The joystick page's rules that need no widgets and no input library: the dead zone and
// clamp, the axis and button names, the pressed-flag latch, the 20 ms control tick over the
// ten channels and the 25-byte control frame 0x03.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zyr::control {

inline constexpr int32_t JOY_DEADZONE = 1;
inline constexpr int32_t VAL_MIDDLE = 1500;
inline constexpr int32_t VAL_MAX = 2000;
inline constexpr int32_t VAL_MIN = 1000;
inline constexpr int32_t VAL_MINCHECK = 1250;
inline constexpr int32_t VAL_MAXCHECK = 1750;

// Full deflection of an axis reading.
inline constexpr int32_t kAxisRange = 500;

inline constexpr int kChannels = 10;  // THR, YAW, ROL, PIT, AUX1 .. AUX6
inline constexpr int kMainChannels = 4;
inline constexpr int kAuxChannels = 6;
inline constexpr int kAxes = 6;      // X, Y, Z, X rotation, Y rotation, Z rotation
inline constexpr int kButtons = 20;  // Button1 .. Button20

enum Channel : int { THR, YAW, ROL, PIT, AUX1, AUX2, AUX3, AUX4, AUX5, AUX6 };

// Channel names as the page labels them: "THR" .. "AUX6".
std::string_view channelName(int channel);
// The axis list's items "X", "Y", "Z", "R", "U", "V" (X, Y, Z, then the three rotations).
std::string_view axisName(int axis);
// "Button1" .. "Button20" for 0 .. 19.
const char* buttonName(int button);

// Index of an axis list's text, or -1 when it names no axis.
int axisIndex(std::string_view text);
// Index (0 .. 19) of a button list's text "Button1" .. "Button20", or -1.
int buttonIndex(std::string_view text);

// 0 when |DeadZone| >= |Value|; otherwise Value clamped to max above 0 and to min at or
// below 0. Small readings are zeroed without shifting the rest.
int32_t ConvertValue_MinMax(int32_t Value, int32_t max, int32_t min, int32_t DeadZone);

// One update of the joystick: the six axis readings (-500 .. 500, 0 at rest) and which
// buttons are down. No joystick reads as all zero and nothing down.
struct JoyReadings {
    std::array<int32_t, kAxes> axes{};
    std::array<bool, kButtons> down{};
    // The device's own values of the six axes (-32768 .. 32767), shown so the user sees
    // which physical axis moves.
    std::array<int32_t, kAxes> raw{};
};

// A trigger-type axis (one that rests at an end of its travel, as a gamepad's trigger rests
// at -32768, or at 0 of a game controller's 0 .. 32767) as a reading of 0 .. 500: its rest
// value reads 0 and the far end of its travel 500.
int32_t scaleTrigger(int32_t raw, int32_t rest);

// The named axis (by the list's text) through ConvertValue_MinMax with +-500 and
// JOY_DEADZONE; 0 for a text that names no axis.
int32_t Get_joystick_val(std::string_view axisText, const JoyReadings& r);
int32_t joystickValue(int axis, const JoyReadings& r);

// The pressed flags of buttons 1 .. 20. A flag is set when its button goes down at an
// update (or a bound key goes down) and stays set, also after release, until it is taken.
class ButtonLatch {
public:
    // The buttons' state at one joystick update.
    void update(const std::array<bool, kButtons>& down);
    // A bound key went down: its button counts as pressed.
    void press(int button);
    // Get_joybutton_state: true once per press; taking it clears the flag.
    bool take(int button);
    bool take(std::string_view buttonText) { return take(buttonIndex(buttonText)); }
    bool pending(int button) const;
    // Forget every flag and the last state (the joystick went away).
    void clear();
    // Control starts: forget every flag and take `down` as the last state, so a button
    // already held counts only when it goes down again.
    void prime(const std::array<bool, kButtons>& down);

private:
    std::array<bool, kButtons> pressed_{};
    std::array<bool, kButtons> wasDown_{};
};

// How each channel is driven. Indexes are the lists' item indexes.
struct ControlMapping {
    std::array<int, kChannels> axis{};          // 0 "X" .. 5 "V"
    std::array<bool, kChannels> reverse{};      // "数据反向"
    std::array<int, kAuxChannels> auxButton{};  // 0 "Button1" .. 19 "Button20"
    std::array<int, kAuxChannels> auxType{};    // 0 "摇杆" (axis), 1 "按键" (button)
    int onLost = 0;                             // "摇杆断开时": kOnLostCentre or kOnLostStop

    static ControlMapping defaults();
    bool operator==(const ControlMapping&) const = default;
};

// What control does when the joystick in use is lost: the axis channels go to VAL_MIDDLE and
// frames go on ("回中继续发送"), or control switches off so that no frame is sent and the
// device's own link-loss failsafe takes over ("停止发送").
inline constexpr int kOnLostCentre = 0;
inline constexpr int kOnLostStop = 1;

inline constexpr int kAuxTypeAxis = 0;
inline constexpr int kAuxTypeButton = 1;

using Channels = std::array<int32_t, kChannels>;

inline constexpr Channels kRestChannels = {VAL_MIDDLE, VAL_MIDDLE, VAL_MIDDLE, VAL_MIDDLE, VAL_MIDDLE,
                                           VAL_MIDDLE, VAL_MIDDLE, VAL_MIDDLE, VAL_MIDDLE, VAL_MIDDLE};

// The button cycle of an AUX channel at a press: below VAL_MINCHECK to VAL_MIDDLE, below
// VAL_MAXCHECK to VAL_MAX, otherwise to VAL_MIN (1500 -> 2000 -> 1000 -> 1500).
int32_t nextButtonPosition(int32_t position);

// Steps 2 and 3 of the control tick, after the joystick update: THR .. PIT from their axes,
// then AUX1 .. AUX6 from their axis or their button, in that order, so that of several AUX
// channels on one button the first takes the press.
void controlTick(const ControlMapping& m, const JoyReadings& r, ButtonLatch& latch, Channels& positions);

// The channels with no joystick: axis-driven channels at VAL_MIDDLE, button-driven ones
// where they are.
void restChannels(const ControlMapping& m, Channels& positions);

inline constexpr std::size_t kControlFrameSize = 25;
using ControlFrame = std::array<uint8_t, kControlFrameSize>;

// AA AF 03 14, the ten channels as unsigned 16-bit big-endian, the 8-bit sum of the 24
// bytes before it.
ControlFrame buildControlFrame(const Channels& positions);

// A raw joystick axis (-32768 .. 32767) as a reading of -500 .. 500: each half scaled to
// its own full range (so both ends reach +-500 and 0 stays 0), rounded half away from zero.
// With `deadZone`, readings within 1 % of the range of the centre read 0 and the rest of
// the travel is stretched over 0 .. 500, as the joystick driver's dead zone does for the
// X, Y and Z axes.
int32_t scaleAxis(int32_t raw, bool deadZone);

}  // namespace zyr::control
