#include "link/hid_link.h"

#include <QString>

#include <utility>

#include "link/hid_descriptor.h"
#include "link/hid_report.h"
#include "ui/log_categories.h"

namespace zyr {

namespace {
constexpr int kReadTimeoutMs = 50;                        // how soon the reader notices close()
constexpr std::size_t kReadBuffer = kMaxHidReportLength;  // the longest report a device may declare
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
    if (std::string why = hidReportLengthProblem(device_->outputReportLength(), device_->inputReportLength());
        !why.empty()) {
        device_.reset();
        error.kind = LinkOpenFailure::Kind::Other;
        error.detail = why;
        error.logLine = why;
        return false;
    }
    identity_ = request.hidIdentity;
    ++session_;
    stop_ = false;
    {
        std::lock_guard lock(inboxMutex_);
        dropped_ = 0;
    }
    dropLogged_ = false;
    qCInfo(lcLink).noquote() << "HID device" << QString::fromStdString(path) << "open, report lengths out"
                             << device_->outputReportLength() << "in" << device_->inputReportLength();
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
    // A report too short to carry a byte sends nothing: that is a failure, not a success.
    if (!bytes.empty() && hidReportCapacity(device_->outputReportLength()) == 0) return false;
    for (const auto& report : packHidReports(bytes, device_->outputReportLength()))
        if (!device_->writeReport(report)) return false;
    return true;
}

LinkWriteFailure HidLink::writeFailure() const { return {linkText(link_text::kSendFailed), true}; }

LinkDisplay HidLink::display() const {
    return hidLinkDisplay(identity_.lbl_hid_hwname, identity_.edt_hid_vid, identity_.edt_hid_pid);
}

void HidLink::readLoop(HidDevice* device, quint64 session) {
    std::vector<uint8_t> buf(kReadBuffer);
    while (!stop_) {
        const int n = device->readReport(buf, kReadTimeoutMs);
        if (n == 0) continue;
        if (n < 0) {
            post({session, true, {}});
            return;
        }
        post({session, false, std::vector<uint8_t>(buf.begin(), buf.begin() + n)});
    }
}

void HidLink::post(Inbound in) {
    std::lock_guard lock(inboxMutex_);
    // The end of the reader always gets in: it is the last thing posted.
    if (!in.failed && inbox_.size() >= kInboxLimit) {
        ++dropped_;
        return;
    }
    inbox_.push_back(std::move(in));
    // One wake-up when the inbox stops being empty; the link's thread takes all of it.
    if (inbox_.size() == 1) QMetaObject::invokeMethod(this, "takeInbox", Qt::QueuedConnection);
}

void HidLink::takeInbox() {
    std::deque<Inbound> got;
    std::size_t dropped = 0;
    {
        std::lock_guard lock(inboxMutex_);
        got.swap(inbox_);
        dropped = std::exchange(dropped_, 0);
    }
    if (dropped > 0) qCDebug(lcLink) << "HID inbox full:" << dropped << "reports dropped";
    if (dropped > 0 && !dropLogged_) {
        dropLogged_ = true;
        logLine(tr("HID接收队列已满，已丢弃%1个报告").arg(dropped).toStdString());
    }
    for (const Inbound& in : got) {
        // Checked for every report: a receive handler may close the link.
        if (in.session != session_) continue;
        if (in.failed) {
            qCInfo(lcLink) << "HID read failed: closing the device";
            close();
            failed();
            return;
        }
        received(hidReportStream(in.report));
    }
}

}  // namespace zyr
