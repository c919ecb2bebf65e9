// The main window's side of the station hooks: log lines to the log pane, non-blocking
// message boxes, version labels, waveform points to the waveform page, and the PID edit
// values (kept here, thread-safe, until the setup page holds them).
#pragma once

#include <array>
#include <mutex>

#include "station_hooks.h"

class TForm_main;

class AppHooks : public zyr::StationHooks {
public:
    explicit AppHooks(TForm_main& window) : window_(window) {}

    void logLine(std::string_view text) override;
    void messageBox(std::string_view text) override;
    void versionLabels(const zyr::VersionLabels& labels) override;
    void setPidEditValue(int group, int term, int value) override;
    int pidEditValue(int group, int term) override;
    void wavePoint(int slot, int32_t x, float y) override;

private:
    TForm_main& window_;
    std::mutex pidMutex_;
    std::array<std::array<int, 3>, 18> pid_{};
};
