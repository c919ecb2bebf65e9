// The UDP link: receives on a local port on all IPv4 addresses (broadcasts included) and
// sends each byte array as one datagram to a target fixed when the link opens, at a port
// the caller gives with every send.
//
// When the target is a unicast address, only datagrams from the target (its address and
// the current target port) are taken: another program or host sending to the local port
// cannot inject frames. With a broadcast or multicast target, every sender is heard, as
// the device's answer then comes from an address not known beforehand.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUdpSocket>

#include <cstdint>
#include <functional>
#include <span>

namespace zyr {

class UdpLink : public QObject {
    Q_OBJECT
public:
    explicit UdpLink(QObject* parent = nullptr);

    // Binds `localPort` (0: any free port). False with errorString() set.
    bool open(quint16 localPort, const QHostAddress& target, quint16 targetPort);
    bool close();
    bool isOpen() const { return socket_.state() == QAbstractSocket::BoundState; }
    quint16 localPort() const { return socket_.localPort(); }
    bool targetIsUnicast() const { return unicast_; }

    // The target port changes while the link is open; the filter follows it.
    void setTargetPort(quint16 port) { targetPort_ = port; }
    // One datagram to the target at `port`. False with `error` set when it was not sent.
    bool send(std::span<const uint8_t> bytes, quint16 port, QString& error);

    QString errorString() const { return errorString_; }

    std::function<void(std::span<const uint8_t>)> onReceive;

    // True for an address that names one host: not broadcast (limited or the broadcast
    // address of a local network), not multicast, not the any-address.
    static bool isUnicast(const QHostAddress& address);

private:
    void readPending();

    QUdpSocket socket_;
    QHostAddress target_;
    quint16 targetPort_ = 0;
    bool unicast_ = false;
    QString errorString_;
};

}  // namespace zyr
