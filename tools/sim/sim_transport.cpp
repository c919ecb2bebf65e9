/*
 * Moves raw bytes between the simulator and a station over UDP, a pty pair or a serial device,
 * behind one interface. In each transport, open() acquires the endpoint and connects its readiness
 * notification, after which incoming bytes leave through the received signal and write() sends the
 * other way. open() has to succeed before write() is called. No framing is added or checked, so
 * the receiver must find message boundaries itself.
 */
#include "sim/sim_transport.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QUdpSocket>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace zyr::sim {

UdpSimTransport::UdpSimTransport(QHostAddress address, quint16 port) : address_(std::move(address)), port_(port) {}

bool UdpSimTransport::open() {
    socket_ = new QUdpSocket(this);
    socket_->setProxy(QNetworkProxy::NoProxy);  // the station is reached directly, never via a proxy
    if (!socket_->bind(address_, port_)) {
        error_ = QStringLiteral("cannot listen on UDP %1:%2: %3")
                     .arg(address_.toString())
                     .arg(port_)
                     .arg(socket_->errorString());
        return false;
    }
    // With port_ 0 the system picks a free port, so the real number is known only after bind.
    boundPort_ = socket_->localPort();
    connect(socket_, &QUdpSocket::readyRead, this, &UdpSimTransport::readPending);
    return true;
}

void UdpSimTransport::readPending() {
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_->receiveDatagram();
        // The peer is stored before the signal goes out, so a slot that writes at once answers
        // this sender and not the previous one.
        peer_ = d.senderAddress();
        peerPort_ = static_cast<quint16>(d.senderPort());
        emit received(d.data());
    }
}

void UdpSimTransport::write(const QByteArray& bytes) {
    if (peerPort_ == 0 || bytes.isEmpty()) return;  // nobody has spoken to us yet
    socket_->writeDatagram(bytes, peer_, peerPort_);
}

PtySimTransport::~PtySimTransport() {
    if (master_ >= 0) ::close(master_);
    if (slaveHold_ >= 0) ::close(slaveHold_);
}

bool PtySimTransport::open() {
    // Non-blocking mode lets the read loop end once the pty is drained and keeps a full buffer
    // from stalling the simulator's thread.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error_ = QStringLiteral("cannot create a pty pair: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(::ptsname(master_));
    slaveHold_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slaveHold_ >= 0) {
        // Raw mode, so nothing is echoed or translated before the station opens the port.
        termios t{};
        if (::tcgetattr(slaveHold_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(slaveHold_, TCSANOW, &t);
        }
    }
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PtySimTransport::readMaster);
    return true;
}

void PtySimTransport::readMaster() {
    char buf[4096];
    for (;;) {
        // A burst larger than the buffer is reported as several signals, so one frame may be split
        // between them.
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            emit received(QByteArray(buf, static_cast<qsizetype>(n)));
            continue;
        }
        return;  // EAGAIN: drained; EIO cannot happen while the slave is held open
    }
}

void PtySimTransport::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may accept only part: if 200 of 300 bytes go, the next pass offers the 100 from
        // offset 200.
        const ssize_t n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0) return;  // the pty buffer is full because nobody reads: drop, as a real wire would
        done += n;
    }
}

SerialSimTransport::SerialSimTransport(QString device, int baud) : device_(std::move(device)), baud_(baud) {}

bool SerialSimTransport::open() {
    port_ = new QSerialPort(device_, this);
    port_->setBaudRate(baud_);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    if (!port_->open(QIODevice::ReadWrite)) {
        error_ = QStringLiteral("cannot open %1: %2").arg(device_, port_->errorString());
        return false;
    }
    connect(port_, &QSerialPort::readyRead, this, [this] { emit received(port_->readAll()); });
    return true;
}

// QSerialPort buffers the bytes and sends them from the event loop, so this returns before they
// are on the wire.
void SerialSimTransport::write(const QByteArray& bytes) {
    if (port_->isOpen()) port_->write(bytes);
}

}  // namespace zyr::sim
