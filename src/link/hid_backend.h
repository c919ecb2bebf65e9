// The seam between the HID link and the HID library: a device list and open devices that
// read and write whole reports. The program uses hidapi (hidapi_backend.h); tests put a
// fake device behind the same interface.
//
// Reports cross this seam in the layout of the link, whatever the platform: byte 0 is the
// report id (0 for devices without numbered reports), then the report's data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zyr {

struct HidDeviceInfo {
    std::string path;  // what open() takes
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string manufacturer;
    std::string product;
    std::string serialNumber;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Length of every output report, report-id byte included (65 for 64-byte reports).
    virtual std::size_t outputReportLength() const = 0;
    // Length of the longest input report the device declares, report-id byte included; 0
    // when it declares none or it is not known.
    virtual std::size_t inputReportLength() const { return 0; }
    // Writes one whole output report. False when the device refused it.
    virtual bool writeReport(std::span<const uint8_t> report) = 0;
    // Waits up to `timeoutMs` for one input report and copies it into `buffer`. Returns its
    // length, 0 when none came in time, -1 when the device failed (unplugged). Called on the
    // link's reader thread while writeReport() may run on another thread.
    virtual int readReport(std::span<uint8_t> buffer, int timeoutMs) = 0;
    virtual std::string errorText() const { return {}; }
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    // nullptr on failure, with the reason in `error`.
    virtual std::unique_ptr<HidDevice> open(const std::string& path, std::string& error) = 0;
};

}  // namespace zyr
