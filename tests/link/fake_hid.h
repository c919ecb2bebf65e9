// A HID device behind the seam: records every output report and plays back input reports
// queued by the test, or fails on request as an unplugged device does.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "link/hid_backend.h"

namespace zyr::test {

struct FakeHidState {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::vector<uint8_t>> written;
    std::deque<std::vector<uint8_t>> input;
    std::size_t outputLength = 65;
    std::size_t inputLength = 65;
    bool refuseWrites = false;
    bool unplugged = false;
    bool open = false;

    void queueInput(std::vector<uint8_t> report) {
        {
            std::lock_guard lock(m);
            input.push_back(std::move(report));
        }
        cv.notify_all();
    }
    void unplug() {
        {
            std::lock_guard lock(m);
            unplugged = true;
        }
        cv.notify_all();
    }
    // Waits, without running the event loop, until the link's reader took every queued report.
    bool waitInputTaken(int ms) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return input.empty(); });
    }
    std::vector<std::vector<uint8_t>> writtenReports() {
        std::lock_guard lock(m);
        return written;
    }
};

class FakeHidDevice : public HidDevice {
public:
    explicit FakeHidDevice(std::shared_ptr<FakeHidState> s) : s_(std::move(s)) {
        std::lock_guard lock(s_->m);
        s_->open = true;
    }
    ~FakeHidDevice() override {
        std::lock_guard lock(s_->m);
        s_->open = false;
    }
    std::size_t outputReportLength() const override { return s_->outputLength; }
    std::size_t inputReportLength() const override { return s_->inputLength; }
    bool writeReport(std::span<const uint8_t> report) override {
        std::lock_guard lock(s_->m);
        if (s_->refuseWrites || s_->unplugged) return false;
        s_->written.emplace_back(report.begin(), report.end());
        return true;
    }
    int readReport(std::span<uint8_t> buffer, int timeoutMs) override {
        std::unique_lock lock(s_->m);
        s_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                        [&] { return !s_->input.empty() || s_->unplugged; });
        if (s_->unplugged) return -1;
        if (s_->input.empty()) return 0;
        const auto report = std::move(s_->input.front());
        s_->input.pop_front();
        s_->cv.notify_all();
        const std::size_t n = std::min(report.size(), buffer.size());
        std::copy_n(report.begin(), n, buffer.begin());
        return static_cast<int>(n);
    }

private:
    std::shared_ptr<FakeHidState> s_;
};

class FakeHidBackend : public HidBackend {
public:
    std::vector<HidDeviceInfo> devices;
    std::shared_ptr<FakeHidState> state = std::make_shared<FakeHidState>();
    bool refuseOpen = false;

    std::vector<HidDeviceInfo> enumerate() override { return devices; }
    // Each opened device gets the same state, so written reports add up over closing and
    // reopening. error is set only when the path is not in the list or refuseOpen is set.
    std::unique_ptr<HidDevice> open(const std::string& path, std::string& error) override {
        for (const auto& d : devices)
            if (d.path == path && !refuseOpen) return std::make_unique<FakeHidDevice>(state);
        error = "cannot open " + path;
        return nullptr;
    }
};

}  // namespace zyr::test
