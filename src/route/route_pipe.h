// The station's side of the route-planning link.
//
// Pipe_Init opens the report server the route program connects to; every chunk it reads from
// the program is logged as "getddata  dmz" and otherwise ignored. One program is served at a
// time; others wait their turn, at most `maxPeers` connections in all: more are closed at
// once, and said once in the log until every connection has gone.
//
// PipeClient_Dmz_TX forwards one GPS frame to the route program: one connection carries
// exactly one message. It never blocks the caller (the receive road): frames are queued, at
// most `maxPending` of them (the oldest is dropped when the program falls behind), and sent
// one after another from the event loop. When the program is not running a frame is dropped
// silently; a connection or write that fails for another reason is logged, once until the
// next frame gets through, so a broken link does not flood the log pane.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace zyr::route {

struct RoutePipeOptions {
    QString serverName;        // where the station listens (full name, see route_socket_names.h)
    QString plannerName;       // where the route program listens
    int maxPending = 64;       // frames waiting to be sent
    int sendTimeoutMs = 1000;  // bound on connecting and writing one message
    int readChunk = 256;       // bytes per report chunk
    int maxPeers = 8;          // connections to the report server, served or waiting
};

// Options with the two standard names.
RoutePipeOptions defaultRoutePipeOptions();

class RoutePipe : public QObject {
    Q_OBJECT
public:
    using LogFn = std::function<void(const QString&)>;
    explicit RoutePipe(LogFn log, RoutePipeOptions options = defaultRoutePipeOptions(), QObject* parent = nullptr);
    ~RoutePipe() override;

    // Creates the report server. On failure logs "Server 建立失败! <code>" and leaves the
    // report side off; the rest of the program is unaffected. True when listening.
    bool Pipe_Init();
    bool listening() const;

    // Queues a copy of `frame` for the route program.
    void PipeClient_Dmz_TX(QByteArrayView frame);

    // Counters, for tests, benchmarks and diagnosis.
    uint64_t delivered() const { return delivered_; }
    uint64_t skipped() const { return skipped_; }  // program not running
    uint64_t dropped() const { return dropped_; }  // queue full, or a failed send
    int pending() const { return static_cast<int>(queue_.size()) + (busy_ ? 1 : 0); }

signals:
    // A message reached the route program (written whole and the connection closed).
    void messageDelivered();
    // A report chunk arrived from the route program.
    void reportReceived(const QByteArray& chunk);

private:
    void startNext();
    void scheduleNext();
    void finish(bool ok);
    void fail(const QString& line);
    void onConnected();
    void onBytesWritten();
    void onError();
    void onDisconnected();
    void acceptNext();
    void serveNext();
    void readReports();

    LogFn log_;
    RoutePipeOptions options_;

    QLocalServer* server_ = nullptr;
    QLocalSocket* reporter_ = nullptr;   // the route program connected to our server
    std::deque<QLocalSocket*> waiting_;  // connected, served after reporter_
    bool peersLimitLogged_ = false;

    QLocalSocket* sender_ = nullptr;
    QTimer timeout_;
    std::deque<QByteArray> queue_;
    QByteArray inFlight_;
    qint64 written_ = 0;
    bool busy_ = false;
    bool connected_ = false;
    bool nextScheduled_ = false;
    bool failureLogged_ = false;
    uint64_t delivered_ = 0;
    uint64_t skipped_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace zyr::route
