#include "link_manager.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QSerialPortInfo>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "device_access_probe.h"
#include "device_watcher.h"
#include "hex_text.h"
#include "hid_link.h"
#include "hidapi_backend.h"
#include "send_relay.h"
#include "serial_link.h"
#include "udp_link.h"

namespace zyr {

namespace {

quint16 portValue(double v) { return static_cast<quint16>(std::clamp(std::lround(v), 0L, 65535L)); }

// The whole text as a decimal integer, or false.
bool parseInteger(std::string_view text, qint32& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

}  // namespace

LinkManager::LinkManager(Station& station, std::unique_ptr<HidBackend> hid, QObject* parent,
                         std::chrono::milliseconds crossThreadWait)
    : QObject(parent),
      station_(station),
      hooks_(station.hooks()),
      hidBackend_(hid ? std::move(hid) : makeHidapiBackend()),
      serial_(new SerialLink(this)),
      hid_(new HidLink(*hidBackend_, this)),
      udp_(new UdpLink(this)) {
    relay_ = std::make_shared<SendRelay>(
        this, [this](std::span<const uint8_t> b) { return sendOnLinkThread(b); }, crossThreadWait);
    serial_->onReceive = [this](std::span<const uint8_t> d) { nrComm1AfterReceive(d); };
    serial_->onFailure = [this] { closeAfterFailure(T_Link_Model::COM); };
    hid_->onReceive = [this](std::span<const uint8_t> d) { nrHid1AfterReceive(d); };
    hid_->onFailure = [this] { closeAfterFailure(T_Link_Model::HID); };
    udp_->onReceive = [this](std::span<const uint8_t> d) { IdUDPServer1UDPRead(d); };
    refreshSerialPorts();
}

LinkManager::~LinkManager() {
    shutdown();
    // Close the links while the manager is whole: their callbacks point into it.
    hid_->close();
    serial_->close();
    udp_->close();
}

void LinkManager::shutdown() { relay_->shutdown(); }

void LinkManager::setSettings(const LinkSettings& s) {
    settings_ = s;
    if (udp_->isOpen()) udp_->setTargetPort(hostPort());
}

quint16 LinkManager::hostPort() const { return portValue(settings_.nbe_socket1_host_port); }

quint16 LinkManager::udpLocalPort() const { return udp_->isOpen() ? udp_->localPort() : 0; }

// Link button ---------------------------------------------------------------------------

void LinkManager::btn_linkClick() {
    if (station_.Link_OK.load()) {
        bool closed = true;
        switch (station_.Link_Model.load()) {
            case T_Link_Model::COM: closed = ComPortClose(); break;
            case T_Link_Model::HID: closed = HidPortClose(); break;
            case T_Link_Model::UDP: closed = UDP_Socket1Close(); break;
            case T_Link_Model::TCP: break;
        }
        station_.Link_OK = !closed;
    } else {
        lastOpenFailure_ = {};
        const std::string& mode = settings_.rdg_linkmode;
        if (mode == link_mode::COM) {
            station_.Link_Model = T_Link_Model::COM;
            station_.Link_OK = ComPortOpen();
        } else if (mode == link_mode::USB_HID) {
            station_.Link_Model = T_Link_Model::HID;
            station_.Link_OK = HidPortOpen();
        } else if (mode == link_mode::UDP) {
            station_.Link_Model = T_Link_Model::UDP;
            station_.Link_OK = UDP_Socket1Open();
            const auto version = buildCommandFrame(host::ACK, cmd::REQ_VERSION);
            DATA_SEND_BYTES(version);
            DATA_SEND_BYTES(version);
        }
        // "TCP" is listed but never opened.
    }
    showLinkState();
}

void LinkManager::showLinkState() {
    const bool open = station_.Link_OK.load();
    if (open) {
        switch (station_.Link_Model.load()) {
            case T_Link_Model::COM: display_ = serialLinkDisplay(settings_.nrDeviceBox_com, settings_.cbb_baud); break;
            case T_Link_Model::HID:
                display_ = hidLinkDisplay(hidIdentity_.lbl_hid_hwname, hidIdentity_.edt_hid_vid, hidIdentity_.edt_hid_pid);
                break;
            case T_Link_Model::UDP:
                display_ = udpLinkDisplay(UDP_Socket1_ip_, hostPort(), portValue(settings_.nbe_socket1_local_port));
                break;
            case T_Link_Model::TCP: break;
        }
    } else {
        display_ = closedLinkDisplay();
        // Senders waiting on another thread for this link get their answer now.
        relay_->cancelQueued();
    }
    emit displayChanged(display_);
    if (open) emit linkOpened();
    else emit linkClosed();
}

void LinkManager::closeAfterFailure(T_Link_Model model) {
    if (!station_.Link_OK.load() || station_.Link_Model.load() != model) return;
    btn_linkClick();
}

// Serial ---------------------------------------------------------------------------------

bool LinkManager::ComPortOpen() {
    // Already open: nothing to change, and nothing to report.
    if (serial_->isOpen()) return true;
    qint32 baud = 0;
    if (!parseInteger(settings_.cbb_baud, baud) || baud <= 0) {
        const QString text = QStringLiteral("'%1' is not a valid integer value").arg(QString::fromStdString(settings_.cbb_baud));
        lastOpenFailure_ = {LinkOpenFailure::Kind::BadSetting, text.toStdString(), {}};
        emit generalError(text);
        return false;
    }
    const QString port = QString::fromStdString(settings_.nrDeviceBox_com);
    if (serial_->open(port, baud)) return true;
    hooks_.logLine(link_text::kSerialOpenFailed);
    lastOpenFailure_.detail = serial_->errorString().toStdString();
    const std::string location = QFileInfo(serial_->systemLocation()).absoluteFilePath().toStdString();
    switch (serial_->error()) {
        case QSerialPort::DeviceNotFoundError: lastOpenFailure_.kind = LinkOpenFailure::Kind::NotFound; break;
        case QSerialPort::PermissionError:
            // Qt reports a port locked by another program the same way; the node's
            // permissions tell the two apart.
            if (deviceAccessDenied(location)) recordPermissionProblem(location, DeviceKind::Serial);
            else lastOpenFailure_.kind = LinkOpenFailure::Kind::Busy;
            break;
        default: lastOpenFailure_.kind = LinkOpenFailure::Kind::Other; break;
    }
    serial_->close();
    return false;
}

bool LinkManager::ComPortClose() {
    if (!serial_->isOpen()) return true;
    serial_->close();
    return !serial_->isOpen();
}

bool LinkManager::Com_Send_Bytes(std::span<const uint8_t> bytes) {
    if (!serial_->isOpen()) return false;
    if (serial_->write(bytes)) return true;
    ComPortClose();
    hooks_.logLine(link_text::kSerialSendFailed);
    // The port is gone: show the link closed rather than leave it marked open.
    closeAfterFailure(T_Link_Model::COM);
    return false;
}

void LinkManager::nrComm1AfterReceive(std::span<const uint8_t> data) { deliver(data); }

// HID ------------------------------------------------------------------------------------

bool LinkManager::HidPortOpen() {
    if (hid_->isOpen()) return true;
    if (hidSelected_ < 0 || hidSelected_ >= static_cast<int>(hidDevices_.size())) {
        lastOpenFailure_ = {LinkOpenFailure::Kind::NotFound, "no HID device selected", {}};
        return false;
    }
    const std::string& path = hidDevices_[static_cast<std::size_t>(hidSelected_)].path;
    std::string error;
    if (hid_->open(path, error)) return true;
    lastOpenFailure_ = {LinkOpenFailure::Kind::Other, error, {}};
    if (deviceAccessDenied(path)) recordPermissionProblem(path, DeviceKind::Hid);
    return hid_->isOpen();
}

bool LinkManager::HidPortClose() {
    hid_->close();
    return !hid_->isOpen();
}

bool LinkManager::Hid_Send_Bytes(std::span<const uint8_t> bytes) {
    if (!hid_->isOpen()) return false;
    if (hid_->write(bytes)) return true;
    HidPortClose();
    hooks_.logLine(link_text::kSendFailed);
    closeAfterFailure(T_Link_Model::HID);
    return false;
}

void LinkManager::nrHid1AfterReceive(std::span<const uint8_t> data) { deliver(data); }

// UDP ------------------------------------------------------------------------------------

bool LinkManager::UDP_Socket1Open() {
    if (udp_->isOpen()) return true;
    const auto& ip = settings_.nbe_socket1_ip;
    UDP_Socket1_ip_ = std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
                      std::to_string(ip[3]);
    if (udp_->open(portValue(settings_.nbe_socket1_local_port), QHostAddress(QString::fromStdString(UDP_Socket1_ip_)),
                   hostPort()))
        return true;
    lastOpenFailure_ = {LinkOpenFailure::Kind::Other, udp_->errorString().toStdString(), {}};
    return false;
}

bool LinkManager::UDP_Socket1Close() { return udp_->close(); }

bool LinkManager::UDP_Socket1_Send_Bytes(std::span<const uint8_t> bytes) {
    QString error;
    if (udp_->send(bytes, hostPort(), error)) return true;
    // A socket error is reported and returned, not thrown at the caller.
    hooks_.logLine(std::string(link_text::kUdpSendFailedPrefix) + error.toStdString());
    return false;
}

void LinkManager::IdUDPServer1UDPRead(std::span<const uint8_t> data) { deliver(data); }

// Sending --------------------------------------------------------------------------------

bool LinkManager::DATA_SEND_BYTES(std::span<const uint8_t> bytes) { return relay_->send(bytes); }

SendBytesFn LinkManager::sendFunction() const {
    return [relay = relay_](std::span<const uint8_t> bytes) { return relay->send(bytes); };
}

bool LinkManager::sendOnLinkThread(std::span<const uint8_t> bytes) {
    if (!station_.Link_OK.load()) return false;
    bool ok = false;
    switch (station_.Link_Model.load()) {
        case T_Link_Model::COM: ok = Com_Send_Bytes(bytes); break;
        case T_Link_Model::HID: ok = Hid_Send_Bytes(bytes); break;
        case T_Link_Model::UDP: ok = UDP_Socket1_Send_Bytes(bytes); break;
        case T_Link_Model::TCP: break;
    }
    if (ok) station_.TX_Count += static_cast<int32_t>(bytes.size());
    return ok;
}

bool LinkManager::DATA_SEND_STR(std::string_view text, bool hex) {
    const std::string bytes = hex ? HexStrToStr(text) : std::string(text);
    if (DATA_SEND_BYTES({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) return true;
    hooks_.logLine(link_text::kSendFailed);
    return false;
}

void LinkManager::deliver(std::span<const uint8_t> data) {
    if (receiveSink_) receiveSink_(data);
    else station_.DATA_ANL(data);
}

// Device lists ---------------------------------------------------------------------------

void LinkManager::refreshSerialPorts() {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) ports << info.portName();
    ports.sort();
    if (ports == serialPorts_) return;
    serialPorts_ = std::move(ports);
    emit serialPortsChanged(serialPorts_);
}

void LinkManager::nrDeviceBox_comDropDown() { refreshSerialPorts(); }

QString LinkManager::hidDeviceText(const HidDeviceInfo& d) {
    const QString ids = QString::fromStdString(hidIdText(d.vendorId) + ":" + hidIdText(d.productId));
    if (d.product.empty()) return ids;
    return QString::fromStdString(d.product) + QStringLiteral(" (") + ids + QLatin1Char(')');
}

void LinkManager::refreshHidDevices() {
    const std::string selectedPath =
        hidSelected_ >= 0 && hidSelected_ < static_cast<int>(hidDevices_.size()) ? hidDevices_[hidSelected_].path : "";
    hidDevices_ = hidBackend_->enumerate();
    // Keep the selected device selected when it is still there; else the first one.
    int selected = hidDevices_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < hidDevices_.size(); ++i)
        if (!selectedPath.empty() && hidDevices_[i].path == selectedPath) selected = static_cast<int>(i);
    hidSelected_ = selected;
    emit hidDevicesChanged();
    emit hidSelectionChanged(hidSelected_);
}

void LinkManager::nrDeviceBox_hidDropDown() { refreshHidDevices(); }

void LinkManager::nrDeviceBox_hidChange(int index) {
    hidSelected_ = index >= 0 && index < static_cast<int>(hidDevices_.size()) ? index : -1;
    emit hidSelectionChanged(hidSelected_);
    Hid_DeviceScan();
}

bool LinkManager::Hid_DeviceScan() {
    if (hidSelected_ < 0 || hidSelected_ >= static_cast<int>(hidDevices_.size())) hidIdentity_ = HidIdentity{};
    else {
        const HidDeviceInfo& d = hidDevices_[static_cast<std::size_t>(hidSelected_)];
        hidIdentity_ = identifyHidDevice(d.vendorId, d.productId);
    }
    emit hidIdentityChanged(hidIdentity_);
    return hidIdentity_.known();
}

void LinkManager::btn_hid_scanClick() {
    refreshHidDevices();
    for (int i : hidSearchOrder(hidSelected_, static_cast<int>(hidDevices_.size()))) {
        hidSelected_ = i;
        emit hidSelectionChanged(hidSelected_);
        if (Hid_DeviceScan()) return;
    }
}

// Hot-plug -------------------------------------------------------------------------------

void LinkManager::WMDeviceChange() {
    refreshSerialPorts();
    if (!station_.Link_OK.load() || settings_.rdg_linkmode != link_mode::COM) return;
    // The adapter is gone when the port is no longer open or its device node vanished.
    if (!serial_->isOpen() || !QFileInfo::exists(serial_->systemLocation())) {
        ComPortClose();
        btn_linkClick();
    }
}

void LinkManager::watchDevices(const QStringList& folders) {
    delete watcher_;
    watcher_ = new DeviceWatcher(folders, this);
    connect(watcher_, &DeviceWatcher::devicesChanged, this, &LinkManager::WMDeviceChange);
}

void LinkManager::watchDevices() { watchDevices(DeviceWatcher::defaultFolders()); }

void LinkManager::recordPermissionProblem(const std::string& path, DeviceKind kind) {
    const auto facts = probeDeviceAccess(path, kind);
    if (!facts) return;
    const AccessProblem problem = diagnoseAccess(*facts);
    lastOpenFailure_.kind = LinkOpenFailure::Kind::PermissionDenied;
    lastOpenFailure_.advice = accessAdvice(*facts, problem, TextLanguage::English);
    hooks_.logLine(accessAdvice(*facts, problem, TextLanguage::Chinese));
}

}  // namespace zyr
