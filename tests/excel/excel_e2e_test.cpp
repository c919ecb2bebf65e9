// The CSV page end to end: the simulated flight controller streams telemetry over UDP on
// 127.0.0.1 through the real link manager, and every trigger frame the device sent is one
// row in the file, also when the program closes in the middle of the recording.
#include <QCheckBox>

#include <map>

#include "excel_fixture.h"
#include "fake_hid.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;

namespace {

class ExcelEndToEnd : public ExcelPageTest {
protected:
    void SetUp() override {
        ExcelPageTest::SetUp();
        // User frame 1 of the simulator: Uint8, Int16, Uint16, Int32, Float into containers 1 .. 5.
        const int32_t types[] = {Uint8, Int16, Uint16, Int32, Float};
        for (int i = 0; i < 5; ++i) rig.station.userFrames.Frame_DataType[0][static_cast<std::size_t>(i)] = types[i];
        page->setRefreshInterval(20);
    }

    // Starts the device and opens the link to it; the device streams from the moment the
    // station first speaks to it.
    void connectDevice(double rateHz) {
        sim::SimConfig cfg;
        cfg.rateHz = rateHz;
        device = std::make_unique<sim::Simulator>(cfg);
        ASSERT_TRUE(device->startUdp(0));
        rig.send = links.sendFunction();
        ASSERT_TRUE(zyr::test::openLoopbackUdp(links, device->udpPort()));
    }
    // Stops the device and returns how many frames of each code it sent.
    std::map<uint8_t, uint64_t> stopDevice() {
        device->stop();
        return device->withDevice([](sim::SimDevice& d) { return d.telemetrySent; });
    }
    // The data lines of the file.
    std::vector<std::string> dataLines() const {
        auto l = lines();
        if (l.size() < 5) return {};
        return {l.begin() + 3, l.end() - 2};
    }

    LinkManager links{rig.station, std::make_unique<FakeHidBackend>()};
    std::unique_ptr<sim::Simulator> device;
};

TEST_F(ExcelEndToEnd, OneRowPerTriggerFrameTheDeviceSent) {
    const struct {
        const char* trigger;
        uint8_t code;
    } cases[] = {{"Angle-PIT", dev::STATUS}, {"MAG-Y", dev::SENSER}, {"User_Data4", dev::USER_FIRST}};
    check("ACC_Z");
    check("Angle_PIT");
    check("USER_DATA4");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        trigger(c.trigger);
        // Recording first, then the link: no frame of the device comes before the start.
        clickBegin();
        ASSERT_TRUE(page->recording());
        connectDevice(200);
        ASSERT_TRUE(waitUntil([&] { return page->writer().rows() >= 40; }, 10000)) << page->writer().rows();
        const uint64_t sent = stopDevice()[c.code];
        EXPECT_TRUE(waitUntil([&] { return page->writer().rows() >= sent; }, 5000));
        clickBegin();
        links.btn_linkClick();  // closes the link
        EXPECT_EQ(page->writer().rows(), sent);
        const auto rows = dataLines();
        EXPECT_EQ(rows.size(), sent);
        EXPECT_EQ(lines()[2], "USER_DATA4,ACC_Z,Angle_PIT,");
        // The device sends its time in ms as value 4 of user frame 1: it rises row by row.
        if (c.code == dev::USER_FIRST) {
            double last = -1;
            for (const std::string& r : rows) {
                const double v = std::stod(r.substr(0, r.find(',')));
                EXPECT_GT(v, last) << r;
                last = v;
            }
        }
    }
}

TEST_F(ExcelEndToEnd, ClosingTheProgramMidRecordingKeepsEveryRow) {
    check("GYR_Z");
    check("Angle_ROL");
    page->chk_timestamp->setChecked(true);
    trigger("Angle-ROL");
    clickBegin();
    connectDevice(250);
    // Long enough for rows to have gone to disk in blocks already.
    ASSERT_TRUE(waitUntil(
        [&] { return page->writer().bytes() > page->writer().pendingBytes() + 200 && page->writer().rows() >= 300; },
        15000));
    const uint64_t sent = stopDevice()[dev::STATUS];
    EXPECT_TRUE(waitUntil([&] { return page->writer().rows() >= sent; }, 5000));
    ASSERT_TRUE(page->recording());
    page->formClose();  // the main window's close sequence
    EXPECT_TRUE(idle());
    const auto rows = dataLines();
    EXPECT_EQ(rows.size(), sent);
    EXPECT_EQ(lines()[2], "时间戳,GYR_Z,Angle_ROL,");
    EXPECT_TRUE(fileText().ends_with(",\r\n\r\n"));
    // Time stamps never go back.
    double last = -1;
    for (const std::string& r : rows) {
        const double t = std::stod(r.substr(0, r.find(',')));
        EXPECT_GE(t, last);
        last = t;
    }
    links.btn_linkClick();
}

}  // namespace
