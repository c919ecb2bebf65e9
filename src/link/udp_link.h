// The UDP link: receives on a local port on all IPv4 addresses (broadcasts included) and
// sends each byte array as one datagram to a target address fixed when the link opens, at
// the target port of the settings, which may change while the link is open.
//
// When the target is a unicast address, only datagrams from the target's address are taken,
// from any of its ports (devices and radio bridges often answer from a port other than the
// one the station sends to): another host sending to the local port cannot inject frames.
// The first sender ignored after an opening is logged, so the user learns why nothing
// arrives.
//
// With a broadcast or multicast target the device's address is not known beforehand: every
// sender is heard, and sends go to the target, until a datagram holding a whole device frame
// with a right checksum arrives. Its sender (address and port) is then the device for the
// rest of this opening: the link logs it, sends to it alone and takes only its datagrams, so
// another host on the network can neither answer in the device's place nor read the PID and
// firmware frames. Noise does not lock. A new opening looks for the device afresh.
//
// Datagrams are read in batches of a bounded size (kReadBatchDatagrams, kReadBatchBytes);
// what is left waits in the socket for the next turn of the event loop, so a flood never
// keeps the window's thread from its timers and paint events.
#pragma once

#include <QHostAddress>
#include <QNetworkDatagram>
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

    // Reading stops after this many datagrams or this many bytes in one turn of the event
    // loop; the rest is read at the next turn.
    static constexpr int kReadBatchDatagrams = 64;
    static constexpr qint64 kReadBatchBytes = 256 * 1024;
    static constexpr qint64 kMaxDatagram = 65536;  // the largest UDP payload
    // The datagrams read in one turn; 0 reads until the socket is empty (no bound).
    void setReadBatch(int datagrams) { readBatch_ = datagrams; }
    // Datagrams read since the link was made, those ignored included.
    quint64 datagramsRead() const { return datagramsRead_; }

    // The port the socket is bound to (useful when the settings asked for 0).
    quint16 localPort() const { return socket_.localPort(); }
    bool targetIsUnicast() const { return unicast_; }
    quint16 targetPort() const { return targetPort_; }
    // With a broadcast or multicast target: whether a device was found, and where it is.
    bool lockedToPeer() const { return locked_; }
    QHostAddress peerAddress() const { return peer_; }
    quint16 peerPort() const { return peerPort_; }

    // True for an address that names one host: not broadcast (limited or the broadcast
    // address of a local network), not multicast, not the any-address.
    static bool isUnicast(const QHostAddress& address);

private:
    // readyRead: reads a batch unless one is already scheduled.
    void readyRead();
    // Reads one batch and schedules the next one while datagrams are left.
    void readBatch();
    // Hands a datagram on when its sender is taken; false when the link closed meanwhile.
    bool take(const QNetworkDatagram& d);
    // False for a datagram of a sender this link does not take (logged once).
    bool accepts(const QNetworkDatagram& d);

    QUdpSocket socket_;
    QHostAddress target_;
    std::string targetText_;  // the target address as the settings gave it
    quint16 targetPort_ = 0;
    quint16 localSetting_ = 0;  // the local port the settings asked for
    bool unicast_ = false;
    bool locked_ = false;  // a broadcast target found its device: peer_ and peerPort_
    QHostAddress peer_;
    quint16 peerPort_ = 0;
    int readBatch_ = kReadBatchDatagrams;
    bool batchScheduled_ = false;
    quint64 datagramsRead_ = 0;
    bool ignoredLogged_ = false;  // the first ignored sender of this opening was logged
    QString writeError_;
};

}  // namespace zyr
