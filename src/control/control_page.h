// TForm_control, the joystick flight control page ("飞行控制"): every 20 ms while the
// program settings' "飞行控制" switch is on, it reads the joystick, maps six axes and
// twenty buttons onto THR, YAW, ROL, PIT and AUX1 .. AUX6 (1000 .. 2000), shows them on
// ten display-only track bars and sends them in one control frame.
//
// The mapping comes from ControlSet.INI and is shown read-only; "编辑映射" unlocks it after
// a confirmation, and every change is written back at once. The page names the joystick in
// use and lists the others to pick from; joysticks plugged in or pulled out are noticed
// while the page runs, with or without control.
#pragma once

#include <QMessageBox>
#include <QPointer>

#include <array>
#include <memory>

#include "control/control_core.h"
#include "control/joystick_input.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class RadioGroup;

class TForm_control : public PageForm {
    Q_OBJECT
public:
    // `input` null: the SDL joystick input.
    explicit TForm_control(const PageContext& context, QWidget* parent = nullptr,
                           std::unique_ptr<zyr::control::JoystickInput> input = nullptr);
    ~TForm_control() override;

    // The program is closing: the mapping is saved.
    void formClose() override;

    void Read_Control_Set();
    void Save_Control_Set();

    // The "飞行控制" switch: starts or stops the control timer, and with it the frames.
    void setFlyControl(bool on);
    bool flyControl() const;

    // One control tick: joystick update, the ten channels, the frame while switched on.
    void tim_updataTimer();
    // The control frame of the track bars through DATA_SEND_BYTES; the result is ignored.
    void Send_control_data();

    zyr::control::ControlMapping mapping() const { return mapping_; }
    zyr::control::Channels channels() const;
    zyr::control::JoystickInput& input() { return *input_; }
    // The confirmation of "编辑映射" while it is open.
    QMessageBox* editMapBox() const { return editBox_; }
    bool mappingUnlocked() const;

    QGroupBox* grp1 = nullptr;
    QGroupBox* grp2 = nullptr;
    std::array<QSlider*, zyr::control::kChannels> AdvTrackBar{};  // AdvTrackBar_thr .. AdvTrackBar_aux6
    std::array<QLabel*, zyr::control::kChannels> lbl_val{};       // "Val： %d" under each bar
    std::array<QComboBox*, zyr::control::kChannels> cbb_joy{};
    std::array<QCheckBox*, zyr::control::kChannels> chk_joy_f{};
    std::array<RadioGroup*, zyr::control::kAuxChannels> rdg_control_type{};
    std::array<QComboBox*, zyr::control::kAuxChannels> cbb_button{};
    QLabel* lbl17 = nullptr;
    // "摇杆断开时": 回中继续发送 / 停止发送 (ControlSet.INI JOY_LOST), editable at any time.
    RadioGroup* rdg_joy_lost = nullptr;
    // The banner across the page while the joystick is lost during control.
    QLabel* lbl_joy_lost = nullptr;
    // The joystick's own axis values, live, so the user sees which axis moves.
    QGroupBox* grp_joy_raw = nullptr;
    std::array<QLabel*, zyr::control::kAxes> lbl_joy_raw{};
    QLabel* lbl_joy_name = nullptr;
    QLabel* lbl_joy_state = nullptr;
    QComboBox* cbb_joy_device = nullptr;
    QPushButton* btn_edit_map = nullptr;
    QTimer* tim_updata = nullptr;
    // Looks for joysticks plugged in or pulled out while the control timer is off.
    QTimer* tim_devices = nullptr;

    // The joystick in use was lost during control and none is back yet.
    bool joystickLost() const { return lost_; }

signals:
    // The page switched control itself (off, when the joystick is lost and the choice is to
    // stop): the "飞行控制" switch follows.
    void flyControlChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showingChanged(bool showing) override;

private:
    QGroupBox* buildChannelGroup();
    QGroupBox* buildMappingGroup();
    QWidget* buildJoystickBar();

    void showMapping();
    void mappingEdited();
    void btn_edit_mapClick();
    void setMappingUnlocked(bool unlocked);
    void setChannels(const zyr::control::Channels& c);
    void handleInputChanges(const zyr::control::JoystickInput::Changes& c);
    void showDevices();
    void cbb_joy_deviceActivated(int index);
    // The lost-joystick banner, the page's state label and the shell's alert, as they stand.
    void showLost();
    void showRawAxes();
    void joystickBack();

    PageContext ctx_;
    std::unique_ptr<zyr::control::JoystickInput> input_;
    zyr::control::ControlMapping mapping_ = zyr::control::ControlMapping::defaults();
    zyr::control::ButtonLatch latch_;
    bool sending_ = false;
    bool showingMapping_ = false;  // widgets being filled from the mapping, not edited
    bool lost_ = false;
    QPointer<QMessageBox> editBox_;
};
