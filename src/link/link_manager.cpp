#include "link/link_manager.h"

#include <QSerialPortInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "link/device_access_probe.h"
#include "link/device_watcher.h"
#include "link/hex_text.h"
#include "link/hidapi_backend.h"
#include "link/link_kinds.h"
#include "link/link_recording.h"
#include "link/replay_link.h"
#include "link/send_relay.h"
#include "link/udp_link.h"
#include "ui/language.h"
#include "ui/log_categories.h"

namespace zyr {

namespace {

// The first bytes of a chunk in hex, for the diagnostic log.
QString hexPreview(std::span<const uint8_t> bytes) {
    constexpr std::size_t kShown = 64;
    std::string text;
    appendHex(text, bytes.data(), std::min(bytes.size(), kShown));
    if (bytes.size() > kShown) text += "...";
    return QString::fromLatin1(text);
}

}  // namespace

LinkManager::LinkManager(Station& station, std::unique_ptr<HidBackend> hid, QObject* parent,
                         std::chrono::milliseconds crossThreadWait)
    : QObject(parent),
      station_(station),
      hooks_(station.hooks()),
      hidBackend_(hid ? std::move(hid) : makeHidapiBackend()),
      recording_(std::make_unique<LinkRecording>(hooks_)) {
    connect(recording_.get(), &LinkRecording::changed, this, &LinkManager::recordingChanged);
    relay_ = std::make_shared<SendRelay>(
        this, [this](std::span<const uint8_t> b) { return sendOnLinkThread(b); }, crossThreadWait);
    UDP_Socket1_ip_ = udpTargetText(settings_);
    refreshSerialPorts();
}

LinkManager::~LinkManager() {
    // The relay goes first because its callback works on link_ and recorder_.
    shutdown();
    stopRecording();
    // Close the link while the manager is whole: its callbacks point into it.
    if (link_) link_->close();
    link_.reset();
}

void LinkManager::shutdown() { relay_->shutdown(); }

void LinkManager::setSettings(const LinkSettings& s) {
    settings_ = s;
    UDP_Socket1_ip_ = udpTargetText(settings_);
    // A closed link is not told; it gets settings_ with its next opening.
    if (link_ && link_->isOpen()) link_->settingsChanged(settings_);
}

quint16 LinkManager::udpLocalPort() const {
    const auto* udp = qobject_cast<const UdpLink*>(link_.get());
    return udp && udp->isOpen() ? udp->localPort() : 0;
}

// Link button ---------------------------------------------------------------------------

void LinkManager::btn_linkClick() {
    if (station_.Link_OK.load()) {
        bool closed = true;
        if (link_) {
            link_->close();
            closed = !link_->isOpen();
        }
        station_.Link_OK = !closed;
        qCInfo(lcLink) << (closed ? "closed" : "close refused: the link stays open");
        if (closed) stopRecording();
    } else {
        lastOpenFailure_ = {};
        // A mode without a kind (TCP) is listed but never opened.
        if (const LinkKind* kind = findLinkKind(settings_.rdg_linkmode)) {
            station_.Link_Model = kind->model;
            station_.Link_OK = openLink(*kind);
            if (station_.Link_OK)
                if (const auto model = link_->modelWhileOpen()) station_.Link_Model = *model;
            // The capture starts before the first byte is sent, so it holds the version request.
            // A replay is not recorded again.
            if (station_.Link_OK && recording_->recordRawData() && !replayLink()) startAutoRecording();
            if (kind->asksVersionOnOpen) {
                const auto version = buildCommandFrame(host::ACK, cmd::REQ_VERSION);
                DATA_SEND_BYTES(version);
                DATA_SEND_BYTES(version);
            }
        }
    }
    showLinkState();
}

bool LinkManager::openLink(const LinkKind& kind) {
    lineFreeAt_ = {};
    periodicEnd_.clear();
    slowNoted_.clear();
    // The link of an earlier opening goes now, not when it closed: it may have been closed
    // from inside one of its own callbacks.
    link_ = kind.make(LinkResources{*hidBackend_});
    Link* link = link_.get();
    // A jump in a replay restarts the receive road: bytes of the old time are not joined
    // to the new.
    if (auto* replay = qobject_cast<ReplayLink*>(link)) {
        connect(replay, &ReplayLink::jumped, this, [this] {
            station_.clearReceiveBuffer();
            emit replayJumped();
        });
        connect(replay, &ReplayLink::stateChanged, this, &LinkManager::replayStateChanged);
    }
    link->onReceive = [this](std::span<const uint8_t> d) { deliver(d); };
    link->onFailure = [this] { closeAfterFailure(); };
    link->onLog = [this](const std::string& line) { hooks_.logLine(line); };

    const bool hidPicked = hidSelected_ >= 0 && hidSelected_ < static_cast<int>(hidDevices_.size());
    const LinkOpenRequest request{settings_, hidPicked ? &hidDevices_[static_cast<std::size_t>(hidSelected_)] : nullptr,
                                  hidIdentity_};
    LinkOpenError error;
    qCInfo(lcLink).noquote() << "opening" << QString::fromUtf8(kind.mode.data(), qsizetype(kind.mode.size()));
    if (link->open(request, error)) {
        qCInfo(lcLink).noquote() << "open:"
                                 << QString::fromStdString(link->display().RzLabel_linktype).replace('\r', ' ');
        return true;
    }
    qCInfo(lcLink).noquote() << "open failed:" << QString::fromStdString(error.detail)
                             << QString::fromStdString(error.deviceNode);
    if (!error.logLine.empty()) hooks_.logLine(error.logLine);
    lastOpenFailure_ = {error.kind, error.detail, {}};
    if (error.generalError) emit generalError(QString::fromStdString(error.detail));
    if (!error.deviceNode.empty() && deviceAccessDenied(error.deviceNode))
        recordPermissionProblem(error.deviceNode, error.deviceKind);
    link->close();
    return false;
}

void LinkManager::showLinkState() {
    // Read afresh and not passed in: a version request whose write loses the link has already
    // closed it by the time btn_linkClick gets here.
    const bool open = station_.Link_OK.load();
    if (open) {
        display_ = link_->display();
    } else {
        display_ = closedLinkDisplay();
        // Senders waiting on another thread for this link get their answer now.
        relay_->cancelQueued();
    }
    emit displayChanged(display_);
    if (open)
        emit linkOpened();
    else
        emit linkClosed();
}

void LinkManager::closeAfterFailure() {
    if (!station_.Link_OK.load()) return;
    qCInfo(lcLink) << "the link failed: closing it";
    btn_linkClick();
    // A link that failed and closed itself ends its capture too.
    if (!station_.Link_OK.load()) stopRecording();
}

// Sending --------------------------------------------------------------------------------

bool LinkManager::DATA_SEND_BYTES(std::span<const uint8_t> bytes) { return relay_->send(bytes); }

bool LinkManager::sendPeriodic(uint8_t kind, std::span<const uint8_t> bytes, int periodMs) {
    if (!station_.Link_OK.load() || !link_) return false;
    const double perByte = link_->byteSeconds();
    if (perByte > 0.0) {
        const auto end = periodicEnd_.find(kind);
        if (end != periodicEnd_.end() && std::chrono::steady_clock::now() < end->second) {
            if (slowNoted_.insert(kind).second) {
                const double needed = static_cast<double>(bytes.size()) * 10.0 * 1000.0 / std::max(periodMs, 1);
                const QString code = QStringLiteral("%1").arg(kind, 2, 16, QLatin1Char('0')).toUpper();
                hooks_.logLine(tr("链路速率不足：0x%1帧每%2毫秒一帧（%3字节）至少需要%4波特，"
                                  "来不及发出的帧被跳过")
                                   .arg(code)
                                   .arg(periodMs)
                                   .arg(bytes.size())
                                   .arg(std::ceil(needed), 0, 'f', 0)
                                   .toStdString());
            }
            return false;
        }
    }
    if (!DATA_SEND_BYTES(bytes)) return false;
    if (perByte > 0.0) periodicEnd_[kind] = lineFreeAt_;
    return true;
}

SendBytesFn LinkManager::sendFunction() const {
    // Captures the shared relay and not this, so the function may be kept longer than the manager;
    // it then meets a relay that has been shut down.
    return [relay = relay_](std::span<const uint8_t> bytes) { return relay->send(bytes); };
}

std::size_t LinkManager::pendingCrossThreadSends() const { return relay_->waiting(); }

bool LinkManager::sendOnLinkThread(std::span<const uint8_t> bytes) {
    if (!station_.Link_OK.load() || !link_) return false;
    if (link_->write(bytes)) {
        station_.TX_Count += bytes.size();
        if (const double perByte = link_->byteSeconds(); perByte > 0.0) {
            const auto now = std::chrono::steady_clock::now();
            lineFreeAt_ = std::max(now, lineFreeAt_) +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(perByte * static_cast<double>(bytes.size())));
        }
        recording_->append(capture::Direction::Sent, bytes);
        qCDebug(lcLink).noquote() << "sent" << bytes.size() << "bytes:" << hexPreview(bytes);
        return true;
    }
    const LinkWriteFailure failure = link_->writeFailure();
    qCDebug(lcLink).noquote() << "write of" << bytes.size() << "bytes failed"
                              << (failure.linkLost ? "(the link is lost)" : "");
    // A link may say a repeated refusal only once (the replay does).
    if (!failure.logLine.empty()) hooks_.logLine(failure.logLine);
    // A lost link is closed (once, through the link button's path) and shown closed rather
    // than left marked open.
    if (failure.linkLost) closeAfterFailure();
    return false;
}

bool LinkManager::DATA_SEND_STR(std::string_view text, bool hex) {
    const std::string bytes = hex ? HexStrToStr(text) : std::string(text);
    if (DATA_SEND_BYTES({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) return true;
    hooks_.logLine(linkText(link_text::kSendFailed));
    return false;
}

void LinkManager::deliver(std::span<const uint8_t> data) {
    qCDebug(lcLink).noquote() << "received" << data.size() << "bytes:" << hexPreview(data);
    recording_->append(capture::Direction::Received, data);
    if (receiveSink_)
        receiveSink_(data);
    else
        station_.DATA_ANL(data);
}

// Device lists ---------------------------------------------------------------------------

void LinkManager::refreshSerialPorts() {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) ports << info.portName();
    // Sorted before the comparison, so a mere change in the system's order is not announced as a
    // change of ports.
    ports.sort();
    if (ports == serialPorts_) return;
    serialPorts_ = std::move(ports);
    emit serialPortsChanged(serialPorts_);
}

void LinkManager::nrDeviceBox_comDropDown() { refreshSerialPorts(); }

QString LinkManager::hidDeviceText(const HidDeviceInfo& d) {
    // Ids 0x0483 and 0x00A1 give "0483:00A1", put in brackets after the product name when there is
    // one.
    const QString ids = QString::fromStdString(hidIdText(d.vendorId) + ":" + hidIdText(d.productId));
    if (d.product.empty()) return ids;
    return QString::fromStdString(d.product) + QStringLiteral(" (") + ids + QLatin1Char(')');
}

void LinkManager::refreshHidDevices() {
    // Taken before enumerate() replaces the list: the old index may mean another device there,
    // while the path still finds the same one.
    const std::string selectedPath =
        hidSelected_ >= 0 && hidSelected_ < static_cast<int>(hidDevices_.size()) ? hidDevices_[hidSelected_].path : "";
    hidDevices_ = hidBackend_->enumerate();
    // Keep the selected device selected when it is still there; else the first one.
    int selected = hidDevices_.empty() ? -1 : 0;
    // An empty path matches nothing, so a device listed without one is not mistaken for the
    // earlier selection.
    for (std::size_t i = 0; i < hidDevices_.size(); ++i)
        if (!selectedPath.empty() && hidDevices_[i].path == selectedPath) selected = static_cast<int>(i);
    hidSelected_ = selected;
    emit hidDevicesChanged();
    emit hidSelectionChanged(hidSelected_);
}

void LinkManager::nrDeviceBox_hidDropDown() { refreshHidDevices(); }

void LinkManager::nrDeviceBox_hidChange(int index) {
    // An index outside the list becomes -1, and the scan below then resets the identity to
    // unknown.
    hidSelected_ = index >= 0 && index < static_cast<int>(hidDevices_.size()) ? index : -1;
    emit hidSelectionChanged(hidSelected_);
    Hid_DeviceScan();
}

bool LinkManager::Hid_DeviceScan() {
    if (hidSelected_ < 0 || hidSelected_ >= static_cast<int>(hidDevices_.size()))
        hidIdentity_ = HidIdentity{};
    else {
        const HidDeviceInfo& d = hidDevices_[static_cast<std::size_t>(hidSelected_)];
        hidIdentity_ = identifyHidDevice(d.vendorId, d.productId);
    }
    emit hidIdentityChanged(hidIdentity_);
    return hidIdentity_.known();
}

void LinkManager::btn_hid_scanClick() {
    refreshHidDevices();
    // The order is worked out once, so changing hidSelected_ inside the loop does not disturb it.
    // With device 1 of 4 selected it tries 2, 3, 0 and stops at the first known one; if none is
    // known, device 0 stays selected.
    for (int i : hidSearchOrder(hidSelected_, static_cast<int>(hidDevices_.size()))) {
        hidSelected_ = i;
        emit hidSelectionChanged(hidSelected_);
        if (Hid_DeviceScan()) return;
    }
}

// Hot-plug -------------------------------------------------------------------------------

void LinkManager::WMDeviceChange() {
    refreshSerialPorts();
    // Past this check the btn_linkClick below can only close, never open.
    if (!station_.Link_OK.load() || !link_) return;
    // A serial link's adapter is gone when its port is no longer open or its device node
    // vanished.
    if (!link_->devicePresent()) btn_linkClick();
}

void LinkManager::watchDevices(const QStringList& folders) {
    // The earlier watcher takes its connection with it, so one device change is not handled twice.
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
    // The log speaks the interface's language.
    hooks_.logLine(accessAdvice(
        *facts, problem, currentLanguage() == UiLanguage::English ? TextLanguage::English : TextLanguage::Chinese));
}

// Recording ------------------------------------------------------------------------------

std::string LinkManager::captureFileName(std::chrono::system_clock::time_point when, std::string_view mode) {
    return LinkRecording::captureFileName(when, mode);
}

void LinkManager::setRecordRawData(bool on, const std::string& capturesFolder) {
    recording_->setRecordRawData(on, capturesFolder);
    if (!on)
        stopRecording();
    else if (station_.Link_OK.load() && !recording())
        startAutoRecording();
}

void LinkManager::recordOpeningsTo(const std::string& path) { recording_->recordOpeningsTo(path); }

bool LinkManager::recordRawData() const { return recording_->recordRawData(); }

capture::Header LinkManager::captureHeader() const {
    capture::Header header;
    header.linkModel = static_cast<uint8_t>(station_.Link_Model.load());
    header.startMicros = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    header.link = link_->display().RzLabel_linktype;
    for (char& c : header.link)
        if (c == '\r') c = ' ';
    header.programVersion = std::string(capture::programVersion());
    return header;
}

bool LinkManager::recordable(std::string& error) const {
    if (!station_.Link_OK.load() || !link_) {
        error = "no link is open";
        return false;
    }
    if (replayLink()) {
        error = "a replay is not recorded";
        return false;
    }
    return true;
}

void LinkManager::startAutoRecording() {
    std::string error;
    if (!recordable(error)) {
        recording_->refuse({});
        hooks_.logLine(linkText(link_text::kRecordingFailed) + error);
        return;
    }
    recording_->startForOpening(captureHeader(), settings_.rdg_linkmode);
}

bool LinkManager::startRecording(const std::string& path, std::string& error) {
    stopRecording();
    if (!recordable(error)) {
        recording_->refuse({});
        return false;
    }
    return recording_->start(path, captureHeader(), error);
}

void LinkManager::stopRecording() { recording_->stop(); }

bool LinkManager::recording() const { return recording_->recording(); }

const std::string& LinkManager::recordingError() const { return recording_->error(); }

const std::string& LinkManager::recordingPath() const { return recording_->path(); }

ReplayLink* LinkManager::replayLink() const {
    auto* replay = qobject_cast<ReplayLink*>(link_.get());
    // A closed link object stays in link_ until the next opening, so finding a ReplayLink there
    // does not yet mean a replay is running.
    return replay && replay->isOpen() ? replay : nullptr;
}

}  // namespace zyr
