// The UDP link: receives on a local port on all IPv4 addresses (broadcasts included) and
// sends each byte array as one datagram to a target address fixed when the link opens, at
// the target port of the settings, which may change while the link is open.
//
// When the target is a unicast address, only datagrams from the target's address are taken,
// from any of its ports (devices and radio bridges often answer from a port other than the
// one the station sends to): another host sending to the local port cannot inject frames.
// The first sender ignored after an opening is logged, so the user learns why nothing
// arrives. With a broadcast or multicast target, every sender is heard, as the device's
// answer then comes from an address not known beforehand.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QUdpSocket>

#include <cstdint>
#include <span>
#include <string>

#include "link/link.h"

namespace zyr {

class UdpLink : public Link {
    Q_OBJECT
public:
    explicit UdpLink(QObject* parent = nullptr);

    // Binds the local port of the settings (0: any free port) and takes the target address
    // and port from them.
    bool open(const LinkOpenRequest& request, LinkOpenError& error) override;
    void close() override;
    bool isOpen() const override { return socket_.state() == QAbstractSocket::BoundState; }
    // One datagram to the target. A refused datagram leaves the link open: a later target
    // port may work.
    bool write(std::span<const uint8_t> bytes) override;
    LinkWriteFailure writeFailure() const override;
    LinkDisplay display() const override;
    // The target port follows its edit while the link is open.
    void settingsChanged(const LinkSettings& settings) override;

    // The port the socket is bound to (useful when the settings asked for 0).
    quint16 localPort() const { return socket_.localPort(); }
    bool targetIsUnicast() const { return unicast_; }
    quint16 targetPort() const { return targetPort_; }

    // True for an address that names one host: not broadcast (limited or the broadcast
    // address of a local network), not multicast, not the any-address.
    static bool isUnicast(const QHostAddress& address);

private:
    void readPending();

    QUdpSocket socket_;
    QHostAddress target_;
    std::string targetText_;  // the target address as the settings gave it
    quint16 targetPort_ = 0;
    quint16 localSetting_ = 0;  // the local port the settings asked for
    bool unicast_ = false;
    bool ignoredLogged_ = false;  // the first ignored sender of this opening was logged
    QString writeError_;
};

}  // namespace zyr
