#include "link/udp_link.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>

namespace zyr {

UdpLink::UdpLink(QObject* parent) : Link(parent) {
    // The device is on the local network: datagrams go to it directly. Without this, binding
    // asks the system proxy configuration first (a lookup that may go out to the network),
    // and a SOCKS proxy found there would carry the device's traffic.
    socket_.setProxy(QNetworkProxy::NoProxy);
    connect(&socket_, &QUdpSocket::readyRead, this, &UdpLink::readPending);
}

bool UdpLink::isUnicast(const QHostAddress& a) {
    if (a.isNull() || a.isMulticast() || a == QHostAddress(QHostAddress::Broadcast) ||
        a == QHostAddress(QHostAddress::AnyIPv4) || a == QHostAddress(QHostAddress::Any))
        return false;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& e : nic.addressEntries())
            if (!e.broadcast().isNull() && e.broadcast().isEqual(a, QHostAddress::TolerantConversion)) return false;
    return true;
}

bool UdpLink::open(const LinkOpenRequest& request, LinkOpenError& error) {
    const LinkSettings& s = request.settings;
    localSetting_ = settingPort(s.nbe_socket1_local_port);
    // No ShareAddress/ReuseAddressHint: a second socket on the same port would otherwise
    // take unicast datagrams meant for this one without a word.
    if (!socket_.bind(QHostAddress::AnyIPv4, localSetting_, QAbstractSocket::DontShareAddress)) {
        error.kind = LinkOpenFailure::Kind::Other;
        error.detail = socket_.errorString().toStdString();
        socket_.close();
        return false;
    }
    targetText_ = udpTargetText(s);
    target_ = QHostAddress(QString::fromStdString(targetText_));
    unicast_ = isUnicast(target_);
    targetPort_ = settingPort(s.nbe_socket1_host_port);
    ignoredLogged_ = false;
    return true;
}

void UdpLink::close() { socket_.close(); }

void UdpLink::settingsChanged(const LinkSettings& settings) {
    targetPort_ = settingPort(settings.nbe_socket1_host_port);
}

bool UdpLink::write(std::span<const uint8_t> bytes) {
    if (!isOpen()) {
        writeError_ = QStringLiteral("socket not open");
        return false;
    }
    if (bytes.empty()) return true;
    if (target_.isNull()) {
        writeError_ = QStringLiteral("invalid target address");
        return false;
    }
    const qint64 n = socket_.writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<qint64>(bytes.size()), target_, targetPort_);
    if (n != static_cast<qint64>(bytes.size())) {
        writeError_ = socket_.errorString();
        return false;
    }
    return true;
}

LinkWriteFailure UdpLink::writeFailure() const {
    // A socket error is reported, not thrown at the caller, and the link stays open.
    return {std::string(link_text::kUdpSendFailedPrefix) + writeError_.toStdString(), false};
}

LinkDisplay UdpLink::display() const { return udpLinkDisplay(targetText_, targetPort_, localSetting_); }

void UdpLink::readPending() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_.receiveDatagram();
        if (!d.isValid()) break;
        if (unicast_ && !d.senderAddress().isEqual(target_, QHostAddress::TolerantConversion)) {
            if (!ignoredLogged_) {
                ignoredLogged_ = true;
                QHostAddress from = d.senderAddress();
                bool v4 = false;
                const quint32 ip4 = from.toIPv4Address(&v4);
                if (v4) from = QHostAddress(ip4);
                logLine(QStringLiteral("忽略来自 %1 的UDP数据").arg(from.toString()).toStdString());
            }
            continue;
        }
        const QByteArray data = d.data();
        received({reinterpret_cast<const uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())});
    }
}

}  // namespace zyr
