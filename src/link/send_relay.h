// Runs a send on the link's thread for callers on any thread.
//
// A caller on the link's thread sends directly. A caller on another thread (the PID writer,
// the upgrade) queues the bytes for the link's thread and waits for the result. The wait can
// never hang:
//   - it is bounded (maxWait); a request that has not started by then is withdrawn, so it
//     is never sent late after its caller was told it failed;
//   - when the link closes, requests that have not started fail at once (cancelQueued);
//   - when the owner goes away, every waiting request fails and later ones fail at once
//     (shutdown), so a link thread that is itself blocked joining a worker lets it go.
// Requests from one thread keep their order.
//
// The requests travel in a queue under the relay's own mutex, and the link's thread is only
// woken through Qt's event queue: every hand-over is ordered by that mutex, which the thread
// sanitizer can see (it cannot see the locking inside an uninstrumented Qt).
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <span>

class QThread;

namespace zyr {

class SendRelay {
public:
    using SendFn = std::function<bool(std::span<const uint8_t>)>;

    // `owner` lives on the link's thread and calls shutdown() before it goes; `send` runs
    // on that thread.
    SendRelay(QObject* owner, SendFn send, std::chrono::milliseconds maxWait);

    bool send(std::span<const uint8_t> bytes);
    void cancelQueued();
    void shutdown();
    // Requests from other threads that are queued and whose senders still wait. A request
    // counts from the moment it is queued, so a test can hold the link's thread until then.
    std::size_t waiting() const;

    // On the link's thread: runs the queued requests, oldest first.
    void runQueued();

private:
    struct Request;
    void finish(const std::shared_ptr<Request>& r, bool result);

    QThread* ownerThread_;
    QObject* runner_;  // wakes runQueued() on the owner's thread; a child of the owner
    SendFn send_;
    std::chrono::milliseconds maxWait_;
    mutable std::mutex mutex_;  // guards waiting_, queue_ and closed_
    std::list<std::shared_ptr<Request>> waiting_;
    std::deque<std::shared_ptr<Request>> queue_;  // not yet taken by the link's thread
    bool closed_ = false;
};

}  // namespace zyr
