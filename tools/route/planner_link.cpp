#include "route/planner_link.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <span>

#include "link/local_socket_names.h"

namespace zyr::route {

namespace {
constexpr qsizetype kMaxMessage = 64;  // a GPS frame is 17 bytes
}

PlannerLink::PlannerLink(QObject* parent) : QObject(parent) {}

bool PlannerLink::listen(const QString& name) {
    delete server_;
    server_ = nullptr;
    // Another copy of the planner already receiving the vehicle keeps it.
    if (name.isEmpty()) {
        error_ = localSocketProblem();
        return false;
    }
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kLocalConnectTimeoutMs)) {
        probe.abort();
        error_ = tr("另一个航线规划窗口正在接收飞行器位置");
        return false;
    }
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        error_ = server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, s, [s] {
                if (s->bytesAvailable() > kMaxMessage) s->abort();
            });
            connect(s, &QLocalSocket::disconnected, this, [this, s] {
                const QByteArray m = s->readAll();
                s->deleteLater();
                const auto* b = reinterpret_cast<const uint8_t*>(m.constData());
                if (const auto fix = parseGpsMessage(std::span(b, static_cast<std::size_t>(m.size()))))
                    emit fixReceived(*fix);
                else
                    ++refused_;
            });
        }
    });
    return true;
}

bool PlannerLink::isListening() const { return server_ && server_->isListening(); }

}  // namespace zyr::route
