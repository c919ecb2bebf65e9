// The two local sockets between the station and the camera program: the station serves
// reports on "Zyr_p_swj_cam", the camera program serves commands on "Zyr_p_cam". Both live
// in the user's private runtime folder and accept only the current user. Listening is
// event-driven on the caller's thread; messages are framed by the stream framer, so one
// read may carry several messages or part of one.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

class QLocalServer;
class QLocalSocket;

namespace zyr::cam {

inline constexpr const char* kReportSocketName = "Zyr_p_swj_cam";
inline constexpr const char* kCommandSocketName = "Zyr_p_cam";

// The full socket name for one of the names above: the runtime folder (XDG_RUNTIME_DIR,
// private to the user) and the name.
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

signals:
    // One whole message, on the thread that owns the server.
    void message(const QByteArray& bytes);

private:
    void accept();

    std::size_t (*lengthOf_)(uint8_t);
    QLocalServer* server_;
    int errorCode_ = 0;
    QString errorString_;
};

// Sends one message to a server: connect, write, close, each wait bounded by `timeoutMs`.
struct SendResult {
    enum Kind { Ok, NotFound, ConnectFailed, WriteFailed };
    Kind kind = Ok;
    int code = 0;  // the socket error code on failure
    int bytes = 0;
};
SendResult sendMessage(const QString& path, std::span<const uint8_t> message, int timeoutMs);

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
