// zyrgs-sim as a class: a simulated flight controller that speaks the device side of the
// protocol over UDP, a pty pair or a serial port. It runs on a thread of its own, so the
// window's demo mode and the tests can host it in-process without slowing their own
// event loop.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/sim_device.h"

class QThread;

namespace zyr::sim {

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
    // Starts the simulator's thread, which makes the transport with `make` and runs it.
    bool startTransport(const std::function<std::unique_ptr<SimTransport>()>& make);
    void run(const std::function<std::unique_ptr<SimTransport>()>& make);

    std::mutex mutex_;
    SimDevice device_;
    // The simulator's thread. Everything it shares with the caller's thread is handed over
    // under a std::mutex or by joining it, which the thread sanitizer sees (it cannot see
    // the locking inside Qt that queued calls and QThread::wait() use).
    std::thread thread_;
    std::mutex startMutex_;  // guards the start-up hand-over below
    std::condition_variable startChanged_;
    bool startDone_ = false;
    bool startOk_ = false;
    QThread* loopThread_ = nullptr;  // the thread as Qt knows it, while its event loop runs
    quint16 udpPort_ = 0;
    QString ptyPath_;
    QString error_;
};

}  // namespace zyr::sim
