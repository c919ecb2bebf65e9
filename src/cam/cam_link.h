// The two local sockets between the station and the camera program: the station serves
// reports on "Zyr_p_swj_cam", the camera program serves commands on "Zyr_p_cam". Both live
// in the user's private runtime folder and accept only the current user. Listening and
// sending are event-driven on the caller's thread, which never waits on the other program;
// messages are framed by the stream framer, so one read may carry several messages or part
// of one.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <span>

class QLocalServer;
class QLocalSocket;

namespace zyr::cam {

inline constexpr const char* kReportSocketName = "Zyr_p_swj_cam";
inline constexpr const char* kCommandSocketName = "Zyr_p_cam";

// The full socket name for one of the names above, in the user's private socket folder
// (see link/local_socket_names.h); empty when there is none.
QString socketPath(const char* name);

// A server of one kind of message. listen() creates the socket; a name left behind by a
// program that ended is taken over, a name another live program serves is refused.
class MessageServer : public QObject {
    Q_OBJECT
public:
    // `lengthOf` as for MessageStream: the length of the message a command byte starts.
    MessageServer(std::size_t (*lengthOf)(uint8_t), QObject* parent = nullptr);
    ~MessageServer() override;

    bool listen(const QString& path);
    bool isListening() const;
    // The error of the last failed listen(): the socket error code and its text.
    int errorCode() const { return errorCode_; }
    QString errorString() const { return errorString_; }
    int clientCount() const;
    // One peer at a time: while one is connected, another connection is closed at once
    // (its messages are not read). Off by default.
    void setSinglePeer(bool on) { singlePeer_ = on; }
    // At most this many peers at once (8 by default); a connection beyond is closed at once.
    void setMaxPeers(int n) { maxPeers_ = n; }

signals:
    // One whole message, on the thread that owns the server.
    void message(const QByteArray& bytes);
    // A connection was closed because a peer is connected; once per connected peer.
    void peerRefused();
    // A connection was closed because maxPeers are connected; once until all have gone.
    void peersLimited();

private:
    void accept();

    std::size_t (*lengthOf_)(uint8_t);
    QLocalServer* server_;
    int errorCode_ = 0;
    QString errorString_;
    bool singlePeer_ = false;
    QLocalSocket* peer_ = nullptr;
    bool refusalReported_ = false;
    int maxPeers_ = 8;
    int peers_ = 0;
    bool limitReported_ = false;
};

// The outcome of one message sent by MessageSender.
struct SendResult {
    enum Kind { Ok, NotFound, ConnectFailed, WriteFailed };
    Kind kind = Ok;
    int code = 0;  // the socket error code on failure
    int bytes = 0;
    uint64_t tag = 0;  // as given to send()
};

// Sends messages to a server, one connection per message, without ever waiting: send()
// connects and returns; the message is written once connected and the connection closed
// once it is written. A send that has not finished within the timeout fails, and a new send
// gives up one still under way (reported as failed), so a camera program that hangs costs
// the caller nothing and the newest message is the one that goes.
class MessageSender : public QObject {
    Q_OBJECT
public:
    MessageSender(const QString& path, int timeoutMs, QObject* parent = nullptr);
    ~MessageSender() override;

    void setTimeout(int ms) { timeoutMs_ = ms; }
    // Starts sending `message`; `tag` comes back in the result.
    void send(std::span<const uint8_t> message, uint64_t tag = 0);
    bool busy() const { return busy_; }

signals:
    // The result of a send, Ok once the whole message was written and the connection closed.
    // It may come before send() returns (no server, or one that takes the message at once).
    void finished(const zyr::cam::SendResult& result);

private:
    void onConnected();
    void onBytesWritten();
    void onDisconnected();
    void onError();
    void fail(SendResult::Kind kind, int code);
    void finish(const SendResult& result);

    QString path_;
    int timeoutMs_;
    QLocalSocket* socket_;
    QTimer timeout_;
    QByteArray inFlight_;
    uint64_t tag_ = 0;
    bool busy_ = false;
    bool connected_ = false;
};

// A client that stays connected to a server and reconnects every `retryMs` while it cannot.
class MessageClient : public QObject {
    Q_OBJECT
public:
    MessageClient(const QString& path, int retryMs, QObject* parent = nullptr);
    // Writes the message when connected; false otherwise (the message is dropped).
    bool send(std::span<const uint8_t> message);
    bool isConnected() const;

signals:
    void connectedChanged(bool connected);

private:
    void tryConnect();

    QString path_;
    QLocalSocket* socket_;
    int retryMs_;
};

}  // namespace zyr::cam
