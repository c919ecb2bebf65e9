#include "ui/station_events.h"

#include "protocol/station.h"
#include "protocol/ui_text.h"
#include "ui/log_categories.h"

namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Borrows the bytes without copying, so a receiver that keeps them must make its own copy.
QByteArrayView view(std::span<const uint8_t> bytes) {
    return QByteArrayView(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

StationEvents::StationEvents(QObject* parent) : QObject(parent) {}

void StationEvents::setLog(std::function<void(const QString&)> log) { log_ = std::move(log); }
void StationEvents::setMessageBox(std::function<void(const QString&, MessageOrigin)> show) {
    messageBox_ = std::move(show);
}
void StationEvents::setMessageBox(std::function<void(const QString&)> show) {
    if (show)
        messageBox_ = [show = std::move(show)](const QString& t, MessageOrigin) { show(t); };
    else
        messageBox_ = nullptr;
}

void StationEvents::log(const QString& line) const {
    if (log_) log_(line);
}

void StationEvents::setTakesModuleSettings(ModuleSettings kind, bool takes) {
    (kind == ModuleSettings::RadioLink ? takesRadioLink_ : takesLocation_) = takes;
}

void StationEvents::logLine(std::string_view s) { log(text(s)); }

void StationEvents::messageBox(std::string_view s) {
    // The station asks for a message frame's box right after reporting the frame.
    const MessageOrigin origin =
        messageFramePending_ && s == messageFrameText_ ? MessageOrigin::DeviceFrame : MessageOrigin::Station;
    messageFramePending_ = false;
    messageFrameText_.clear();
    if (messageBox_) messageBox_(text(s), origin);
}

void StationEvents::versionLabels(const zyr::VersionLabels& labels) { emit versionLabelsChanged(labels); }

void StationEvents::pidFrameRead(int n, const zyr::PidTable& table) { emit pidFrameReceived(n, table); }

void StationEvents::pidReadComplete() { emit pidReadCompleted(); }

void StationEvents::messageFrame(uint8_t id, uint8_t result) {
    emit replyMessage(id, result);
    if (id >= 1 && id <= 3 && result == 1) emit calibrationReported(id);
    // After the signals: a box a page opens from them is not the frame's. The text is kept as
    // the station shows it, translated in the station's context.
    const char* source = zyr::messageTextFor(id, result);
    messageFramePending_ = source != nullptr;
    messageFrameText_ = source ? zyr::uiText("Station", source) : std::string();
}

void StationEvents::iapReply(uint8_t command, uint8_t data1, uint16_t data2) { emit iapReplied(command, data1, data2); }

void StationEvents::wavePoint(int slot, int32_t x, float y) { emit wavePointStaged(slot, x, y); }

void StationEvents::csvRowRequested() { emit csvRowTriggered(); }

void StationEvents::gpsForward(std::span<const uint8_t> frame) { emit gpsFrameReceived(view(frame)); }

void StationEvents::mavlinkChunk(std::span<const uint8_t> chunk) { emit mavlinkChunkReceived(view(chunk)); }

bool StationEvents::radioLinkSettingsRead(const zyr::RadioLinkSettings& s) {
    if (!takesRadioLink_) return false;
    emit radioLinkSettingsReceived(s);
    return true;
}

bool StationEvents::locationSettingsRead(const zyr::LocationSettings& s) {
    if (!takesLocation_) return false;
    emit locationSettingsReceived(s);
    return true;
}

bool StationEvents::locationSettings2Read(const zyr::LocationSettings2& s) {
    if (!takesLocation_) return false;
    emit locationSettings2Received(s);
    return true;
}

void StationEvents::anchorActive(uint8_t bits) { emit anchorBitsChanged(bits); }

void StationEvents::frameAccepted(uint8_t code, std::span<const uint8_t> bytes, zyr::FrameStatus status) {
    if (!lcProtocol().isDebugEnabled()) return;
    const char* what = status == zyr::FrameStatus::Accepted ? "accepted"
                       : status == zyr::FrameStatus::Short  ? "accepted, shorter than its layout: not decoded"
                                                            : "rejected: wrong checksum";
    std::string hex;
    zyr::appendHex(hex, bytes.data(), bytes.size());
    qCDebug(lcProtocol).noquote() << QStringLiteral("frame 0x") +
                                         QString::number(code, 16).rightJustified(2, u'0').toUpper()
                                  << bytes.size() << "bytes" << what << QString::fromLatin1(hex);
}

void StationEvents::strayBytes(std::span<const uint8_t> bytes, zyr::StrayKind kind) {
    if (!lcProtocol().isDebugEnabled()) return;
    qCDebug(lcProtocol).noquote() << bytes.size() << "bytes start no frame"
                                  << (kind == zyr::StrayKind::HidPadding ? "(HID report padding)"
                                                                         : "(counted as errors)");
}
