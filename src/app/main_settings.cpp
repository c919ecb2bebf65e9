#include "main_settings.h"

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

#include "ini_file.h"
#include "on_off_slider.h"
#include "program_settings_page.h"
#include "radio_group.h"

namespace main_settings {

namespace {

// Section TCP_SET holds the group captioned "UDP设置" and section UDP_SET the disabled group
// captioned "TCP设置": existing files depend on this crossing.
const QString kLink = QStringLiteral("LINK"), kCom = QStringLiteral("COM_SET"), kTcp = QStringLiteral("TCP_SET"),
              kUdp = QStringLiteral("UDP_SET"), kCheck = QStringLiteral("Data_Check"), kMav = QStringLiteral("MAVLINK"),
              k3d = QStringLiteral("3D");

int clampIndex(int v, int count) { return std::clamp(v, 0, std::max(0, count - 1)); }

void readNumber(const IniFile& ini, const QString& section, const QString& key, int fallback, QSpinBox* edit) {
    edit->setValue(std::clamp(ini.intValue(section, key, fallback), edit->minimum(), edit->maximum()));
}

}  // namespace

void Read_Set(const QString& path, ProgramSettingsPage& page) {
    const IniFile ini(path);
    page.rdg_linkmode->setItemIndex(clampIndex(ini.intValue(kLink, QStringLiteral("Mode"), 0), page.rdg_linkmode->count()));
    page.cbb_baud->setCurrentIndex(clampIndex(ini.intValue(kCom, QStringLiteral("COM_Baud"), 0), page.cbb_baud->count()));
    for (int i = 0; i < 4; ++i)
        readNumber(ini, kTcp, QStringLiteral("IP_%1").arg(i + 1), 255, page.nbe_socket1_ip[i]);
    readNumber(ini, kTcp, QStringLiteral("Host_Port"), 0, page.nbe_socket1_host_port);
    readNumber(ini, kTcp, QStringLiteral("Local_Port"), 0, page.nbe_socket1_local_port);
    for (int i = 0; i < 4; ++i) readNumber(ini, kUdp, QStringLiteral("IP_%1").arg(i + 1), 255, page.nbe_udp_ip[i]);
    readNumber(ini, kUdp, QStringLiteral("Port"), 0, page.nbe_udp_port);
    page.sSlider_datasumcheck->setPosition(ini.boolValue(kCheck, QStringLiteral("Enable"), true));
    page.sSlider_mavlink->setPosition(ini.boolValue(kMav, QStringLiteral("Enable"), false));
    page.rgp_3dmx->setItemIndex(clampIndex(ini.intValue(k3d, QStringLiteral("Model"), 0), page.rgp_3dmx->count()));
}

bool Save_Set(const QString& path, const ProgramSettingsPage& page, const std::function<void(const QString&)>& log) {
    IniFile ini(path);
    ini.setInt(kLink, QStringLiteral("Mode"), page.rdg_linkmode->itemIndex());
    ini.setInt(kCom, QStringLiteral("COM_Baud"), page.cbb_baud->currentIndex());
    for (int i = 0; i < 4; ++i) ini.setInt(kTcp, QStringLiteral("IP_%1").arg(i + 1), page.nbe_socket1_ip[i]->value());
    ini.setInt(kTcp, QStringLiteral("Host_Port"), page.nbe_socket1_host_port->value());
    ini.setInt(kTcp, QStringLiteral("Local_Port"), page.nbe_socket1_local_port->value());
    for (int i = 0; i < 4; ++i) ini.setInt(kUdp, QStringLiteral("IP_%1").arg(i + 1), page.nbe_udp_ip[i]->value());
    ini.setInt(kUdp, QStringLiteral("Port"), page.nbe_udp_port->value());
    ini.setBool(kCheck, QStringLiteral("Enable"), page.sSlider_datasumcheck->position());
    ini.setBool(kMav, QStringLiteral("Enable"), page.sSlider_mavlink->position());
    ini.setInt(k3d, QStringLiteral("Model"), page.rgp_3dmx->itemIndex());
    return ini.save(log);
}

}  // namespace main_settings
