#include "sim/simulator.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <thread>

#include "sim/sim_transport.h"

namespace zyr::sim {

// Lives on the simulator's thread: owns the transport and the timers and drives the device.
class SimRunner : public QObject {
public:
    SimRunner(std::mutex& mutex, SimDevice& device, std::unique_ptr<SimTransport> transport)
        : mutex_(mutex), device_(device), transport_(transport.release()) {
        transport_->setParent(this);
    }

    bool start(QString& error) {
        if (!transport_->open()) {
            error = transport_->errorString();
            return false;
        }
        connect(transport_, &SimTransport::received, this, &SimRunner::onReceived);
        clock_.start();
        double rate;
        {
            std::lock_guard lock(mutex_);
            rate = device_.config().rateHz;
        }
        if (rate > 0) {
            period_ = 1.0 / rate;
            tick_ = new QTimer(this);
            tick_->setTimerType(Qt::PreciseTimer);
            tick_->setInterval(std::max(1, static_cast<int>(std::floor(1000.0 * period_))));
            connect(tick_, &QTimer::timeout, this, &SimRunner::onTick);
            tick_->start();
        }
        replyTimer_ = new QTimer(this);
        replyTimer_->setSingleShot(true);
        replyTimer_->setTimerType(Qt::PreciseTimer);
        connect(replyTimer_, &QTimer::timeout, this, &SimRunner::flushReplies);
        return true;
    }

    SimTransport* transport() const { return transport_; }

private:
    double now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

    void onReceived(const QByteArray& bytes) {
        {
            std::lock_guard lock(mutex_);
            device_.receive(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()),
                            now());
        }
        flushReplies();
    }

    void onTick() {
        const double t = now();
        out_.clear();
        {
            std::lock_guard lock(mutex_);
            // Catch up with the clock, but after a long stall start afresh instead of bursting.
            if (t - nextTick_ > 100 * period_) nextTick_ = t;
            // No telemetry for nobody: every frame built is a frame sent.
            if (!transport_->hasPeer()) nextTick_ = t + period_;
            while (nextTick_ <= t) {
                device_.telemetryTick(nextTick_, out_);
                nextTick_ += period_;
            }
            device_.takeDueReplies(t, out_);
        }
        send();
        scheduleReplies();
    }

    void flushReplies() {
        out_.clear();
        {
            std::lock_guard lock(mutex_);
            device_.takeDueReplies(now(), out_);
        }
        send();
        scheduleReplies();
    }

    void scheduleReplies() {
        for (;;) {
            double due, linkRate;
            {
                std::lock_guard lock(mutex_);
                due = device_.nextReplyDue();
                linkRate = device_.config().linkRate;
            }
            if (due < 0) return;
            // An emulated link's replies are timed finer than a timer's milliseconds: the last
            // two milliseconds are waited out here.
            const double wait = due - now();
            if (linkRate <= 0.0 || wait > 0.002) {
                const double lead = linkRate > 0.0 ? 0.002 : 0.0;
                const int ms = std::max(0, static_cast<int>(std::ceil((wait - lead) * 1000.0)));
                if (!replyTimer_->isActive() || replyTimer_->remainingTime() > ms) replyTimer_->start(ms);
                return;
            }
            // Sleep through most of the wait (the CPU stays free for the station under test),
            // then spin the last fraction of a millisecond.
            if (wait > 0.0003) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.0002));
            while (now() < due) std::this_thread::yield();
            out_.clear();
            {
                std::lock_guard lock(mutex_);
                device_.takeDueReplies(now(), out_);
            }
            send();
        }
    }

    void send() {
        if (!out_.empty())
            transport_->write(
                QByteArray(reinterpret_cast<const char*>(out_.data()), static_cast<qsizetype>(out_.size())));
    }

    std::mutex& mutex_;
    SimDevice& device_;
    SimTransport* transport_;
    QElapsedTimer clock_;
    QTimer* tick_ = nullptr;
    QTimer* replyTimer_ = nullptr;
    double period_ = 0.02;
    double nextTick_ = 0.0;
    std::vector<uint8_t> out_;
};

Simulator::Simulator(const SimConfig& config) : device_(config) {}

Simulator::~Simulator() { stop(); }

bool Simulator::startTransport(const std::function<std::unique_ptr<SimTransport>()>& make) {
    stop();
    startDone_ = startOk_ = false;
    loopThread_ = nullptr;
    thread_ = std::thread([this, &make] { run(make); });
    std::unique_lock lock(startMutex_);
    startChanged_.wait(lock, [&] { return startDone_; });
    if (startOk_) return true;
    lock.unlock();
    thread_.join();
    return false;
}

void Simulator::run(const std::function<std::unique_ptr<SimTransport>()>& make) {
    QThread::currentThread()->setObjectName(QStringLiteral("zyrgs-sim"));
    // The loop first: it gives this thread the event dispatcher the transport's sockets need.
    QEventLoop loop;
    {
        // Made, run and destroyed on this thread.
        SimRunner runner(mutex_, device_, make());
        QString error;
        const bool ok = runner.start(error);
        {
            std::lock_guard lock(startMutex_);
            startDone_ = true;
            startOk_ = ok;
            if (!ok) error_ = error;
            if (ok) loopThread_ = QThread::currentThread();
        }
        startChanged_.notify_all();
        if (ok) {
            loop.exec();  // until stop() quits it
            // stop() wakes this loop while holding startMutex_: the wake-up is written to the
            // loop's descriptor, which goes with this thread, so let stop() finish first.
            std::lock_guard lock(startMutex_);
        }
    }
}

bool Simulator::startUdp(quint16 port, const QString& bindAddress) {
    UdpSimTransport* udp = nullptr;
    if (!startTransport([&] {
            auto t = std::make_unique<UdpSimTransport>(QHostAddress(bindAddress), port);
            udp = t.get();
            return t;
        }))
        return false;
    udpPort_ = udp->boundPort();
    return true;
}

bool Simulator::startPty() {
    PtySimTransport* pty = nullptr;
    if (!startTransport([&] {
            auto t = std::make_unique<PtySimTransport>();
            pty = t.get();
            return t;
        }))
        return false;
    ptyPath_ = pty->slavePath();
    return true;
}

bool Simulator::startSerial(const QString& device, int baud) {
    return startTransport([&] { return std::make_unique<SerialSimTransport>(device, baud); });
}

void Simulator::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(startMutex_);
        // QThread::quit() is safe from any thread, and a loop that has not started yet
        // returns at once.
        if (loopThread_) loopThread_->quit();
        loopThread_ = nullptr;
    }
    thread_.join();
}

}  // namespace zyr::sim
