#include "link/hidapi_backend.h"

#include <hidapi/hidapi.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <mutex>

#include "link/hid_descriptor.h"

namespace zyr {

namespace {

// Devices that do not declare their reports are taken to have 64-byte ones.
constexpr std::size_t kDefaultReportLength = 65;

std::string utf8(const wchar_t* text) { return text ? QString::fromWCharArray(text).toStdString() : std::string(); }

void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] { hid_init(); });
}

// The report descriptor of an open device. hidapi 0.14 reads it on every platform; before
// that, Linux offers it in sysfs beside the hidraw node.
std::vector<uint8_t> reportDescriptor([[maybe_unused]] hid_device* dev, [[maybe_unused]] const std::string& path) {
#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
    std::vector<uint8_t> buf(HID_API_MAX_REPORT_DESCRIPTOR_SIZE);
    const int n = hid_get_report_descriptor(dev, buf.data(), buf.size());
    // A failed read (-1) becomes an empty descriptor; cast unchecked, it would ask for an enormous
    // resize.
    buf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return buf;
#else
    // For /dev/hidraw3 the node is hidraw3, which names the sysfs folder.
    const QString node = QFileInfo(QString::fromStdString(path)).fileName();
    QFile f(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(node));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    return {bytes.begin(), bytes.end()};
#endif
}

class HidapiDevice : public HidDevice {
public:
    HidapiDevice(hid_device* dev, const std::string& path) : dev_(dev) {
        const auto descriptor = reportDescriptor(dev, path);
        if (auto layout = parseHidReportDescriptor(descriptor); layout && layout->outputReportLength > 0) {
            outputLength_ = layout->outputReportLength;
            inputLength_ = layout->inputReportLength;
            numbered_ = layout->numberedReports;
        }
    }
    ~HidapiDevice() override { hid_close(dev_); }

    std::size_t outputReportLength() const override { return outputLength_; }
    std::size_t inputReportLength() const override { return inputLength_; }

    bool writeReport(std::span<const uint8_t> report) override {
        return hid_write(dev_, report.data(), report.size()) >= 0;
    }

    int readReport(std::span<uint8_t> buffer, int timeoutMs) override {
        if (buffer.size() < 2) return -1;
        // hidapi leaves out the report id of devices without numbered reports; put the 0
        // back so every report reaches the link in the same layout.
        if (numbered_) return hid_read_timeout(dev_, buffer.data(), buffer.size(), timeoutMs);
        // Reads one byte further in, keeping buffer[0] for the id. A 64-byte report returns 65; a
        // timeout (0) or an error (-1) passes unchanged, so a timeout is not taken for a one-byte
        // report.
        const int n = hid_read_timeout(dev_, buffer.data() + 1, buffer.size() - 1, timeoutMs);
        if (n <= 0) return n;
        buffer[0] = 0;
        return n + 1;
    }

    std::string errorText() const override { return utf8(hid_error(dev_)); }

private:
    hid_device* dev_;
    std::size_t outputLength_ = kDefaultReportLength;
    std::size_t inputLength_ = 0;
    bool numbered_ = false;
};

class HidapiBackend : public HidBackend {
public:
    HidapiBackend() { initOnce(); }

    std::vector<HidDeviceInfo> enumerate() override {
        std::vector<HidDeviceInfo> list;
        hid_device_info* all = hid_enumerate(0, 0);
        for (const hid_device_info* d = all; d; d = d->next) {
            HidDeviceInfo info;
            info.path = d->path ? d->path : "";
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.manufacturer = utf8(d->manufacturer_string);
            info.product = utf8(d->product_string);
            info.serialNumber = utf8(d->serial_number);
            list.push_back(std::move(info));
        }
        // Frees the strings too, which is why each entry was copied into info first.
        hid_free_enumeration(all);
        return list;
    }

    std::unique_ptr<HidDevice> open(const std::string& path, std::string& error) override {
        hid_device* dev = hid_open_path(path.c_str());
        if (!dev) {
            // There is no handle to ask after a failed opening, so the reason comes from hidapi's
            // global error.
            error = utf8(hid_error(nullptr));
            return nullptr;
        }
        return std::make_unique<HidapiDevice>(dev, path);
    }
};

}  // namespace

std::unique_ptr<HidBackend> makeHidapiBackend() { return std::make_unique<HidapiBackend>(); }

}  // namespace zyr
