// A stand-in for the route program's listening end: every connection is one message, kept
// in order of arrival.
#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include <vector>

namespace zyr::test {

// Gathers the bytes of each connection in its own buffer and adds them to messages when the peer
// disconnects, so a message appears only after its sender has closed. Everything runs from the
// event loop, which a test must keep turning; check listening first, as a failed listen shows
// nowhere else.
class PlannerServer : public QObject {
public:
    explicit PlannerServer(const QString& name) {
        server.setSocketOptions(QLocalServer::UserAccessOption);
        listening = server.listen(name);
        connect(&server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = server.nextPendingConnection()) {
                auto* buffer = new QByteArray;
                connect(s, &QLocalSocket::readyRead, s, [s, buffer] { buffer->append(s->readAll()); });
                connect(s, &QLocalSocket::disconnected, this, [this, s, buffer] {
                    // Picks up bytes still unread at the close.
                    buffer->append(s->readAll());
                    messages.push_back(*buffer);
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }

    QLocalServer server;
    bool listening = false;
    std::vector<QByteArray> messages;
};

}  // namespace zyr::test
