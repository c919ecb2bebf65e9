// The shell's switches that pages follow: "飞行控制", "视觉控制", "MAVLink", the 3D model choice,
// and the replay's jump. The shell sets them from its program-settings page and shows them
// there; a page subscribes to the ones it serves and sets one itself when its own state
// changes (the joystick page switches fly control off when its joystick is lost, the camera
// page has a control slider of its own), and the shell's switch follows at once. Each setter
// signals only a change, so a page and the shell can set each other without a loop.
#pragma once

#include <QObject>

class ShellSwitches : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool flyControl() const { return flyControl_; }
    void setFlyControl(bool on);
    bool camControl() const { return camControl_; }
    void setCamControl(bool on);
    bool mavlink() const { return mavlink_; }
    void setMavlink(bool on);
    // The 3D model's index ("3D模型"), -1 until the settings are read.
    int model3d() const { return model3d_; }
    void setModel3d(int index);
    // The replay jumped to another position: views that keep their own history start afresh.
    void replayJump() { emit replayJumped(); }

signals:
    void flyControlChanged(bool on);
    void camControlChanged(bool on);
    void mavlinkChanged(bool on);
    void model3dChanged(int index);
    void replayJumped();

private:
    bool flyControl_ = false;
    bool camControl_ = false;
    bool mavlink_ = false;
    int model3d_ = -1;
};
