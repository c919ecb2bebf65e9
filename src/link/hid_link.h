// The USB HID link: writes the byte stream in output reports of the device's length and
// reads input reports on a thread of its own, handing the stream bytes of each one to the
// thread the link lives on.
#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "hid_backend.h"

namespace zyr {

class HidLink : public QObject {
    Q_OBJECT
public:
    HidLink(HidBackend& backend, QObject* parent = nullptr);
    ~HidLink() override;

    // False with `error` set when the device cannot be opened.
    bool open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const { return device_ != nullptr; }
    std::size_t outputReportLength() const { return device_ ? device_->outputReportLength() : 0; }

    // Writes the bytes in as many reports as they need. False at the first report refused.
    bool write(std::span<const uint8_t> bytes);
    std::string errorText() const { return device_ ? device_->errorText() : std::string(); }

    // The stream bytes of one input report (possibly none), one call per report.
    std::function<void(std::span<const uint8_t>)> onReceive;
    // The device stopped answering reads (unplugged).
    std::function<void()> onFailure;

private:
    void readLoop(HidDevice* device, quint64 session);
    void deliver(const std::vector<uint8_t>& report, quint64 session);

    HidBackend& backend_;
    std::unique_ptr<HidDevice> device_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
    quint64 session_ = 0;  // reports of an earlier opening are dropped
};

}  // namespace zyr
