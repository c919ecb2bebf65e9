// Typed station events for the pages. The station reports through one hooks interface;
// StationEvents is that interface for the window: it turns each report into a Qt signal,
// and a page connects to exactly the signals it needs. The shell's own page events (the
// status refresh tick, the clear button, the link opening and closing) are ShellEvents.
//
// Every signal is emitted on the thread that runs the receive road (the user-interface
// thread); connect with the default connection type. Views (QByteArrayView) are valid only
// during the call.
//
// Log lines may come from any thread (the PID writer): they go to the log function the
// shell sets, which must accept them from any thread.
#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "protocol/module_settings.h"
#include "protocol/station_hooks.h"

class StationEvents : public QObject, public zyr::StationHooks {
    Q_OBJECT
public:
    explicit StationEvents(QObject* parent = nullptr);

    // Shell services -----------------------------------------------------------------------
    // Richedit_AddLine of the shell; any thread. Without one, lines are dropped.
    void setLog(std::function<void(const QString&)> log);
    // Where a message box's text comes from: a message frame of the device (its text is
    // already in the log then), or anything else (the station's other reports, the pages).
    enum class MessageOrigin { Station, DeviceFrame };
    // A non-blocking message box of the shell. Without one, messages are dropped.
    void setMessageBox(std::function<void(const QString&, MessageOrigin)> show);
    void setMessageBox(std::function<void(const QString&)> show);
    // The pages that show module settings read from a device say so when they are created
    // (and no longer when they go): the station announces a read ("…读取成功！") only when
    // a page takes it. Connecting to a signal alone changes nothing.
    enum class ModuleSettings { RadioLink, Location };
    void setTakesModuleSettings(ModuleSettings kind, bool takes);
    void log(const QString& line) const;

    // zyr::StationHooks ----------------------------------------------------------------------
    void logLine(std::string_view text) override;
    void messageBox(std::string_view text) override;
    void versionLabels(const zyr::VersionLabels& labels) override;
    void pidFrameRead(int n, const zyr::PidTable& table) override;
    void pidReadComplete() override;
    void messageFrame(uint8_t id, uint8_t result) override;
    void iapReply(uint8_t command, uint8_t data1, uint16_t data2) override;
    void wavePoint(int slot, int32_t x, float y) override;
    void csvRowRequested() override;
    void gpsForward(std::span<const uint8_t> frame) override;
    void mavlinkChunk(std::span<const uint8_t> chunk) override;
    // True when a page takes them (setTakesModuleSettings): only then does the station show
    // the read message.
    bool radioLinkSettingsRead(const zyr::RadioLinkSettings& s) override;
    bool locationSettingsRead(const zyr::LocationSettings& s) override;
    bool locationSettings2Read(const zyr::LocationSettings2& s) override;
    void anchorActive(uint8_t bits) override;
    // Diagnostics only (zyrgs.protocol): each frame and each run of stray bytes.
    void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, zyr::FrameStatus status) override;
    void strayBytes(std::span<const uint8_t> bytes, zyr::StrayKind kind) override;

signals:
    // From the station
    void versionLabelsChanged(const zyr::VersionLabels& labels);
    // PID frame n (1 .. 6) was read back; `table` is the station's read-back table.
    void pidFrameReceived(int n, const zyr::PidTable& table);
    void pidReadCompleted();
    // Every message frame (0xEE), and the calibration completions among them (id 1 = the
    // accelerometer, 2 = the gyroscope, 3 = the compass).
    void replyMessage(int id, int result);
    void calibrationReported(int sensor);
    void iapReplied(int command, int data1, int data2);
    void wavePointStaged(int slot, int32_t x, float y);
    void csvRowTriggered();
    void gpsFrameReceived(QByteArrayView frame);
    void mavlinkChunkReceived(QByteArrayView chunk);
    void radioLinkSettingsReceived(const zyr::RadioLinkSettings& settings);
    void locationSettingsReceived(const zyr::LocationSettings& settings);
    void locationSettings2Received(const zyr::LocationSettings2& settings);
    void anchorBitsChanged(int bits);

private:
    std::function<void(const QString&)> log_;
    std::function<void(const QString&, MessageOrigin)> messageBox_;
    // The text of the message frame just reported, until its box is asked for.
    bool messageFramePending_ = false;
    std::string messageFrameText_;
    bool takesRadioLink_ = false;
    bool takesLocation_ = false;
};
