// Runs a send on the link's thread for callers on any thread.
//
// A caller on the link's thread sends directly. A caller on another thread (the PID writer,
// the upgrade) posts the bytes to the link's thread and waits for the result. The wait can
// never hang:
//   - it is bounded (maxWait); a request that has not started by then is withdrawn, so it
//     is never sent late after its caller was told it failed;
//   - when the link closes, requests that have not started fail at once (cancelQueued);
//   - when the owner goes away, every waiting request fails and later ones fail at once
//     (shutdown), so a link thread that is itself blocked joining a worker lets it go.
// Requests from one thread keep their order.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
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

    // `owner` lives on the link's thread and must outlive every posted request or call
    // shutdown() first; `send` runs there.
    SendRelay(QObject* owner, SendFn send, std::chrono::milliseconds maxWait);

    bool send(std::span<const uint8_t> bytes);
    void cancelQueued();
    void shutdown();
    // Requests from other threads that are posted and whose senders still wait. A request
    // counts from the moment it is posted, so a test can hold the link's thread until then.
    std::size_t waiting() const;

private:
    struct Request;
    void finish(const std::shared_ptr<Request>& r, bool result);

    QObject* owner_;
    QThread* ownerThread_;
    SendFn send_;
    std::chrono::milliseconds maxWait_;
    mutable std::mutex mutex_;  // guards waiting_ and closed_
    std::list<std::shared_ptr<Request>> waiting_;
    bool closed_ = false;
};

}  // namespace zyr
