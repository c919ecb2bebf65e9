// Points the window's link settings at a simulator's UDP port on this machine and presses the
// link button, as a user would on the program settings page.
#pragma once

#include <QSpinBox>

#include "app/main_window.h"
#include "app/program_settings_page.h"
#include "ui/radio_group.h"

inline void connectWindowToSimulator(TForm_main& w, quint16 port) {
    ProgramSettingsPage* c = w.settingsPage();
    c->rdg_linkmode->setItemIndex(2);
    const int ip[4] = {127, 0, 0, 1};
    for (int i = 0; i < 4; ++i) c->nbe_socket1_ip[i]->setValue(ip[i]);
    c->nbe_socket1_host_port->setValue(port);
    c->nbe_socket1_local_port->setValue(0);
    w.btn_linkClick();
}
