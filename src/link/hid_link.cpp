#include "hid_link.h"

#include "hid_report.h"

namespace zyr {

namespace {
constexpr int kReadTimeoutMs = 50;       // how soon the reader notices close()
constexpr std::size_t kReadBuffer = 4096;  // larger than any report
}  // namespace

HidLink::HidLink(HidBackend& backend, QObject* parent) : QObject(parent), backend_(backend) {}

HidLink::~HidLink() { close(); }

bool HidLink::open(const std::string& path, std::string& error) {
    close();
    device_ = backend_.open(path, error);
    if (!device_) return false;
    ++session_;
    stop_ = false;
    reader_ = std::thread([this, dev = device_.get(), session = session_] { readLoop(dev, session); });
    return true;
}

void HidLink::close() {
    if (!device_) return;
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    ++session_;
    device_.reset();
}

bool HidLink::write(std::span<const uint8_t> bytes) {
    if (!device_) return false;
    for (const auto& report : packHidReports(bytes, device_->outputReportLength()))
        if (!device_->writeReport(report)) return false;
    return true;
}

void HidLink::readLoop(HidDevice* device, quint64 session) {
    std::vector<uint8_t> buf(kReadBuffer);
    while (!stop_) {
        const int n = device->readReport(buf, kReadTimeoutMs);
        if (n == 0) continue;
        if (n < 0) {
            QMetaObject::invokeMethod(
                this,
                [this, session] {
                    if (session == session_ && onFailure) onFailure();
                },
                Qt::QueuedConnection);
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, session, report = std::vector<uint8_t>(buf.begin(), buf.begin() + n)] { deliver(report, session); },
            Qt::QueuedConnection);
    }
}

void HidLink::deliver(const std::vector<uint8_t>& report, quint64 session) {
    if (session != session_ || !onReceive) return;
    onReceive(hidReportStream(report));
}

}  // namespace zyr
