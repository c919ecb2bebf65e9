// The program-settings page "程序设置" (TabSheet_config): link settings, host settings with
// their sliders, the 3D model choice and the version labels. Its controls carry their
// names; the main window wires them to the link manager and the other pages.
#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class OnOffSlider;
class RadioGroup;
class DeviceBox;
class ReplayBar;

namespace zyr {
struct VersionLabels;
}

class ProgramSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ProgramSettingsPage(QWidget* parent = nullptr);

    // The device's identity and versions, after every version frame.
    void showVersionLabels(const zyr::VersionLabels& labels);

    QGroupBox* gpb_linkset = nullptr;
    RadioGroup* rdg_linkmode = nullptr;
    DeviceBox* nrDeviceBox_com = nullptr;
    QComboBox* cbb_baud = nullptr;
    QGroupBox* RzGroupBox_udpset = nullptr;  // captioned "TCP设置", disabled
    std::array<QSpinBox*, 4> nbe_udp_ip{};
    QSpinBox* nbe_udp_port = nullptr;
    QGroupBox* RzGroupBox_tcpset = nullptr;  // captioned "UDP设置"
    std::array<QSpinBox*, 4> nbe_socket1_ip{};
    QSpinBox* nbe_socket1_host_port = nullptr;
    QSpinBox* nbe_socket1_local_port = nullptr;
    QLineEdit* edt_hid_vid = nullptr;
    QLineEdit* edt_hid_pid = nullptr;
    DeviceBox* nrDeviceBox_hid = nullptr;
    QLabel* lbl_hid_hwname = nullptr;
    QPushButton* btn_hid_scan = nullptr;

    OnOffSlider* sSlider_datasumcheck = nullptr;
    OnOffSlider* sSlider_mavlink = nullptr;
    OnOffSlider* sSlider_flycontrol = nullptr;
    OnOffSlider* sSlider_camcontrol = nullptr;
    OnOffSlider* sSlider_rawrecord = nullptr;  // "记录原始数据": capture every chunk of the link
    RadioGroup* rgp_3dmx = nullptr;
    // "界面语言": 中文, English, 跟随系统; it takes effect at the next start.
    QComboBox* cbb_language = nullptr;
    QString languageChoice() const;               // zh, en, system
    void setLanguageChoice(const QString& code);  // anything else selects zh
    ReplayBar* gpb_replay = nullptr;              // "回放": play a capture as the link
    QPushButton* btn_protocol = nullptr;
    QPushButton* btn_dtcode = nullptr;
    QPushButton* btn_attention = nullptr;

    QPushButton* btn_logo = nullptr;
    QLabel* lbl7 = nullptr;
    QLabel* lbl8 = nullptr;
    QLabel* lbl_hw_type = nullptr;
    QLabel* lbl_hw_ver = nullptr;
    QLabel* lbl_sw_ver = nullptr;
    QLabel* lbl_pt_ver = nullptr;
    QPushButton* btn_read_ver = nullptr;

private:
    QGroupBox* buildLinkGroup();
    QGroupBox* buildSerialGroup(QWidget* parent);
    QGroupBox* buildHidGroup(QWidget* parent);
    QGroupBox* buildUdpGroup(QWidget* parent);
    QGroupBox* buildTcpGroup(QWidget* parent);
    QGroupBox* buildHostGroup();
    QVBoxLayout* buildVersionColumn();
};
