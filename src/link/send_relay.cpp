#include "link/send_relay.h"

#include <QThread>

#include <condition_variable>
#include <vector>

namespace zyr {

namespace {

// Lives on the owner's thread and runs the relay's queue when woken. It is woken by name:
// the wake-up then carries nothing written by the sending thread.
class SendRelayRunner : public QObject {
    Q_OBJECT
public:
    SendRelayRunner(SendRelay& relay, QObject* owner) : QObject(owner), relay_(relay) {}
    Q_INVOKABLE void run() { relay_.runQueued(); }

private:
    SendRelay& relay_;
};

}  // namespace

struct SendRelay::Request {
    enum class State { Queued, Running, Done };
    std::mutex m;
    std::condition_variable cv;
    State state = State::Queued;
    bool result = false;
    std::vector<uint8_t> bytes;
};

SendRelay::SendRelay(QObject* owner, SendFn send, std::chrono::milliseconds maxWait)
    : ownerThread_(owner->thread()),
      runner_(new SendRelayRunner(*this, owner)),
      send_(std::move(send)),
      maxWait_(maxWait) {}

bool SendRelay::send(std::span<const uint8_t> bytes) {
    if (QThread::currentThread() == ownerThread_) {
        // Only the owner's thread closes the relay, so the flag cannot change under us.
        {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
        }
        return send_(bytes);
    }

    auto r = std::make_shared<Request>();
    r->bytes.assign(bytes.begin(), bytes.end());
    {
        // Queued and the owner's thread woken under the lock: shutdown() takes it too, so
        // the runner exists while we post, and the owner's thread takes the queue under it.
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        waiting_.push_back(r);
        queue_.push_back(r);
        // One wake-up per request that finds the queue empty; the runner empties it.
        if (queue_.size() == 1) QMetaObject::invokeMethod(runner_, "run", Qt::QueuedConnection);
    }

    bool result = false;
    {
        std::unique_lock lock(r->m);
        r->cv.wait_for(lock, maxWait_, [&] { return r->state != Request::State::Queued; });
        if (r->state == Request::State::Queued) {
            r->state = Request::State::Done;  // withdrawn: it will not be sent later
        } else {
            // Started: a write in progress ends on its own, so wait for its result.
            r->cv.wait(lock, [&] { return r->state == Request::State::Done; });
            result = r->result;
        }
    }
    std::lock_guard lock(mutex_);
    waiting_.remove(r);
    return result;
}

void SendRelay::runQueued() {
    for (;;) {
        std::shared_ptr<Request> r;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return;
            r = std::move(queue_.front());
            queue_.pop_front();
        }
        {
            std::lock_guard lock(r->m);
            if (r->state != Request::State::Queued) continue;  // withdrawn or cancelled
            r->state = Request::State::Running;
        }
        // Not under any lock: a failed write closes the link, which cancels the others.
        const bool ok = send_(r->bytes);
        {
            std::lock_guard lock(r->m);
            r->result = ok;
            r->state = Request::State::Done;
        }
        r->cv.notify_all();
    }
}

void SendRelay::finish(const std::shared_ptr<Request>& r, bool result) {
    {
        std::lock_guard lock(r->m);
        if (r->state != Request::State::Queued) return;
        r->result = result;
        r->state = Request::State::Done;
    }
    r->cv.notify_all();
}

void SendRelay::cancelQueued() {
    std::lock_guard lock(mutex_);
    for (const auto& r : waiting_) finish(r, false);
}

std::size_t SendRelay::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void SendRelay::shutdown() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (const auto& r : waiting_) finish(r, false);
    queue_.clear();
}

}  // namespace zyr

#include "send_relay.moc"
