// TForm_mavlink, the MAVLink optical-flow monitor ("MavLink"): parses the raw link bytes the
// station hands over while the "MavLink" switch is on, and every 100 ms shows the last
// optical-flow values in a grid, the signal strength from lost packets, and how many
// packets were refused for their checksum.
#pragma once

#include "mavlink/mavlink_core.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class QLabel;
class QProgressBar;
class QTableWidget;
class QTimer;

class TForm_mavlink : public PageForm {
    Q_OBJECT
public:
    explicit TForm_mavlink(const PageContext& context, QWidget* parent = nullptr);

    static constexpr int kTimerIntervalMs = 100;

    void MAV_DATA_ANL(std::span<const uint8_t> data) { monitor_.MAV_DATA_ANL(data); }
    const zyr::mavlink::MavlinkMonitor& monitor() const { return monitor_; }
    zyr::mavlink::MavlinkMonitor& monitor() { return monitor_; }

    // One display tick: the grid, the bar and the checksum figure.
    void tmr_mavlinkTimer();
    void Grid_Show();

    QTimer* tmr_mavlink = nullptr;
    QProgressBar* RzProgressBar_xhqd = nullptr;
    QTableWidget* RzStringGrid_mavdata = nullptr;
    QLabel* lbl_crc_errors = nullptr;

private:
    PageContext ctx_;
    zyr::mavlink::MavlinkMonitor monitor_;
};
