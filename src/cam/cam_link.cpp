#include "cam/cam_link.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "cam/cam_core.h"
#include "link/local_socket_names.h"

namespace zyr::cam {

QString socketPath(const char* name) { return localSocketPath(QString::fromLatin1(name)); }

MessageServer::MessageServer(std::size_t (*lengthOf)(uint8_t), QObject* parent)
    : QObject(parent), lengthOf_(lengthOf), server_(new QLocalServer(this)) {
    connect(server_, &QLocalServer::newConnection, this, &MessageServer::accept);
}

MessageServer::~MessageServer() = default;

bool MessageServer::listen(const QString& path) {
    const LocalListen l = listenLocal(*server_, path);
    if (l.ok) return true;
    errorCode_ = l.error;
    errorString_ = l.inUse ? QStringLiteral("in use by another program") : l.reason;
    return false;
}

bool MessageServer::isListening() const { return server_->isListening(); }

int MessageServer::clientCount() const { return int(server_->findChildren<QLocalSocket*>().size()); }

void MessageServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (singlePeer_ && peer_) {
            // Two programs reporting at once would mix their targets: the one connected
            // first keeps the socket. Said once, however often the other one retries.
            socket->abort();
            socket->deleteLater();
            if (!refusalReported_) {
                refusalReported_ = true;
                emit peerRefused();
            }
            continue;
        }
        if (peers_ >= maxPeers_) {
            // Each peer costs a socket and a message buffer: a program that keeps opening
            // connections is cut off, said once.
            socket->abort();
            socket->deleteLater();
            if (!limitReported_) {
                limitReported_ = true;
                emit peersLimited();
            }
            continue;
        }
        ++peers_;
        peer_ = socket;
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
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, readAll] {
            readAll();
            if (peer_ == socket) {
                peer_ = nullptr;
                refusalReported_ = false;
            }
            if (--peers_ == 0) limitReported_ = false;
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0) readAll();
    }
}

MessageSender::MessageSender(const QString& path, int timeoutMs, QObject* parent)
    : QObject(parent), path_(path), timeoutMs_(timeoutMs), socket_(new QLocalSocket(this)) {
    connect(socket_, &QLocalSocket::connected, this, &MessageSender::onConnected);
    connect(socket_, &QLocalSocket::bytesWritten, this, &MessageSender::onBytesWritten);
    connect(socket_, &QLocalSocket::disconnected, this, &MessageSender::onDisconnected);
    connect(socket_, &QLocalSocket::errorOccurred, this, &MessageSender::onError);
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (busy_)
            fail(connected_ ? SendResult::WriteFailed : SendResult::ConnectFailed,
                 int(QLocalSocket::SocketTimeoutError));
    });
}

MessageSender::~MessageSender() {
    busy_ = false;  // no result from a half-destroyed owner's sender
    socket_->disconnect(this);
    socket_->abort();
}

void MessageSender::send(std::span<const uint8_t> message, uint64_t tag) {
    if (busy_)
        fail(connected_ ? SendResult::WriteFailed : SendResult::ConnectFailed, int(QLocalSocket::SocketTimeoutError));
    inFlight_ = QByteArray(reinterpret_cast<const char*>(message.data()), qsizetype(message.size()));
    tag_ = tag;
    busy_ = true;
    connected_ = false;
    timeout_.start(timeoutMs_);
    socket_->connectToServer(path_, QIODevice::ReadWrite);
}

void MessageSender::onConnected() {
    if (!busy_) return;
    connected_ = true;
    if (socket_->write(inFlight_) != inFlight_.size()) {
        fail(SendResult::WriteFailed, int(socket_->error()));
        return;
    }
    // Hands the bytes to the socket now when it takes them (it does not wait when it cannot),
    // so a program that is there has the message before send() returns.
    socket_->flush();
}

void MessageSender::onBytesWritten() {
    if (busy_ && socket_->bytesToWrite() == 0) socket_->disconnectFromServer();
}

void MessageSender::onDisconnected() {
    if (!busy_) return;
    if (connected_ && socket_->bytesToWrite() == 0)
        finish({SendResult::Ok, 0, int(inFlight_.size()), tag_});
    else
        fail(SendResult::WriteFailed, int(socket_->error()));
}

void MessageSender::onError() {
    if (!busy_) return;
    const QLocalSocket::LocalSocketError e = socket_->error();
    if (!connected_) {
        const bool missing = e == QLocalSocket::ServerNotFoundError || e == QLocalSocket::ConnectionRefusedError;
        fail(missing ? SendResult::NotFound : SendResult::ConnectFailed, int(e));
        return;
    }
    // The program closing its end after the whole message was written is the normal end.
    if (e == QLocalSocket::PeerClosedError && socket_->bytesToWrite() == 0) return;
    fail(SendResult::WriteFailed, int(e));
}

void MessageSender::fail(SendResult::Kind kind, int code) { finish({kind, code, 0, tag_}); }

void MessageSender::finish(const SendResult& result) {
    timeout_.stop();
    busy_ = false;  // before abort(): its signals must not come back here
    socket_->abort();
    inFlight_.clear();
    emit finished(result);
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
