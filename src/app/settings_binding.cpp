#include "app/settings_binding.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/device_box.h"
#include "app/log_panel.h"
#include "app/open_url.h"
#include "app/program_settings_page.h"
#include "app/replay_bar.h"
#include "help/attention_window.h"
#include "help/documents.h"
#include "link/link_manager.h"
#include "link/replay_link.h"
#include "protocol/command_sender.h"
#include "protocol/station.h"
#include "ui/on_off_slider.h"
#include "ui/radio_group.h"
#include "ui/shell_events.h"
#include "ui/shell_switches.h"
#include "ui/station_events.h"

zyr::LinkSettings SettingsBinding::linkSettings() const {
    const ProgramSettingsPage& page = p_.page;
    zyr::LinkSettings s;
    s.rdg_linkmode = page.rdg_linkmode->itemText().toStdString();
    s.nrDeviceBox_com = page.nrDeviceBox_com->currentText().toStdString();
    s.cbb_baud = page.cbb_baud->currentText().toStdString();
    for (int i = 0; i < 4; ++i) s.nbe_socket1_ip[i] = page.nbe_socket1_ip[i]->value();
    s.nbe_socket1_host_port = page.nbe_socket1_host_port->value();
    s.nbe_socket1_local_port = page.nbe_socket1_local_port->value();
    return s;
}

SettingsBinding::SettingsBinding(const Parts& parts, QObject* parent) : QObject(parent), p_(parts) {
    ProgramSettingsPage* c = &p_.page;
    zyr::LinkManager* link = &p_.link;
    // The UDP target port is read at every send, so it follows its edit even while open.
    connect(c->nbe_socket1_host_port, &QSpinBox::valueChanged, this, [this] { p_.link.setSettings(linkSettings()); });
    connect(c->nrDeviceBox_com, &DeviceBox::dropDown, link, &zyr::LinkManager::nrDeviceBox_comDropDown);
    connect(link, &zyr::LinkManager::serialPortsChanged, this, [this](const QStringList& ports) {
        QComboBox* box = p_.page.nrDeviceBox_com;
        const QString current = box->currentText();
        box->clear();
        box->addItems(ports);
        box->setCurrentText(current);
    });
    connect(c->nrDeviceBox_hid, &DeviceBox::dropDown, link, &zyr::LinkManager::nrDeviceBox_hidDropDown);
    connect(link, &zyr::LinkManager::hidDevicesChanged, this, [this] {
        QComboBox* box = p_.page.nrDeviceBox_hid;
        const QSignalBlocker block(box);
        box->clear();
        for (const auto& dev : p_.link.hidDevices()) box->addItem(zyr::LinkManager::hidDeviceText(dev));
        box->setCurrentIndex(p_.link.hidSelected());
    });
    connect(link, &zyr::LinkManager::hidSelectionChanged, this, [this](int index) {
        const QSignalBlocker block(p_.page.nrDeviceBox_hid);
        p_.page.nrDeviceBox_hid->setCurrentIndex(index);
    });
    connect(c->nrDeviceBox_hid, &QComboBox::activated, link, &zyr::LinkManager::nrDeviceBox_hidChange);
    connect(link, &zyr::LinkManager::hidIdentityChanged, this, [this](const zyr::HidIdentity& id) {
        p_.page.edt_hid_vid->setText(QString::fromStdString(id.edt_hid_vid));
        p_.page.edt_hid_pid->setText(QString::fromStdString(id.edt_hid_pid));
        // The device table's names are kept in Chinese (they also name the link in capture
        // files) and translated here, where they are shown.
        p_.page.lbl_hid_hwname->setText(QCoreApplication::translate("HidDevices", id.lbl_hid_hwname.c_str()));
    });
    connect(c->btn_hid_scan, &QPushButton::clicked, link, &zyr::LinkManager::btn_hid_scanClick);
    connect(c->btn_read_ver, &QPushButton::clicked, this, [this] {
        p_.commands.DATA_SEND_COMMAND_02(zyr::cmd::REQ_VERSION);
        p_.commands.DATA_SEND_COMMAND_02(zyr::cmd::REQ_VERSION);
    });
    connect(&p_.events, &StationEvents::versionLabelsChanged, c, &ProgramSettingsPage::showVersionLabels);
    connect(c->btn_logo, &QPushButton::clicked, this, [] { OPEN_URL(LogPanel::kWebSite); });
    connect(c->btn_protocol, &QPushButton::clicked, this, [this] { p_.documents.openProtocolSheet(); });
    connect(c->btn_dtcode, &QPushButton::clicked, this, [this] { p_.documents.openSampleCode(); });
    connect(c->btn_attention, &QPushButton::clicked, this, [this] { (new TForm_attention(p_.window))->show(); });
    connect(c->rgp_3dmx, &RadioGroup::itemIndexChanged, &p_.switches, &ShellSwitches::setModel3d);
    // The receive road reads these switches on every chunk.
    zyr::ReceiveOptions& opt = p_.station.options;
    opt.sSlider_datasumcheck = c->sSlider_datasumcheck->position();
    connect(c->sSlider_datasumcheck, &QAbstractButton::toggled, this,
            [&opt](bool on) { opt.sSlider_datasumcheck = on; });
    connect(c->sSlider_mavlink, &QAbstractButton::toggled, this, [&opt](bool on) { opt.sSlider_mavlink = on; });
    // Features follow their switch's state, whatever flipped it (a click, the keyboard, a
    // screen reader's toggle action, the start-up read).
    // The MAVLink monitor's display timer follows the switch, from the start-up read on.
    connect(c->sSlider_mavlink, &QAbstractButton::toggled, &p_.switches, &ShellSwitches::setMavlink);
    // "记录原始数据": captures of the link go to the data folder's captures/ folder.
    connect(c->sSlider_rawrecord, &QAbstractButton::toggled, this,
            [this](bool on) { p_.link.setRecordRawData(on, (p_.dataDir + QStringLiteral("captures")).toStdString()); });
    // "飞行控制" starts and stops the joystick page's control timer; when the page switches
    // control itself (its joystick lost and the operator chose to stop), the switch shows it
    // at once.
    connect(c->sSlider_flycontrol, &QAbstractButton::toggled, &p_.switches, &ShellSwitches::setFlyControl);
    connect(&p_.switches, &ShellSwitches::flyControlChanged, c->sSlider_flycontrol, &OnOffSlider::setPosition);
    // "回放": a capture played as the link; a jump starts the views afresh.
    c->gpb_replay->bind(link);
    connect(c->gpb_replay, &ReplayBar::startRequested, this, &SettingsBinding::startReplay);
    connect(c->gpb_replay, &ReplayBar::stopRequested, this, [this] {
        if (p_.station.Link_OK) p_.link.btn_linkClick();
    });
    connect(link, &zyr::LinkManager::replayJumped, this, [this] {
        p_.station.RX1_SHOW_TEMP.clear();
        p_.station.RX2_SHOW_TEMP.clear();
        p_.station.DATA_SHOW_TEMP.clear();
        emit p_.shell.clearRequested();
        p_.switches.replayJump();
    });
    // "视觉控制" sets the camera page's control slider, and follows it.
    connect(c->sSlider_camcontrol, &QAbstractButton::toggled, &p_.switches, &ShellSwitches::setCamControl);
    connect(&p_.switches, &ShellSwitches::camControlChanged, c->sSlider_camcontrol, &OnOffSlider::setPosition);
    p_.link.nrDeviceBox_comDropDown();
    p_.link.nrDeviceBox_hidDropDown();
}

void SettingsBinding::startReplay(const QString& file) {
    // An open link closes first: one device (or capture) at a time.
    if (p_.station.Link_OK) p_.link.btn_linkClick();
    if (p_.station.Link_OK) return;
    p_.page.gpb_replay->edt_replay_file->setText(file);
    zyr::LinkSettings s = linkSettings();
    s.rdg_linkmode = std::string(zyr::replay_text::kMode);
    s.replayFile = file.toStdString();
    p_.link.setSettings(s);
    p_.link.btn_linkClick();
}

void SettingsBinding::btn_linkClick() {
    if (!p_.station.Link_OK) p_.link.setSettings(linkSettings());
    p_.link.btn_linkClick();
}
