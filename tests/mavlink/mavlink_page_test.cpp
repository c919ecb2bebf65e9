// The MAVLink monitor page: the grid, the bar and the checksum figure from chunks the
// station hands over, and end to end from the simulator's MAVLink stream over UDP.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "mavlink/mavlink_page.h"
#include "mavlink_fixture.h"
#include "page_rig.h"
#include "qt_test_support.h"
#include "screenshot.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;

namespace {

using Bytes = std::vector<uint8_t>;

// The tests push MAVLink bytes into the station through DATA_ANL, then read the page's monitor
// and, once its timer handler has run, the widgets. The sSlider_mavlink option decides whether
// bytes reach the page at all. One test calls the timer handler by hand, so its figures do not
// depend on the clock; the end-to-end test starts the real timer and waits for the simulator's
// stream. cellText gives an empty string for a cell without an item, so unused cells can be
// compared like the others.
QString cellText(QTableWidget* g, int row, int column) {
    const QTableWidgetItem* item = g->item(row, column);
    return item ? item->text() : QString();
}

class MavlinkPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(1100, 600);
        page = std::make_unique<TForm_mavlink>(rig.context(), &host);
        page->resize(host.size());
        host.show();
    }
    // Members are destroyed in reverse order: the page goes first and leaves its parent's child
    // list, so host does not delete it a second time, and rig outlives the page that uses its
    // context.
    PageRig rig;
    QWidget host;
    std::unique_ptr<TForm_mavlink> page;
};

TEST_F(MavlinkPageTest, ControlsAsLaidOut) {
    QTableWidget* g = page->RzStringGrid_mavdata;
    EXPECT_EQ(g->rowCount(), 10);
    EXPECT_EQ(g->columnCount(), 100);
    EXPECT_EQ(g->columnWidth(57), 120);
    EXPECT_EQ(g->height(), 217);
    EXPECT_EQ(page->tmr_mavlink->interval(), 100);
    EXPECT_FALSE(page->tmr_mavlink->isActive()) << "off until the MavLink switch turns it on";
    EXPECT_EQ(page->RzProgressBar_xhqd->maximum(), 100);
    EXPECT_NE(page->findChild<QLabel*>("lbl_xhqd"), nullptr);
}

TEST_F(MavlinkPageTest, ChunksReachTheGridOnlyWhileSwitchedOn) {
    const Bytes flow = mav::v1(mav::OPTICAL_FLOW(), 1, {{"flow_comp_m_x", 0.1}, {"flow_x", -5}, {"quality", 99}});
    rig.station.DATA_ANL(flow);
    EXPECT_EQ(page->monitor().flowPackets, 0u) << "switch off: nothing handed over";

    rig.station.options.sSlider_mavlink = true;
    // The packet is cut in the middle, so the parser has to keep its state from one chunk to the
    // next.
    rig.station.DATA_ANL(Bytes(flow.begin(), flow.begin() + 20));
    rig.station.DATA_ANL(Bytes(flow.begin() + 20, flow.end()));
    rig.station.DATA_ANL(mav::v1(mav::OPTICAL_FLOW_RAD(), 2, {{"temperature", -40}, {"integration_time_us", 3e9}}));
    Bytes bad = mav::v1(mav::OPTICAL_FLOW(), 3, {{"flow_x", 1000}});
    // Byte 22 lies in the payload, behind the six header bytes, so the frame keeps its length and
    // only the checksum fails.
    bad[22] ^= 0xFF;
    rig.station.DATA_ANL(bad);
    // The bar shows 100 minus this figure, and the handler then lowers it by 2: 30 gives a bar of
    // 70 and leaves 28.
    page->monitor().MAV_DATA_LOST = 30;
    page->tmr_mavlinkTimer();

    QTableWidget* g = page->RzStringGrid_mavdata;
    EXPECT_EQ(cellText(g, 1, 0), "flow_comp_m_x");
    // 0.1 is carried as a float; widened to double and shown with 15 significant digits it reads
    // like this.
    EXPECT_EQ(cellText(g, 1, 1), "0.100000001490116");
    EXPECT_EQ(cellText(g, 4, 1), "-5") << "the corrupted packet changed nothing";
    EXPECT_EQ(cellText(g, 7, 1), "99");
    // Items run down ten rows and then move to the next name and value columns, so item 9 is at
    // row 9, column 0 and item 17 at row 7, column 2. The value 3000000000 exceeds a signed 32-bit
    // integer, so it must be handled as unsigned.
    EXPECT_EQ(cellText(g, 9, 0), "integration_time_us");
    EXPECT_EQ(cellText(g, 9, 1), "3000000000");
    EXPECT_EQ(cellText(g, 7, 2), "temperature");
    EXPECT_EQ(cellText(g, 7, 3), "-40");
    EXPECT_EQ(cellText(g, 0, 4), "") << "20 items in two column pairs";
    EXPECT_EQ(page->RzProgressBar_xhqd->value(), 70);
    EXPECT_EQ(page->monitor().MAV_DATA_LOST, 28);
    EXPECT_EQ(page->lbl_crc_errors->text(), "1");

    g->setCurrentCell(9, 1);
    EXPECT_EQ(g->toolTip(), "3000000000") << "the hint shows the selected cell";
}

TEST(MavlinkEndToEnd, ShowsTheSimulatorsFlowValues) {
    sim::SimConfig cfg;
    cfg.mavlink = true;
    cfg.rateHz = 100;
    sim::Simulator device(cfg);
    // Port 0 lets the system pick a free port, which udpPort() reports below.
    ASSERT_TRUE(device.startUdp(0));
    PageRig rig;
    LinkManager links{rig.station, std::make_unique<FakeHidBackend>()};
    rig.send = links.sendFunction();
    ASSERT_TRUE(zyr::test::openLoopbackUdp(links, device.udpPort()));
    QWidget host;
    host.resize(1100, 600);
    // Declared after host so that it is destroyed first; otherwise host would try to delete a
    // child living on the stack.
    TForm_mavlink page(rig.context(), &host);
    page.resize(host.size());
    host.show();
    rig.station.options.sSlider_mavlink = true;
    page.tmr_mavlink->start();
    rig.commands.DATA_SEND_COMMAND_02(cmd::REQ_VERSION);  // the simulator answers whoever spoke last

    ASSERT_TRUE(
        waitUntil([&] { return page.monitor().flowRadPackets >= 60 && page.monitor().heartbeats >= 1; }, 15000));
    // A separate wait, because the bar follows only on timer ticks and can lag behind the packet
    // counters.
    ASSERT_TRUE(waitUntil([&] { return page.RzProgressBar_xhqd->value() == 100; }));
    const auto& m = page.monitor();
    EXPECT_EQ(m.checksumErrors, 0u);
    QTableWidget* g = page.RzStringGrid_mavdata;
    EXPECT_EQ(cellText(g, 9, 1), "20000");
    EXPECT_EQ(cellText(g, 5, 3), "20000");
    EXPECT_EQ(cellText(g, 7, 3), "2500");
    EXPECT_NE(cellText(g, 0, 1), "0");
    const int quality = cellText(g, 7, 1).toInt();
    EXPECT_GE(quality, 150);
    EXPECT_LE(quality, 250);
    EXPECT_EQ(m.MAV_DATA_optical_flow.ground_distance, m.MAV_DATA_optical_flow_rad.distance);
    saveScreenshot(&host, QStringLiteral("mavlink"));
}

}  // namespace
