#include "cam/cam_link.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

#include "cam/cam_core.h"

namespace zyr::cam {

QString socketPath(const char* name) {
#ifdef Q_OS_WIN
    // Named pipes: Qt's access option restricts them to the user.
    return QString::fromLatin1(name);
#else
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(QString::fromLatin1(name));
#endif
}

MessageServer::MessageServer(std::size_t (*lengthOf)(uint8_t), QObject* parent)
    : QObject(parent), lengthOf_(lengthOf), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &MessageServer::accept);
}

MessageServer::~MessageServer() = default;

bool MessageServer::listen(const QString& path) {
    // The server creates its socket under a private name and moves it into place, which
    // would silently take the name from a live server: look first. A live server answers;
    // a socket left by a program that ended does not, and is replaced.
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool live = probe.waitForConnected(100);
    probe.abort();
    if (live) {
        errorCode_ = int(QAbstractSocket::AddressInUseError);
        errorString_ = QStringLiteral("in use by another program");
        return false;
    }
    QLocalServer::removeServer(path);
    if (server_->listen(path)) return true;
    errorCode_ = int(server_->serverError());
    errorString_ = server_->errorString();
    return false;
}

bool MessageServer::isListening() const { return server_->isListening(); }

int MessageServer::clientCount() const { return int(server_->findChildren<QLocalSocket*>().size()); }

void MessageServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto stream = std::make_shared<MessageStream>(lengthOf_);
        auto readAll = [this, socket, stream] {
            const QByteArray chunk = socket->readAll();
            stream->feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(chunk.constData()),
                                                  std::size_t(chunk.size())),
                         [this](std::span<const uint8_t> m) {
                             emit message(QByteArray(reinterpret_cast<const char*>(m.data()), qsizetype(m.size())));
                         });
        };
        connect(socket, &QLocalSocket::readyRead, this, readAll);
        connect(socket, &QLocalSocket::disconnected, this, [socket, readAll] {
            readAll();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0) readAll();
    }
}

SendResult sendMessage(const QString& path, std::span<const uint8_t> message, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::ReadWrite);
    if (!socket.waitForConnected(timeoutMs)) {
        const auto error = socket.error();
        const bool missing =
            error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
        return {missing ? SendResult::NotFound : SendResult::ConnectFailed, int(error), 0};
    }
    const qint64 n = socket.write(reinterpret_cast<const char*>(message.data()), qint64(message.size()));
    bool written = n == qint64(message.size());
    while (written && socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs)) written = false;
    const int code = int(socket.error());
    socket.disconnectFromServer();
    if (!written) return {SendResult::WriteFailed, code, 0};
    return {SendResult::Ok, 0, int(n)};
}

MessageClient::MessageClient(const QString& path, int retryMs, QObject* parent)
    : QObject(parent), path_(path), socket_(new QLocalSocket(this)), retryMs_(retryMs) {
    connect(socket_, &QLocalSocket::connected, this, [this] { emit connectedChanged(true); });
    connect(socket_, &QLocalSocket::disconnected, this, [this] {
        emit connectedChanged(false);
        QTimer::singleShot(retryMs_, this, &MessageClient::tryConnect);
    });
    connect(socket_, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        if (socket_->state() == QLocalSocket::UnconnectedState)
            QTimer::singleShot(retryMs_, this, &MessageClient::tryConnect);
    });
    tryConnect();
}

void MessageClient::tryConnect() {
    if (socket_->state() != QLocalSocket::UnconnectedState) return;
    socket_->connectToServer(path_, QIODevice::WriteOnly);
}

bool MessageClient::isConnected() const { return socket_->state() == QLocalSocket::ConnectedState; }

bool MessageClient::send(std::span<const uint8_t> message) {
    if (!isConnected()) return false;
    return socket_->write(reinterpret_cast<const char*>(message.data()), qint64(message.size())) ==
           qint64(message.size());
}

}  // namespace zyr::cam
