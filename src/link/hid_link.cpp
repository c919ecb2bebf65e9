#include "hid_link.h"

#include "hid_report.h"

namespace zyr {

namespace {
constexpr int kReadTimeoutMs = 50;       // how soon the reader notices close()
constexpr std::size_t kReadBuffer = 4096;  // larger than any report
}  // namespace

HidLink::HidLink(HidBackend& backend, QObject* parent) : Link(parent), backend_(backend) {}

HidLink::~HidLink() { close(); }

bool HidLink::open(const LinkOpenRequest& request, LinkOpenError& error) {
    close();
    if (!request.hidDevice) {
        error.kind = LinkOpenFailure::Kind::NotFound;
        error.detail = "no HID device selected";
        return false;
    }
    const std::string& path = request.hidDevice->path;
    device_ = backend_.open(path, error.detail);
    if (!device_) {
        error.kind = LinkOpenFailure::Kind::Other;
        error.deviceNode = path;
        error.deviceKind = DeviceKind::Hid;
        return false;
    }
    identity_ = request.hidIdentity;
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

LinkWriteFailure HidLink::writeFailure() const { return {std::string(link_text::kSendFailed), true}; }

LinkDisplay HidLink::display() const {
    return hidLinkDisplay(identity_.lbl_hid_hwname, identity_.edt_hid_vid, identity_.edt_hid_pid);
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
                    if (session != session_) return;
                    close();
                    failed();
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
    if (session != session_) return;
    received(hidReportStream(report));
}

}  // namespace zyr
