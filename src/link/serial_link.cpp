#include "link/serial_link.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <charconv>
#include <string_view>

#include "ui/log_categories.h"

namespace zyr {

namespace {

// The whole text as a decimal integer, or false.
bool parseInteger(std::string_view text, qint32& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

}  // namespace

SerialLink::SerialLink(QObject* parent) : Link(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::readAvailable);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLink::portError);
}

SerialLink::~SerialLink() { close(); }

bool SerialLink::open(const LinkOpenRequest& request, LinkOpenError& error) {
    const LinkSettings& s = request.settings;
    qint32 baud = 0;
    if (!parseInteger(s.cbb_baud, baud) || baud <= 0) {
        error.kind = LinkOpenFailure::Kind::BadSetting;
        error.detail =
            QStringLiteral("'%1' is not a valid integer value").arg(QString::fromStdString(s.cbb_baud)).toStdString();
        error.generalError = true;
        return false;
    }
    if (openPort(QString::fromStdString(s.nrDeviceBox_com), baud)) {
        qCInfo(lcLink).noquote() << "serial port" << location_ << "open at" << baud << "baud";
        portText_ = s.nrDeviceBox_com;
        baudText_ = s.cbb_baud;
        return true;
    }
    error.logLine = linkText(link_text::kSerialOpenFailed);
    error.detail = errorString_.toStdString();
    switch (error_) {
        case QSerialPort::DeviceNotFoundError:
            error.kind = LinkOpenFailure::Kind::NotFound;
            break;
        case QSerialPort::PermissionError:
            // Qt reports a port locked by another program the same way; the node's
            // permissions tell the two apart.
            error.kind = LinkOpenFailure::Kind::Busy;
            error.deviceNode = QFileInfo(location_).absoluteFilePath().toStdString();
            error.deviceKind = DeviceKind::Serial;
            break;
        default:
            error.kind = LinkOpenFailure::Kind::Other;
            break;
    }
    return false;
}

bool SerialLink::openPort(const QString& port, qint32 baud) {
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
    baud_ = baud;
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

LinkWriteFailure SerialLink::writeFailure() const { return {linkText(link_text::kSerialSendFailed), true}; }

LinkDisplay SerialLink::display() const { return serialLinkDisplay(portText_, baudText_); }

bool SerialLink::devicePresent() const { return port_.isOpen() && QFileInfo::exists(location_); }

void SerialLink::readAvailable() {
    const QByteArray data = port_.readAll();
    received({reinterpret_cast<const uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())});
}

void SerialLink::portError(QSerialPort::SerialPortError e) {
    // A port whose far end is gone reports ReadError again and again (a pty) or ResourceError
    // (an unplugged adapter); either way the port is dead and is closed, once.
    if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError && e != QSerialPort::WriteError) return;
    if (!port_.isOpen()) return;
    error_ = e;
    errorString_ = port_.errorString();
    qCInfo(lcLink).noquote() << "serial port" << location_ << "error" << int(e) << errorString_ << "- closing it";
    const quint64 session = session_;
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (session != session_ || !port_.isOpen()) return;
            close();
            failed();
        },
        Qt::QueuedConnection);
}

}  // namespace zyr
