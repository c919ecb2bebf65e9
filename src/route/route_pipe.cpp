#include "route/route_pipe.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "link/local_socket_names.h"
#include "route/route_socket_names.h"

namespace zyr::route {

RoutePipeOptions defaultRoutePipeOptions() {
    RoutePipeOptions o;
    o.serverName = socketName(QString::fromLatin1(kStationSocket));
    o.plannerName = socketName(QString::fromLatin1(kPlannerSocket));
    return o;
}

RoutePipe::RoutePipe(LogFn log, RoutePipeOptions options, QObject* parent)
    : QObject(parent), log_(std::move(log)), options_(std::move(options)) {
    sender_ = new QLocalSocket(this);
    connect(sender_, &QLocalSocket::connected, this, &RoutePipe::onConnected);
    connect(sender_, &QLocalSocket::bytesWritten, this, &RoutePipe::onBytesWritten);
    connect(sender_, &QLocalSocket::errorOccurred, this, &RoutePipe::onError);
    connect(sender_, &QLocalSocket::disconnected, this, &RoutePipe::onDisconnected);
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (busy_) fail(connected_ ? tr("发送数据失败!") : tr("建立发送数据连接失败!"));
    });
}

RoutePipe::~RoutePipe() {
    busy_ = false;  // no more callbacks into a half-destroyed object
    sender_->disconnect(this);
    sender_->abort();
}

// ---- the report server --------------------------------------------------------------------

bool RoutePipe::Pipe_Init() {
    if (listening()) return true;
    delete server_;
    server_ = nullptr;
    // A name that still answers belongs to another running station and is left alone.
    server_ = new QLocalServer(this);
    const LocalListen l = listenLocal(*server_, options_.serverName);
    if (l.ok) {
        connect(server_, &QLocalServer::newConnection, this, &RoutePipe::acceptNext);
        return true;
    }
    delete server_;
    server_ = nullptr;
    log_(tr("Server 建立失败! %1").arg(l.error));
    log_(tr("航线规划通信已关闭：%1").arg(l.inUse ? tr("另一个程序正在使用 %1").arg(options_.serverName) : l.reason));
    return false;
}

bool RoutePipe::listening() const { return server_ && server_->isListening(); }

// Serves one connected program at a time; the others wait, connected, up to maxPeers in all.
void RoutePipe::acceptNext() {
    if (!server_) return;
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        const int peers = (reporter_ ? 1 : 0) + static_cast<int>(waiting_.size());
        if (peers >= options_.maxPeers) {
            s->abort();
            s->deleteLater();
            if (!peersLimitLogged_) log_(tr("航线规划连接过多（最多 %1 个），多余的连接已关闭").arg(options_.maxPeers));
            peersLimitLogged_ = true;
            continue;
        }
        // Beyond a small buffer, what a waiting program writes stays in the socket.
        s->setReadBufferSize(options_.readChunk * 16);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            if (s == reporter_) readReports();
        });
        connect(s, &QLocalSocket::disconnected, this, [this, s] {
            if (reporter_ == s) {
                readReports();
                reporter_ = nullptr;
            } else {
                std::erase(waiting_, s);
            }
            s->deleteLater();
            if (!reporter_ && waiting_.empty()) peersLimitLogged_ = false;
            serveNext();
        });
        waiting_.push_back(s);
    }
    serveNext();
}

void RoutePipe::serveNext() {
    while (!reporter_ && !waiting_.empty()) {
        QLocalSocket* s = waiting_.front();
        waiting_.pop_front();
        if (s->state() != QLocalSocket::ConnectedState && s->bytesAvailable() == 0) continue;
        reporter_ = s;
        s->setReadBufferSize(0);  // served: read as it comes
        readReports();
    }
}

void RoutePipe::readReports() {
    if (!reporter_) return;
    while (reporter_->bytesAvailable() > 0) {
        const QByteArray chunk = reporter_->read(options_.readChunk);
        if (chunk.isEmpty()) break;
        log_(QStringLiteral("getddata  dmz"));
        emit reportReceived(chunk);
    }
}

// ---- the GPS forwarder --------------------------------------------------------------------

void RoutePipe::PipeClient_Dmz_TX(QByteArrayView frame) {
    if (frame.isEmpty()) return;
    if (static_cast<int>(queue_.size()) >= options_.maxPending) {
        queue_.pop_front();
        ++dropped_;
    }
    queue_.emplace_back(frame.toByteArray());
    scheduleNext();
}

// Sending starts from the event loop, never inside the caller: the receive road only queues.
void RoutePipe::scheduleNext() {
    if (nextScheduled_ || busy_ || queue_.empty()) return;
    nextScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        nextScheduled_ = false;
        startNext();
    });
}

void RoutePipe::startNext() {
    if (busy_ || queue_.empty()) return;
    inFlight_ = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    connected_ = false;
    written_ = 0;
    timeout_.start(options_.sendTimeoutMs);
    sender_->connectToServer(options_.plannerName, QIODevice::ReadWrite);
}

void RoutePipe::onConnected() {
    if (!busy_) return;
    connected_ = true;
    if (sender_->write(inFlight_) != inFlight_.size()) fail(tr("发送数据失败!"));
}

void RoutePipe::onBytesWritten() {
    if (!busy_) return;
    written_ = inFlight_.size() - sender_->bytesToWrite();
    if (sender_->bytesToWrite() == 0) sender_->disconnectFromServer();
}

void RoutePipe::onDisconnected() {
    if (!busy_) return;
    if (connected_ && sender_->bytesToWrite() == 0 && written_ >= inFlight_.size())
        finish(true);
    else
        fail(tr("发送数据失败!"));
}

void RoutePipe::onError() {
    if (!busy_) return;
    const QLocalSocket::LocalSocketError e = sender_->error();
    if (!connected_) {
        if (e == QLocalSocket::ServerNotFoundError || e == QLocalSocket::ConnectionRefusedError) {
            // The route program is not running: skipped without a word.
            ++skipped_;
            finish(false);
        } else {
            fail(tr("建立发送数据连接失败!"));
        }
        return;
    }
    // The program closing its end after reading the whole message is the normal end.
    if (e == QLocalSocket::PeerClosedError && sender_->bytesToWrite() == 0 && written_ >= inFlight_.size()) return;
    fail(tr("发送数据失败!"));
}

void RoutePipe::fail(const QString& line) {
    if (!failureLogged_) log_(line);
    failureLogged_ = true;
    ++dropped_;
    finish(false);
}

void RoutePipe::finish(bool ok) {
    timeout_.stop();
    busy_ = false;  // before abort(): its signals must not come back here
    sender_->abort();
    inFlight_.clear();
    if (ok) {
        ++delivered_;
        failureLogged_ = false;
        emit messageDelivered();
    }
    scheduleNext();
}

}  // namespace zyr::route
