// One link to the device, whatever carries it: the interface the link manager drives.
//
// A link opens from the settings group (and, for HID, the device picked in the list),
// writes byte streams, closes, and says what the link button and the status bar show while
// it is open. Received bytes and a failure while open (the adapter pulled, the device gone)
// are handed to onReceive / onFailure on the thread the link lives on; a link that reads on
// a thread of its own posts them to that thread first.
//
// Everything kind-specific stays inside the link: how a failure to open is explained (the
// error kind, the log line, the device node whose permissions may be the cause), what a
// refused write means (the link is gone, or only this datagram failed), and which settings
// still apply while open.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "link/access_diagnosis.h"
#include "link/hid_backend.h"
#include "link/hid_device_table.h"
#include "link/link_settings.h"
#include "link/link_texts.h"
#include "protocol/telemetry.h"

namespace zyr {

// Why the last attempt to open a link failed.
struct LinkOpenFailure {
    enum class Kind { None, NotFound, PermissionDenied, Busy, BadSetting, Other };
    Kind kind = Kind::None;
    std::string detail;  // the system's reason
    std::string advice;  // for PermissionDenied: what applies and how to fix it (English)
};

// What a link may need to open. Each kind reads its own part.
struct LinkOpenRequest {
    const LinkSettings& settings;
    const HidDeviceInfo* hidDevice = nullptr;  // the device picked in the HID list, if any
    HidIdentity hidIdentity;                   // its name and ids as the list shows them
};

// A failed opening as the link explains it; the manager turns it into LinkOpenFailure,
// the log line, the general error display and the permission diagnosis.
struct LinkOpenError {
    LinkOpenFailure::Kind kind = LinkOpenFailure::Kind::Other;
    std::string detail;         // the system's reason
    std::string logLine;        // for the log pane; empty: the failure is silent there
    bool generalError = false;  // `detail` goes to the general error display (a bad setting)
    // A device node that could not be opened; when its permissions deny this account, the
    // permission diagnosis replaces `kind`.
    std::string deviceNode;
    DeviceKind deviceKind = DeviceKind::Serial;
};

// What a refused write means.
struct LinkWriteFailure {
    std::string logLine;   // for the log pane
    bool linkLost = true;  // the link is closed and shown closed; false: only this write failed
};

class Link : public QObject {
    Q_OBJECT
public:
    using ReceiveFn = std::function<void(std::span<const uint8_t>)>;

    explicit Link(QObject* parent = nullptr) : QObject(parent) {}
    ~Link() override;

    // False with `error` filled when the link could not be opened; the link is closed then.
    virtual bool open(const LinkOpenRequest& request, LinkOpenError& error) = 0;
    // Writes all bytes, on the link's thread. False when they were refused; writeFailure()
    // says what that means.
    virtual bool write(std::span<const uint8_t> bytes) = 0;
    virtual LinkWriteFailure writeFailure() const = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // What the link button, the settings group and the status bar show while it is open.
    virtual LinkDisplay display() const = 0;

    // The settings group changed while the link is open; a link takes what still applies.
    virtual void settingsChanged(const LinkSettings&) {}
    // Devices came or went: false when this link's device is gone.
    virtual bool devicePresent() const { return true; }
    // How long one byte takes on the line, in seconds, for links with a fixed line rate (a
    // serial port); 0 for links that take a whole frame at once (UDP, HID).
    virtual double byteSeconds() const { return 0.0; }
    // The model the station decodes as while this link is open, when it is not the kind's
    // own (a replay decodes as the link its capture was made on).
    virtual std::optional<T_Link_Model> modelWhileOpen() const { return std::nullopt; }

    // Each received chunk, one call per receive event.
    ReceiveFn onReceive;
    // The link failed while open and is closed.
    std::function<void()> onFailure;
    // A line for the log pane, on the link's thread.
    std::function<void(const std::string&)> onLog;

protected:
    void received(std::span<const uint8_t> bytes) {
        if (onReceive) onReceive(bytes);
    }
    void failed() {
        if (onFailure) onFailure();
    }
    void logLine(const std::string& line) {
        if (onLog) onLog(line);
    }
};

}  // namespace zyr
