// zyrgs-sim as a class: a simulated flight controller that speaks the device side of the
// protocol over UDP, a pty pair or a serial port. It runs on a thread of its own, so the
// window's demo mode and the tests can host it in-process without slowing their own
// event loop.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sim_device.h"

class QThread;

namespace zyr::sim {

class SimRunner;
class SimTransport;

class Simulator : public QObject {
    Q_OBJECT
public:
    explicit Simulator(const SimConfig& config = {});
    ~Simulator() override;

    // Start one transport. Each returns false and sets errorString() on failure.
    // UDP: listens on 127.0.0.1 (or `bindAddress`) at `port` (0 picks a free port) and
    // answers whoever sent the last datagram.
    bool startUdp(quint16 port = 0, const QString& bindAddress = QStringLiteral("127.0.0.1"));
    // A pty pair: the station opens ptyPath().
    bool startPty();
    // An existing serial device.
    bool startSerial(const QString& device, int baud);
    void stop();

    quint16 udpPort() const { return udpPort_; }
    QString ptyPath() const { return ptyPath_; }
    QString errorString() const { return error_; }

    // The device, guarded for use from any thread. The callback runs with the device
    // locked; keep it short.
    template <typename F>
    auto withDevice(F&& f) {
        std::lock_guard lock(mutex_);
        return f(device_);
    }

private:
    bool startTransport(std::unique_ptr<SimTransport> t);

    std::mutex mutex_;
    SimDevice device_;
    QThread* thread_ = nullptr;
    SimRunner* runner_ = nullptr;  // lives on thread_
    quint16 udpPort_ = 0;
    QString ptyPath_;
    QString error_;
};

}  // namespace zyr::sim
