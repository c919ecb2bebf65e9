// The PID writer on its own thread, writing the whole table through a real link to the
// simulator: every frame crosses to the link's thread, goes out, and is acknowledged by the
// device before the next one. UDP on 127.0.0.1 and a pty pair, one case each.
#include <gtest/gtest.h>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "protocol/command_sender.h"
#include "qt_test_support.h"
#include "recording_hooks.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;

namespace {

struct LinkCase {
    const char* name;
    std::string_view mode;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class PidWriterLinkTest : public ::testing::TestWithParam<LinkCase> {
protected:
    // Starts the simulator on the case's transport and opens the link to it.
    void openToSimulator() {
        LinkSettings s;
        if (GetParam().mode == link_mode::UDP) {
            ASSERT_TRUE(device.startUdp(0)) << device.errorString().toStdString();
            s = zyr::test::loopbackUdp(device.udpPort());
        } else {
            ASSERT_TRUE(device.startPty()) << device.errorString().toStdString();
            s.rdg_linkmode = std::string(GetParam().mode);
            s.nrDeviceBox_com = device.ptyPath().toStdString();
        }
        links.setSettings(s);
        links.btn_linkClick();
        ASSERT_TRUE(links.Link_OK()) << links.lastOpenFailure().detail;
    }

    RecordingHooks hooks;
    Station station{hooks};
    sim::Simulator device;  // telemetry keeps flowing while the writer waits for replies
    LinkManager links{station, std::make_unique<FakeHidBackend>()};
};

TEST_P(PidWriterLinkTest, TheWholeTableIsAcknowledgedFrameByFrame) {
    openToSimulator();
    PidTable table{};
    for (int g = 0; g < 18; ++g) {
        for (int t = 0; t < 3; ++t) {
            table[g][t] = static_cast<uint16_t>(1000 * t + 37 * g + 1);
        }
    }
    CommandSender sender(station, links.sendFunction());
    sender.DATA_SEND_SET(table);
    ASSERT_TRUE(waitUntil([&] { return !sender.writerRunning(); }, 20000));

    std::vector<std::string> acknowledged, expected;
    for (const auto& line : hooks.logSnapshot())
        if (line.ends_with("发送成功！")) acknowledged.push_back(line);
    for (int n = 1; n <= 6; ++n) expected.push_back("PID数据帧" + std::to_string(n) + "发送成功！");
    EXPECT_EQ(acknowledged, expected);
    EXPECT_EQ(device.withDevice([](sim::SimDevice& d) { return d.pid; }), table);
    for (int n = 0; n < 6; ++n)
        EXPECT_GE(device.withDevice([n](sim::SimDevice& d) { return d.framesReceived[host::PID1 + n]; }), 1)
            << "PID frame " << n + 1;
    EXPECT_TRUE(links.Link_OK());
}

INSTANTIATE_TEST_SUITE_P(Links, PidWriterLinkTest,
                         ::testing::Values(LinkCase{"Udp", link_mode::UDP}, LinkCase{"Serial", link_mode::COM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
