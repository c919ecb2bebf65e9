#include "link/udp_link.h"

#include <QNetworkInterface>
#include <QNetworkProxy>

#include "link/udp_link_frames.h"
#include "ui/log_categories.h"

namespace zyr {

UdpLink::UdpLink(QObject* parent) : Link(parent) {
    // The device is on the local network: datagrams go to it directly. Without this, binding
    // asks the system proxy configuration first (a lookup that may go out to the network),
    // and a SOCKS proxy found there would carry the device's traffic.
    socket_.setProxy(QNetworkProxy::NoProxy);
    connect(&socket_, &QUdpSocket::readyRead, this, &UdpLink::readyRead);
}

namespace {

// IPv4 senders as dotted quads, also when the socket reports them IPv4-mapped.
QString addressText(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : address.toString();
}

}  // namespace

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
    locked_ = false;
    peer_.clear();
    peerPort_ = 0;
    qCInfo(lcLink).noquote() << "UDP bound to port" << socket_.localPort() << "target"
                             << QString::fromStdString(targetText_) << targetPort_
                             << (unicast_ ? "(unicast: only that host is heard)"
                                          : "(broadcast: locks onto the first device that answers)");
    return true;
}

void UdpLink::close() {
    socket_.close();
    locked_ = false;
}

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
    const qint64 n =
        socket_.writeDatagram(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()),
                              locked_ ? peer_ : target_, locked_ ? peerPort_ : targetPort_);
    if (n != static_cast<qint64>(bytes.size())) {
        writeError_ = socket_.errorString();
        qCDebug(lcLink).noquote() << "UDP send failed:" << writeError_;
        return false;
    }
    return true;
}

LinkWriteFailure UdpLink::writeFailure() const {
    // A socket error is reported, not thrown at the caller, and the link stays open.
    return {linkText(link_text::kUdpSendFailedPrefix) + writeError_.toStdString(), false};
}

LinkDisplay UdpLink::display() const { return udpLinkDisplay(targetText_, targetPort_, localSetting_); }

void UdpLink::readyRead() {
    if (!batchScheduled_) readBatch();
}

void UdpLink::readBatch() {
    batchScheduled_ = false;
    int datagrams = 0;
    qint64 bytes = 0;
    while (socket_.hasPendingDatagrams()) {
        if (readBatch_ > 0 && (datagrams >= readBatch_ || bytes >= kReadBatchBytes)) {
            // The rest waits in the socket; the event loop runs its timers and paints first.
            batchScheduled_ = true;
            QMetaObject::invokeMethod(this, &UdpLink::readBatch, Qt::QueuedConnection);
            return;
        }
        const QNetworkDatagram d = socket_.receiveDatagram();
        if (!d.isValid()) break;
        ++datagrams;
        ++datagramsRead_;
        bytes += d.data().size();
        if (!take(d)) return;
    }
    if (datagrams == 0 && isOpen()) {
        // A read-ready notice can come after a batch already emptied the socket. The socket
        // notices nothing more until it is read from, so read once: a datagram that came
        // meanwhile is taken, and an empty socket arms the notice again.
        const QNetworkDatagram d = socket_.receiveDatagram(kMaxDatagram);
        if (d.isValid()) {
            ++datagramsRead_;
            take(d);
        }
    }
}

bool UdpLink::take(const QNetworkDatagram& d) {
    if (!accepts(d)) return true;
    const QByteArray data = d.data();
    received({reinterpret_cast<const uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())});
    // A receive handler may close the link.
    return isOpen();
}

bool UdpLink::accepts(const QNetworkDatagram& d) {
    const QHostAddress from = d.senderAddress();
    const quint16 fromPort = static_cast<quint16>(d.senderPort());
    QString ignored;
    if (unicast_) {
        if (from.isEqual(target_, QHostAddress::TolerantConversion)) return true;
        ignored = addressText(from);
    } else if (locked_) {
        if (fromPort == peerPort_ && from.isEqual(peer_, QHostAddress::TolerantConversion)) return true;
        ignored = QStringLiteral("%1:%2").arg(addressText(from)).arg(fromPort);
    } else {
        const QByteArray data = d.data();
        if (holdsCheckedDeviceFrame(
                {reinterpret_cast<const uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())})) {
            locked_ = true;
            peer_ = QHostAddress(addressText(from));
            peerPort_ = fromPort;
            logLine(tr("UDP已锁定设备 %1:%2").arg(addressText(from)).arg(fromPort).toStdString());
            qCInfo(lcLink).noquote() << "UDP locked onto" << addressText(from) << fromPort;
        }
        return true;
    }
    qCDebug(lcLink).noquote() << "UDP datagram from" << ignored << "ignored:" << d.data().size() << "bytes";
    if (!ignoredLogged_) {
        ignoredLogged_ = true;
        logLine(tr("忽略来自 %1 的UDP数据").arg(ignored).toStdString());
    }
    return false;
}

}  // namespace zyr
