#include "serial_link.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace zyr {

SerialLink::SerialLink(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::readAvailable);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLink::portError);
}

SerialLink::~SerialLink() { close(); }

bool SerialLink::open(const QString& port, qint32 baud) {
    error_ = QSerialPort::NoError;
    errorString_.clear();
    if (port.isEmpty()) {
        error_ = QSerialPort::DeviceNotFoundError;
        errorString_ = QStringLiteral("no serial port selected");
        return false;
    }
    // A path is taken as it is (ptys and by-id links are not in the port list); a bare
    // name is looked up like the list does.
    port_.setPortName(port);
    location_ = QSerialPortInfo(port_).systemLocation();
    if (location_.isEmpty()) location_ = port;
    port_.setReadBufferSize(kBufferSize);
    port_.setBaudRate(baud);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        error_ = port_.error();
        errorString_ = port_.errorString();
        if (error_ == QSerialPort::DeviceNotFoundError && !QFileInfo::exists(location_))
            errorString_ = QStringLiteral("no such device");
        port_.close();
        port_.clearError();
        return false;
    }
    ++session_;
    port_.clear();
    return true;
}

void SerialLink::close() {
    if (!port_.isOpen()) return;
    ++session_;
    port_.close();
    port_.clearError();
}

bool SerialLink::write(std::span<const uint8_t> bytes) {
    if (!port_.isOpen()) return false;
    if (bytes.empty()) return true;
    port_.clearError();
    const qint64 n = port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Hand the bytes to the driver now, so a port that is gone says so to this caller.
    port_.flush();
    const QSerialPort::SerialPortError e = port_.error();
    if (n != static_cast<qint64>(bytes.size()) || e == QSerialPort::WriteError || e == QSerialPort::ResourceError) {
        error_ = e == QSerialPort::NoError ? QSerialPort::WriteError : e;
        errorString_ = port_.errorString();
        return false;
    }
    return true;
}

void SerialLink::readAvailable() {
    const QByteArray data = port_.readAll();
    if (onReceive) onReceive({reinterpret_cast<const uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())});
}

void SerialLink::portError(QSerialPort::SerialPortError e) {
    // A port whose far end is gone reports ReadError again and again (a pty) or ResourceError
    // (an unplugged adapter); either way the port is dead and is closed, once.
    if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError && e != QSerialPort::WriteError) return;
    if (!port_.isOpen()) return;
    error_ = e;
    errorString_ = port_.errorString();
    const quint64 session = session_;
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (session != session_ || !port_.isOpen()) return;
            close();
            if (onFailure) onFailure();
        },
        Qt::QueuedConnection);
}

}  // namespace zyr
