#include "app/program_settings_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/device_box.h"
#include "app/replay_bar.h"
#include "app/status_icons.h"
#include "protocol/station_hooks.h"
#include "ui/named_widgets.h"
#include "ui/on_off_slider.h"
#include "ui/radio_group.h"
#include "ui/scroll_panel.h"

namespace {

// A right-aligned whole-number edit without arrows, accepting 0 to max; used for address octets
// and ports.
QSpinBox* numberEdit(const QString& name, int max, int value, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // The range has to come before the value: a new QSpinBox stops at 99, so a port of 9000 set
    // first would be cut to 99.
    s->setRange(0, max);
    s->setValue(value);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setAlignment(Qt::AlignRight);
    return s;
}

// Builds four edits with dots between them and stores them in the caller's array, first octet at
// index 0. Object names count from 1, so prefix "nbe_udp_ip_" gives octets[0] the name
// "nbe_udp_ip_1" and octets[3] the name "nbe_udp_ip_4".
QWidget* addressRow(std::array<QSpinBox*, 4>& octets, const QString& prefix, const std::array<int, 4>& values,
                    QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        octets[i] = numberEdit(prefix + QString::number(i + 1), 255, values[i], row);
        octets[i]->setMaximumWidth(48);
        h->addWidget(octets[i]);
        // A dot follows the first three octets but not the last.
        if (i < 3) h->addWidget(new QLabel(QStringLiteral("."), row));
    }
    return row;
}

using zyr::ui::button;
using zyr::ui::label;

// Creates the slider and hands it back through the reference, so the caller's member is set by the
// call; the return value is the row to place in a layout. The stretch keeps the caption at the
// left and the slider at the right edge.
QWidget* sliderRow(OnOffSlider*& slider, const QString& name, const QString& caption, bool on, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(caption, row));
    h->addStretch();
    slider = new OnOffSlider(name, on, row);
    h->addWidget(slider);
    return row;
}

}  // namespace

// Widgets are created with this page as parent, but the layouts installed on the content widget
// reparent them to it. That is what lets them scroll together, since the content widget is what
// the scroll panel holds. A control added to the page without going through these layouts would
// stay outside the scrolled area.
ProgramSettingsPage::ProgramSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet_config"));
    // The page is the tab sheet itself: its controls scroll when the window is smaller than
    // they need.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("pnl_config"));
    auto* top = new QHBoxLayout(content);
    auto* left = new QVBoxLayout;
    // Stretch 3 here against 2 for the version column shares the width about 3 to 2, as far as the
    // controls' least sizes allow.
    top->addLayout(left, 3);
    left->addWidget(buildLinkGroup());
    left->addWidget(buildHostGroup());
    gpb_replay = new ReplayBar(this);
    left->addWidget(gpb_replay);
    // Takes up spare height below the groups, so they stay together at the top instead of
    // spreading out.
    left->addStretch();
    top->addLayout(buildVersionColumn(), 2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ScrollPanel(content, this, true));
}

// "通信连接设置": the link kind, then the serial and HID settings side by side, then UDP and
// the disabled TCP group.
QGroupBox* ProgramSettingsPage::buildLinkGroup() {
    gpb_linkset = new QGroupBox(tr("通信连接设置"), this);
    gpb_linkset->setObjectName(QStringLiteral("gpb_linkset"));
    auto* link = new QVBoxLayout(gpb_linkset);
    rdg_linkmode =
        new RadioGroup(QStringLiteral("rdg_linkmode"), tr("连接方式"),
                       {QStringLiteral("COM"), QStringLiteral("USB_HID"), QStringLiteral("UDP"), QStringLiteral("TCP")},
                       0, gpb_linkset);
    rdg_linkmode->setItemIndex(0);
    link->addWidget(rdg_linkmode);
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(buildSerialGroup(gpb_linkset));
    linkRow->addWidget(buildHidGroup(gpb_linkset));
    link->addLayout(linkRow);
    auto* nets = new QHBoxLayout;
    nets->addWidget(buildUdpGroup(gpb_linkset));
    nets->addWidget(buildTcpGroup(gpb_linkset));
    link->addLayout(nets);
    return gpb_linkset;
}

QGroupBox* ProgramSettingsPage::buildSerialGroup(QWidget* parent) {
    auto* serial = new QGroupBox(tr("串口设置"), parent);
    auto* serialForm = new QFormLayout(serial);
    nrDeviceBox_com = new DeviceBox(serial);
    nrDeviceBox_com->setObjectName(QStringLiteral("nrDeviceBox_com"));
    nrDeviceBox_com->setEditable(true);  // a device path may be typed in
    cbb_baud = new QComboBox(serial);
    cbb_baud->setObjectName(QStringLiteral("cbb_baud"));
    cbb_baud->addItems({QStringLiteral("1200"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("38400"),
                        QStringLiteral("115200"), QStringLiteral("256000"), QStringLiteral("500000")});
    cbb_baud->setCurrentIndex(4);
    serialForm->addRow(tr("端口号"), nrDeviceBox_com);
    serialForm->addRow(tr("波特率"), cbb_baud);
    return serial;
}

// The group captioned "TCP设置" holds the nbe_udp_* edits: stored files depend on the names.
QGroupBox* ProgramSettingsPage::buildTcpGroup(QWidget* parent) {
    RzGroupBox_udpset = new QGroupBox(tr("TCP设置"), parent);
    RzGroupBox_udpset->setObjectName(QStringLiteral("RzGroupBox_udpset"));
    auto* tcpForm = new QFormLayout(RzGroupBox_udpset);
    tcpForm->addRow(tr("IP："),
                    addressRow(nbe_udp_ip, QStringLiteral("nbe_udp_ip_"), {255, 255, 255, 255}, RzGroupBox_udpset));
    nbe_udp_port = numberEdit(QStringLiteral("nbe_udp_port"), 65535, 0, RzGroupBox_udpset);
    tcpForm->addRow(tr("Port："), nbe_udp_port);
    RzGroupBox_udpset->setEnabled(false);  // no TCP link exists; its values are only kept
    return RzGroupBox_udpset;
}

QGroupBox* ProgramSettingsPage::buildUdpGroup(QWidget* parent) {
    RzGroupBox_tcpset = new QGroupBox(tr("UDP设置"), parent);
    RzGroupBox_tcpset->setObjectName(QStringLiteral("RzGroupBox_tcpset"));
    auto* udpForm = new QFormLayout(RzGroupBox_tcpset);
    udpForm->addRow(tr("目标IP："),
                    addressRow(nbe_socket1_ip, QStringLiteral("nbe_socket1_ip_"), {192, 168, 4, 1}, RzGroupBox_tcpset));
    nbe_socket1_host_port = numberEdit(QStringLiteral("nbe_socket1_host_port"), 65535, 9000, RzGroupBox_tcpset);
    nbe_socket1_local_port = numberEdit(QStringLiteral("nbe_socket1_local_port"), 65535, 9000, RzGroupBox_tcpset);
    udpForm->addRow(tr("目标Port："), nbe_socket1_host_port);
    udpForm->addRow(tr("本地Port："), nbe_socket1_local_port);
    return RzGroupBox_tcpset;
}

QGroupBox* ProgramSettingsPage::buildHidGroup(QWidget* parent) {
    auto* hid = new QGroupBox(tr("USB_HID设置"), parent);
    auto* hidGrid = new QGridLayout(hid);
    edt_hid_vid = new QLineEdit(QStringLiteral("VID"), hid);
    edt_hid_vid->setObjectName(QStringLiteral("edt_hid_vid"));
    edt_hid_vid->setReadOnly(true);
    edt_hid_pid = new QLineEdit(QStringLiteral("PID"), hid);
    edt_hid_pid->setObjectName(QStringLiteral("edt_hid_pid"));
    edt_hid_pid->setReadOnly(true);
    nrDeviceBox_hid = new DeviceBox(hid);
    nrDeviceBox_hid->setObjectName(QStringLiteral("nrDeviceBox_hid"));
    lbl_hid_hwname = label(QStringLiteral("lbl_hid_hwname"), tr("未知"), hid);
    btn_hid_scan = button(QStringLiteral("btn_hid_scan"), tr("搜索"), hid);
    hidGrid->addWidget(new QLabel(tr("VID："), hid), 0, 0);
    hidGrid->addWidget(edt_hid_vid, 0, 1);
    hidGrid->addWidget(new QLabel(tr("PID："), hid), 0, 2);
    hidGrid->addWidget(edt_hid_pid, 0, 3);
    hidGrid->addWidget(new QLabel(tr("设备："), hid), 1, 0);
    hidGrid->addWidget(nrDeviceBox_hid, 1, 1, 1, 3);
    hidGrid->addWidget(new QLabel(tr("硬件："), hid), 2, 0);
    hidGrid->addWidget(lbl_hid_hwname, 2, 1, 1, 2);
    hidGrid->addWidget(btn_hid_scan, 2, 3);
    return hid;
}

// "上位机设置": the switches, the 3D model choice and the document buttons.
QGroupBox* ProgramSettingsPage::buildHostGroup() {
    auto* host = new QGroupBox(tr("上位机设置"), this);
    auto* hostLayout = new QVBoxLayout(host);
    auto* sliders = new QGridLayout;
    sliders->addWidget(
        sliderRow(sSlider_datasumcheck, QStringLiteral("sSlider_datasumcheck"), tr("数据校验"), true, host), 0, 0);
    sliders->addWidget(
        sliderRow(sSlider_mavlink, QStringLiteral("sSlider_mavlink"), QStringLiteral("MavLink"), false, host), 0, 1);
    sliders->addWidget(sliderRow(sSlider_flycontrol, QStringLiteral("sSlider_flycontrol"), tr("飞行控制"), false, host),
                       1, 0);
    sliders->addWidget(sliderRow(sSlider_camcontrol, QStringLiteral("sSlider_camcontrol"), tr("视觉控制"), false, host),
                       1, 1);
    sliders->addWidget(
        sliderRow(sSlider_rawrecord, QStringLiteral("sSlider_rawrecord"), tr("记录原始数据"), false, host), 2, 0);
    hostLayout->addLayout(sliders);
    rgp_3dmx = new RadioGroup(QStringLiteral("rgp_3dmx"), tr("3D模型"), {tr("模型1"), tr("模型2")}, 0, host);
    rgp_3dmx->setItemIndex(0);
    hostLayout->addWidget(rgp_3dmx);
    auto* languageRow = new QHBoxLayout;
    cbb_language = new QComboBox(host);
    cbb_language->setObjectName(QStringLiteral("cbb_language"));
    // Each entry's data is its stored spelling.
    cbb_language->addItem(tr("中文"), QStringLiteral("zh"));
    cbb_language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    cbb_language->addItem(tr("跟随系统"), QStringLiteral("system"));
    cbb_language->setToolTip(tr("下次启动地面站时生效"));
    auto* languageLabel = new QLabel(tr("界面语言"), host);
    languageLabel->setBuddy(cbb_language);
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(cbb_language, 1);
    hostLayout->addLayout(languageRow);
    auto* docs = new QHBoxLayout;
    btn_protocol = button(QStringLiteral("btn_protocol"), tr("通信协议"), host);
    btn_dtcode = button(QStringLiteral("btn_dtcode"), tr("通信协议下位机示例代码"), host);
    btn_attention = button(QStringLiteral("btn_attention"), tr("特别提醒"), host);
    for (QPushButton* b : {btn_protocol, btn_dtcode, btn_attention}) docs->addWidget(b);
    hostLayout->addLayout(docs);
    return host;
}

// Right half: the logo and the version labels.
QVBoxLayout* ProgramSettingsPage::buildVersionColumn() {
    auto* right = new QVBoxLayout;
    btn_logo = button(QStringLiteral("btn_logo"), QString(), this);
    btn_logo->setIcon(statusIcon(status_image::AppMark));
    btn_logo->setIconSize(QSize(160, 160));
    btn_logo->setFlat(true);
    right->addWidget(btn_logo);
    right->addStretch(1);
    lbl7 = label(QStringLiteral("lbl7"), tr("上位机版本：V4.00"), this);
    lbl8 = label(QStringLiteral("lbl8"), tr("上位机协议版本：V4.00"), this);
    lbl_hw_type = label(QStringLiteral("lbl_hw_type"), tr("硬件名称：ZYRGS"), this);
    lbl_hw_ver = label(QStringLiteral("lbl_hw_ver"), tr("硬件版本：V0.00"), this);
    lbl_sw_ver = label(QStringLiteral("lbl_sw_ver"), tr("软件版本：V0.00"), this);
    lbl_pt_ver = label(QStringLiteral("lbl_pt_ver"), tr("软件协议版本：V0.00"), this);
    for (QLabel* l : {lbl7, lbl8, lbl_hw_type, lbl_hw_ver, lbl_sw_ver, lbl_pt_ver}) right->addWidget(l);
    btn_read_ver = button(QStringLiteral("btn_read_ver"), tr("读取下位机信息"), this);
    right->addWidget(btn_read_ver);
    return right;
}

QString ProgramSettingsPage::languageChoice() const { return cbb_language->currentData().toString(); }

void ProgramSettingsPage::setLanguageChoice(const QString& code) {
    const int i = cbb_language->findData(code);
    cbb_language->setCurrentIndex(i < 0 ? 0 : i);
}

// Replaces the whole text of the four device labels, captions included, so each string passed in
// must already carry its caption, such as "硬件版本：", in front of the value. fromStdString reads the
// strings as UTF-8.
void ProgramSettingsPage::showVersionLabels(const zyr::VersionLabels& l) {
    lbl_hw_type->setText(QString::fromStdString(l.lbl_hw_type));
    lbl_hw_ver->setText(QString::fromStdString(l.lbl_hw_ver));
    lbl_sw_ver->setText(QString::fromStdString(l.lbl_sw_ver));
    lbl_pt_ver->setText(QString::fromStdString(l.lbl_pt_ver));
}
