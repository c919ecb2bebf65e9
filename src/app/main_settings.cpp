#include "app/main_settings.h"

#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QStandardPaths>

#include "app/main_settings_core.h"
#include "app/program_settings_page.h"
#include "ui/ini_file.h"
#include "ui/on_off_slider.h"
#include "ui/radio_group.h"
#include "ui/settings_files.h"

namespace main_settings {

QString dataFolder(const QString& given) {
    if (!given.isEmpty()) return given;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("ZYR_GS"));
}

QString languageForStart(const QString& given, const QString& dataDir) {
    if (!given.isEmpty()) return given;
    const IniFile ini(QDir(dataFolder(dataDir)).filePath(QLatin1String(zyr::settings_file::kMain)));
    return QString::fromStdString(zyr::app::readMainSettings(ini.lookup()).language);
}

void Read_Set(const QString& path, ProgramSettingsPage& page) {
    const IniFile ini(path);
    const zyr::app::MainSettings s = zyr::app::readMainSettings(ini.lookup());
    page.rdg_linkmode->setItemIndex(s.linkMode);
    page.cbb_baud->setCurrentIndex(s.baudIndex);
    for (std::size_t i = 0; i < 4; ++i) page.nbe_socket1_ip[i]->setValue(s.udpTargetIp[i]);
    page.nbe_socket1_host_port->setValue(s.udpTargetPort);
    page.nbe_socket1_local_port->setValue(s.udpLocalPort);
    for (std::size_t i = 0; i < 4; ++i) page.nbe_udp_ip[i]->setValue(s.tcpIp[i]);
    page.nbe_udp_port->setValue(s.tcpPort);
    page.sSlider_datasumcheck->setPosition(s.dataCheck);
    page.sSlider_mavlink->setPosition(s.mavlink);
    page.rgp_3dmx->setItemIndex(s.model3d);
    page.sSlider_rawrecord->setPosition(s.recordRaw);
    page.setLanguageChoice(QString::fromStdString(s.language));
}

bool Save_Set(const QString& path, const ProgramSettingsPage& page, const std::function<void(const QString&)>& log) {
    zyr::app::MainSettings s;
    s.linkMode = page.rdg_linkmode->itemIndex();
    s.baudIndex = page.cbb_baud->currentIndex();
    for (std::size_t i = 0; i < 4; ++i) s.udpTargetIp[i] = page.nbe_socket1_ip[i]->value();
    s.udpTargetPort = page.nbe_socket1_host_port->value();
    s.udpLocalPort = page.nbe_socket1_local_port->value();
    for (std::size_t i = 0; i < 4; ++i) s.tcpIp[i] = page.nbe_udp_ip[i]->value();
    s.tcpPort = page.nbe_udp_port->value();
    s.dataCheck = page.sSlider_datasumcheck->position();
    s.mavlink = page.sSlider_mavlink->position();
    s.model3d = page.rgp_3dmx->itemIndex();
    s.recordRaw = page.sSlider_rawrecord->position();
    s.language = page.languageChoice().toStdString();
    IniFile ini(path);
    ini.setEntries(zyr::app::mainSettingsEntries(s));
    return ini.save(log);
}

}  // namespace main_settings
