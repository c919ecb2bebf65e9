#include "route/planner_link.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>
#include <span>

#include "link/local_socket_names.h"

namespace zyr::route {

PlannerLink::PlannerLink(QObject* parent) : QObject(parent) {}

bool PlannerLink::listen(const QString& name) {
    delete server_;
    server_ = nullptr;
    // Another copy of the planner already receiving the vehicle keeps it.
    server_ = new QLocalServer(this);
    const LocalListen l = listenLocal(*server_, name);
    if (!l.ok) {
        error_ = l.inUse ? tr("另一个航线规划窗口正在接收飞行器位置") : l.reason;
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            auto reader = std::make_shared<GpsMessageReader>();
            const auto take = [s, reader] {
                const QByteArray chunk = s->readAll();
                const auto* b = reinterpret_cast<const uint8_t*>(chunk.constData());
                return reader->feed(std::span(b, static_cast<std::size_t>(chunk.size())));
            };
            connect(s, &QLocalSocket::readyRead, s, [s, take] {
                if (!take()) s->abort();
            });
            connect(s, &QLocalSocket::disconnected, this, [this, s, take, reader] {
                take();
                s->deleteLater();
                if (const auto fix = reader->finish())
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
