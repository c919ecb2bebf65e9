// Byte transports of the simulator: UDP, a pty pair, or an existing serial device. Each
// lives on the simulator's thread and reports received bytes with a signal.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QUdpSocket;
class QSocketNotifier;
class QSerialPort;

namespace zyr::sim {

class SimTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Opens the transport; false with errorString() set on failure.
    virtual bool open() = 0;
    virtual void write(const QByteArray& bytes) = 0;
    // False while written bytes would go nowhere (UDP before anyone has spoken to us).
    virtual bool hasPeer() const { return true; }
    QString errorString() const { return error_; }

signals:
    void received(const QByteArray& bytes);

protected:
    QString error_;
};

// Answers whoever sent the last datagram.
class UdpSimTransport : public SimTransport {
    Q_OBJECT
public:
    UdpSimTransport(QHostAddress address, quint16 port);
    bool open() override;
    void write(const QByteArray& bytes) override;
    bool hasPeer() const override { return peerPort_ != 0; }
    quint16 boundPort() const { return boundPort_; }

private:
    void readPending();
    QHostAddress address_;
    quint16 port_;
    quint16 boundPort_ = 0;
    QUdpSocket* socket_ = nullptr;
    QHostAddress peer_;
    quint16 peerPort_ = 0;
};

// The master side of a pty pair; the station opens the slave path.
class PtySimTransport : public SimTransport {
    Q_OBJECT
public:
    using SimTransport::SimTransport;
    ~PtySimTransport() override;
    bool open() override;
    void write(const QByteArray& bytes) override;
    QString slavePath() const { return slavePath_; }

private:
    void readMaster();
    int master_ = -1;
    int slaveHold_ = -1;  // keeps the slave open so the master never sees a hang-up
    QSocketNotifier* notifier_ = nullptr;
    QString slavePath_;
};

class SerialSimTransport : public SimTransport {
    Q_OBJECT
public:
    SerialSimTransport(QString device, int baud);
    bool open() override;
    void write(const QByteArray& bytes) override;

private:
    QString device_;
    int baud_;
    QSerialPort* port_ = nullptr;
};

}  // namespace zyr::sim
