// The link manager: makes and owns the link the settings choose (serial, HID or UDP, from
// the kinds of link_kinds.h), opens and closes it (the link button), is the single send
// entry for every sender on any thread, hands every received chunk to the station's
// receive road on its own thread, and follows devices coming and going.
//
// The manager lives on the user-interface thread; its receive road runs there. The main
// window binds its controls to it: the settings group fills settings(), the port and HID
// lists read serialPorts() / hidDevices(), the button and status label follow
// displayChanged().
#pragma once

#include <QObject>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/access_diagnosis.h"
#include "link/hid_backend.h"
#include "link/hid_device_table.h"
#include "link/link.h"
#include "link/link_settings.h"
#include "link/link_texts.h"
#include "protocol/command_sender.h"
#include "protocol/station.h"

namespace zyr::capture {
struct Header;
}

namespace zyr {

class DeviceWatcher;
class LinkRecording;
class ReplayLink;
struct LinkKind;
class SendRelay;

class LinkManager : public QObject {
    Q_OBJECT
public:
    // How long a sender on another thread waits for the link's thread before giving up.
    static constexpr std::chrono::milliseconds kCrossThreadWait{5000};

    // `hid` is the HID library seam; nullptr uses hidapi.
    explicit LinkManager(Station& station, std::unique_ptr<HidBackend> hid = nullptr, QObject* parent = nullptr,
                         std::chrono::milliseconds crossThreadWait = kCrossThreadWait);
    ~LinkManager() override;

    // Settings group ----------------------------------------------------------------------
    const LinkSettings& settings() const { return settings_; }
    // May be called while open: only the UDP target port takes effect then.
    void setSettings(const LinkSettings& s);

    // Link button -------------------------------------------------------------------------
    void btn_linkClick();
    bool Link_OK() const { return station_.Link_OK.load(); }
    T_Link_Model Link_Model() const { return station_.Link_Model.load(); }
    const LinkDisplay& display() const { return display_; }
    // The UDP target address of the settings as text.
    const std::string& UDP_Socket1_ip() const { return UDP_Socket1_ip_; }
    const LinkOpenFailure& lastOpenFailure() const { return lastOpenFailure_; }
    // The local port the UDP link is bound to (useful when it was 0), or 0.
    quint16 udpLocalPort() const;

    // Sending -----------------------------------------------------------------------------
    // A periodic frame (the joystick's 0x03 every 20 ms, the camera's 0x20 every 50 ms), on
    // the link's thread. On a line with a fixed rate it never queues behind its own kind:
    // while the previous frame of this `kind` is still on its way to the line, this one is
    // skipped (false), and the first skip of each kind logs what rate the line would need.
    // Commands (DATA_SEND_BYTES) are never skipped.
    bool sendPeriodic(uint8_t kind, std::span<const uint8_t> bytes, int periodMs);
    // Any thread. False when no link is open or the write failed; on success TX_Count
    // grows by the byte count.
    bool DATA_SEND_BYTES(std::span<const uint8_t> bytes);
    // The terminal's sender: `hex` converts hex digits first. Logs "发送失败,请检查连接!!"
    // when nothing went out.
    bool DATA_SEND_STR(std::string_view text, bool hex);
    // DATA_SEND_BYTES as the command sender takes it; stays safe after the manager is gone.
    SendBytesFn sendFunction() const;
    // Sends from other threads posted to the link's thread and not finished yet.
    std::size_t pendingCrossThreadSends() const;

    // Device lists ------------------------------------------------------------------------
    const QStringList& serialPorts() const { return serialPorts_; }
    void nrDeviceBox_comDropDown();  // refreshes the serial port list
    const std::vector<HidDeviceInfo>& hidDevices() const { return hidDevices_; }
    int hidSelected() const { return hidSelected_; }
    void nrDeviceBox_hidDropDown();         // refreshes the HID device list
    void nrDeviceBox_hidChange(int index);  // the user picked a device: select and identify it
    bool Hid_DeviceScan();                  // identifies the selected device
    void btn_hid_scanClick();               // the search button
    const HidIdentity& hidIdentity() const { return hidIdentity_; }
    // Text of a device in the HID list.
    static QString hidDeviceText(const HidDeviceInfo& d);

    // Hot-plug ----------------------------------------------------------------------------
    // Device arrival or removal: refreshes the port list and closes a serial link whose
    // adapter is gone.
    void WMDeviceChange();
    // Starts following device changes in these folders (see DeviceWatcher).
    void watchDevices(const QStringList& folders);
    void watchDevices();

    // Received chunks go to the station's receive road unless a sink is set.
    void setReceiveSink(std::function<void(std::span<const uint8_t>)> sink) { receiveSink_ = std::move(sink); }

    // Recording --------------------------------------------------------------------------
    // The switch "记录原始数据": while on, every opening records the link's chunks, both
    // ways, to a new capture in `capturesFolder` (made when missing) until the link closes.
    // Switching it on while a link is open starts a capture now; off stops it.
    void setRecordRawData(bool on, const std::string& capturesFolder);
    bool recordRawData() const;
    // Records the open link to `path` from now until it closes (or stopRecording). False
    // with `error` when no link is open or the file cannot be made.
    bool startRecording(const std::string& path, std::string& error);
    // Records every later opening to `path` (replaced at each opening), from its first byte.
    void recordOpeningsTo(const std::string& path);
    // Why the last capture could not start or stopped early; empty when it did not.
    const std::string& recordingError() const;
    void stopRecording();
    bool recording() const;
    // The capture being written, or the last one.
    const std::string& recordingPath() const;
    // Name of a capture started at `when` (local time) on a link of `mode`.
    // The replay link while one is open, for its speed, pause and position controls.
    ReplayLink* replayLink() const;

    static std::string captureFileName(std::chrono::system_clock::time_point when, std::string_view mode);

    // Ends every cross-thread send now and refuses later ones. Call before joining threads
    // that may be sending; the destructor calls it too.
    void shutdown();

signals:
    void displayChanged(const zyr::LinkDisplay& display);
    void linkOpened();
    // The link is closed; pages disable their settings-write buttons.
    void linkClosed();
    void serialPortsChanged(const QStringList& ports);
    void hidDevicesChanged();
    void hidSelectionChanged(int index);
    void hidIdentityChanged(const zyr::HidIdentity& identity);
    // An error for the application's general error display (a baud rate that is not a
    // number).
    void generalError(const QString& text);
    // A capture was started or stopped (`path` empty when stopped).
    void recordingChanged(const QString& path);
    // The replay jumped: the views start afresh (the receive buffer already has).
    void replayJumped();
    // The replay's speed, pause or end changed.
    void replayStateChanged();

private:
    // Makes the link of `kind`, opens it and, when it does not open, records why.
    bool openLink(const LinkKind& kind);
    // On the link's thread: the write of DATA_SEND_BYTES.
    bool sendOnLinkThread(std::span<const uint8_t> bytes);
    // Receive handler: one DATA_ANL call per receive event.
    void deliver(std::span<const uint8_t> data);
    // The open link failed (write refused, adapter gone): close it as the button would.
    void closeAfterFailure();
    void showLinkState();
    void refreshSerialPorts();
    void refreshHidDevices();
    void recordPermissionProblem(const std::string& path, DeviceKind kind);
    // Starts the capture of the switch in its folder; logs when it cannot.
    void startAutoRecording();
    // The header of a capture of the open link, starting now.
    capture::Header captureHeader() const;
    // Whether the link open now may be recorded (a link is open, and it is not a replay).
    bool recordable(std::string& error) const;

    Station& station_;
    StationHooks& hooks_;
    std::unique_ptr<HidBackend> hidBackend_;
    // The link of the last opening (open, or closed until the next one); before hidBackend_
    // goes, as a HID link uses it.
    std::unique_ptr<Link> link_;
    // The line's schedule on a link with a fixed rate: when what was handed to it so far
    // will have left, and when the last periodic frame of each kind will have.
    std::chrono::steady_clock::time_point lineFreeAt_{};
    std::map<uint8_t, std::chrono::steady_clock::time_point> periodicEnd_;
    std::set<uint8_t> slowNoted_;
    std::shared_ptr<SendRelay> relay_;
    DeviceWatcher* watcher_ = nullptr;

    LinkSettings settings_;
    LinkDisplay display_;
    std::string UDP_Socket1_ip_;
    LinkOpenFailure lastOpenFailure_;
    QStringList serialPorts_;
    std::vector<HidDeviceInfo> hidDevices_;
    int hidSelected_ = -1;
    HidIdentity hidIdentity_;
    std::function<void(std::span<const uint8_t>)> receiveSink_;

    // Raw-data captures of the link (its own class; this one feeds it).
    std::unique_ptr<LinkRecording> recording_;
};

}  // namespace zyr
