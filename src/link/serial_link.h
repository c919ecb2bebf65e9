// The serial link: 8 data bits, no parity, one stop bit, no flow control. Receives on the
// thread it lives on; every read event hands its bytes to onReceive.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace zyr {

class SerialLink : public QObject {
    Q_OBJECT
public:
    // Bytes kept by the port in each direction before reading pauses.
    static constexpr qint64 kBufferSize = 4000;

    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    // Opens `port` (a name from the port list, or a device path such as a pty or a by-id
    // link) and clears what the driver still holds. False with error() and errorString()
    // telling why.
    bool open(const QString& port, qint32 baud);
    void close();
    bool isOpen() const { return port_.isOpen(); }
    // The device node of the open port.
    QString systemLocation() const { return location_; }

    // Writes all bytes. False when the port refused them; the caller closes the link.
    bool write(std::span<const uint8_t> bytes);

    QSerialPort::SerialPortError error() const { return error_; }
    QString errorString() const { return errorString_; }

    std::function<void(std::span<const uint8_t>)> onReceive;
    // The port failed while open: the adapter was unplugged or the far end went away.
    std::function<void()> onFailure;

private:
    void readAvailable();
    void portError(QSerialPort::SerialPortError e);

    QSerialPort port_;
    QString location_;
    QSerialPort::SerialPortError error_ = QSerialPort::NoError;
    QString errorString_;
    quint64 session_ = 0;  // tells a failure of this opening from one of an earlier one
};

}  // namespace zyr
