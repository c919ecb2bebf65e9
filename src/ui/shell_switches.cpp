#include "ui/shell_switches.h"

void ShellSwitches::setFlyControl(bool on) {
    if (on == flyControl_) return;
    flyControl_ = on;
    emit flyControlChanged(on);
}

void ShellSwitches::setCamControl(bool on) {
    if (on == camControl_) return;
    camControl_ = on;
    emit camControlChanged(on);
}

void ShellSwitches::setMavlink(bool on) {
    if (on == mavlink_) return;
    mavlink_ = on;
    emit mavlinkChanged(on);
}

void ShellSwitches::setModel3d(int index) {
    if (index == model3d_) return;
    model3d_ = index;
    emit model3dChanged(index);
}
