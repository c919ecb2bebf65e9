// The diagnostic categories a user switches on with QT_LOGGING_RULES to send a log of a link
// problem: silent by default, and with zyrgs.link on, a UDP session against the simulator
// is told from the opening to the bytes on the wire.
#include <gtest/gtest.h>

#include "category_log.h"
#include "fake_hid.h"
#include "link/link_manager.h"
#include "qt_test_support.h"
#include "recording_hooks.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;

namespace {

class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimConfig cfg;
        cfg.rateHz = 0;
        device = std::make_unique<sim::Simulator>(cfg);
        ASSERT_TRUE(device->startUdp(0)) << device->errorString().toStdString();
    }
    void session() {
        LinkSettings s;
        s.rdg_linkmode = "UDP";
        s.nbe_socket1_ip = {127, 0, 0, 1};
        s.nbe_socket1_host_port = device->udpPort();
        s.nbe_socket1_local_port = 0;
        links.setSettings(s);
        links.btn_linkClick();
        ASSERT_TRUE(links.Link_OK());
        ASSERT_TRUE(waitUntil([&] { return hooks.labelUpdates == 2; }));
        links.btn_linkClick();
        ASSERT_FALSE(links.Link_OK());
    }

    std::unique_ptr<sim::Simulator> device;
    RecordingHooks hooks;
    Station station{hooks};
    LinkManager links{station, std::make_unique<FakeHidBackend>()};
};

TEST_F(DiagnosticsTest, SilentUnlessSwitchedOn) {
    CategoryLog log{QString()};
    session();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DiagnosticsTest, TheLinkCategoryTellsTheSessionFromOpeningToClose) {
    CategoryLog log{QStringLiteral("zyrgs.link=true")};
    session();
    const auto all = log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.has("zyrgs.link", "opening UDP")) << all;
    EXPECT_TRUE(log.has("zyrgs.link", "UDP bound to port")) << all;
    EXPECT_TRUE(log.has("zyrgs.link", "open: ")) << all;
    // The version request, twice, byte for byte.
    EXPECT_EQ(log.lines().count(QStringLiteral("zyrgs.link: sent 6 bytes: AAAF0201A0FC")), 2) << all;
    EXPECT_TRUE(log.has("zyrgs.link", "received")) << all;
    EXPECT_TRUE(log.has("zyrgs.link", "closed")) << all;
    // Only the category switched on speaks.
    for (const QString& l : log.lines()) EXPECT_TRUE(l.startsWith(QLatin1String("zyrgs.link: "))) << l.toStdString();
}

}  // namespace
