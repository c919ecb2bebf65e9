#include "udp_link.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>

namespace zyr {

UdpLink::UdpLink(QObject* parent) : QObject(parent) {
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

bool UdpLink::open(quint16 localPort, const QHostAddress& target, quint16 targetPort) {
    errorString_.clear();
    // No ShareAddress/ReuseAddressHint: a second socket on the same port would otherwise
    // take unicast datagrams meant for this one without a word.
    if (!socket_.bind(QHostAddress::AnyIPv4, localPort, QAbstractSocket::DontShareAddress)) {
        errorString_ = socket_.errorString();
        socket_.close();
        return false;
    }
    target_ = target;
    unicast_ = isUnicast(target);
    targetPort_ = targetPort;
    return true;
}

bool UdpLink::close() {
    socket_.close();
    return socket_.state() == QAbstractSocket::UnconnectedState;
}

bool UdpLink::send(std::span<const uint8_t> bytes, quint16 port, QString& error) {
    targetPort_ = port;
    if (!isOpen()) {
        error = QStringLiteral("socket not open");
        return false;
    }
    if (bytes.empty()) return true;
    if (target_.isNull()) {
        error = QStringLiteral("invalid target address");
        return false;
    }
    const qint64 n = socket_.writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<qint64>(bytes.size()), target_, port);
    if (n != static_cast<qint64>(bytes.size())) {
        error = socket_.errorString();
        return false;
    }
    return true;
}

void UdpLink::readPending() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_.receiveDatagram();
        if (!d.isValid()) break;
        if (unicast_ && (!d.senderAddress().isEqual(target_, QHostAddress::TolerantConversion) ||
                         d.senderPort() != targetPort_))
            continue;
        const QByteArray data = d.data();
        if (onReceive)
            onReceive({reinterpret_cast<const uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())});
    }
}

}  // namespace zyr
