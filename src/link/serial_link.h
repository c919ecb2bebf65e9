// The serial link: 8 data bits, no parity, one stop bit, no flow control. Receives on the
// thread it lives on; every read event hands its bytes to onReceive.
#pragma once

#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <span>
#include <string>

#include "link/link.h"

namespace zyr {

class SerialLink : public Link {
    Q_OBJECT
public:
    // Bytes kept by the port in each direction before reading pauses.
    static constexpr qint64 kBufferSize = 4000;

    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    // Opens the port of the settings (`nrDeviceBox_com`, `cbb_baud`).
    bool open(const LinkOpenRequest& request, LinkOpenError& error) override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    // Writes all bytes. False when the port refused them: the link is lost.
    bool write(std::span<const uint8_t> bytes) override;
    LinkWriteFailure writeFailure() const override;
    LinkDisplay display() const override;
    // False once the device node of the open port is gone (the adapter was pulled).
    bool devicePresent() const override;
    // Ten bit times per byte: start, eight data bits, stop.
    double byteSeconds() const override { return baud_ > 0 ? 10.0 / baud_ : 0.0; }

    // The device node of the open port.
    QString systemLocation() const { return location_; }

private:
    // Opens `port` (a name from the port list, or a device path such as a pty or a by-id
    // link) and clears what the driver still holds. False with error_ and errorString_
    // telling why.
    bool openPort(const QString& port, qint32 baud);
    void readAvailable();
    void portError(QSerialPort::SerialPortError e);

    QSerialPort port_;
    QString location_;
    std::string portText_, baudText_;  // as the settings gave them, for the display
    QSerialPort::SerialPortError error_ = QSerialPort::NoError;
    QString errorString_;
    quint64 session_ = 0;  // tells a failure of this opening from one of an earlier one
    qint32 baud_ = 0;
};

}  // namespace zyr
