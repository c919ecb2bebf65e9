// The USB HID link: writes the byte stream in output reports of the device's length and
// reads input reports on a thread of its own, handing the stream bytes of each one to the
// thread the link lives on.
//
// The reader puts reports in an inbox under the link's mutex and wakes the link's thread
// through Qt's event queue; the link's thread empties the inbox under the same mutex, so
// every hand-over is ordered by a lock the thread sanitizer can see. The inbox holds at most
// kInboxLimit reports: while the link's thread is held up, further reports are dropped and
// counted, and the first drop of an opening is logged with its count.
//
// A device whose descriptor declares a report longer than kMaxHidReportLength does not open.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "link/hid_backend.h"
#include "link/link.h"

namespace zyr {

class HidLink : public Link {
    Q_OBJECT
public:
    // `backend` outlives the link.
    static constexpr std::size_t kInboxLimit = 4096;  // reports waiting for the link's thread

    explicit HidLink(HidBackend& backend, QObject* parent = nullptr);
    ~HidLink() override;

    // Opens the device picked in the HID list.
    bool open(const LinkOpenRequest& request, LinkOpenError& error) override;
    void close() override;
    bool isOpen() const override { return device_ != nullptr; }
    // Writes the bytes in as many reports as they need. False at the first report refused:
    // the link is lost.
    bool write(std::span<const uint8_t> bytes) override;
    LinkWriteFailure writeFailure() const override;
    LinkDisplay display() const override;

    std::size_t outputReportLength() const { return device_ ? device_->outputReportLength() : 0; }
    std::string errorText() const { return device_ ? device_->errorText() : std::string(); }

private:
    // An input report, or the end of the reader (the device failed).
    struct Inbound {
        quint64 session;
        bool failed;
        std::vector<uint8_t> report;
    };

    void readLoop(HidDevice* device, quint64 session);
    void post(Inbound in);
    // On the link's thread: hands over what the reader put in the inbox.
    Q_INVOKABLE void takeInbox();

    HidBackend& backend_;
    std::unique_ptr<HidDevice> device_;
    HidIdentity identity_;  // what the list showed for the device, for the display
    std::atomic<bool> stop_{false};
    std::thread reader_;
    quint64 session_ = 0;  // reports of an earlier opening are dropped
    std::mutex inboxMutex_;
    std::deque<Inbound> inbox_;
    std::size_t dropped_ = 0;  // reports dropped since the last take, under inboxMutex_
    bool dropLogged_ = false;  // the first drop of this opening was logged
};

}  // namespace zyr
