// Joystick control end to end: a virtual joystick with scripted axes and buttons, the
// switch on, the real link manager over UDP on 127.0.0.1 to the simulated flight
// controller, which decodes the control frames it receives.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "control/control_page.h"
#include "fake_hid.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "page_rig.h"
#include "qt_test_support.h"
#include "sim/simulator.h"
#include "virtual_joystick.h"

using namespace zyr;
using namespace zyr::test;
using zyr::control::Channels;

namespace {

Channels lastAtDevice(sim::Simulator& device) {
    return device.withDevice([](sim::SimDevice& d) {
        Channels c{};
        if (!d.controlFrames.empty())
            for (std::size_t i = 0; i < c.size(); ++i) c[i] = d.controlFrames.back().ch[i];
        return c;
    });
}

std::size_t framesAtDevice(sim::Simulator& device) {
    return device.withDevice([](sim::SimDevice& d) { return d.controlFrames.size(); });
}

class ControlEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        device = std::make_unique<sim::Simulator>();
        ASSERT_TRUE(device->startUdp(0));
        ASSERT_TRUE(zyr::test::openLoopbackUdp(links, device->udpPort()));
        stick = std::make_unique<VirtualJoystick>("ZYR Flight Stick");
        ASSERT_TRUE(stick->attached());
        PageContext ctx = rig.context(dir.path() + QStringLiteral("/"));
        ctx.sendBytes = links.sendFunction();
        page = std::make_unique<TForm_control>(ctx, &host);
        host.show();
    }
    void TearDown() override {
        page.reset();
        stick.reset();
    }
    // Waits until the device's latest control frame carries `want`.
    bool deviceSees(const Channels& want) {
        return waitUntil([&] { return lastAtDevice(*device) == want; }, 5000);
    }

    QTemporaryDir dir;
    PageRig rig;
    std::unique_ptr<sim::Simulator> device;
    LinkManager links{rig.station, std::make_unique<FakeHidBackend>()};
    std::unique_ptr<VirtualJoystick> stick;
    QWidget host;
    std::unique_ptr<TForm_control> page;
};

TEST_F(ControlEndToEnd, DeviceReceivesChannelsThatFollowTheScript) {
    page->setFlyControl(true);
    ASSERT_TRUE(deviceSees({1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500}));

    struct Step {
        std::array<int, 6> axes;  // raw X, Y, Z, X rotation, Y rotation, Z rotation
        int button;               // held through the step, -1 none
        Channels want;
    };
    const Step script[] = {
        // Throttle up (Y back, reversed), yaw right, roll left, pitch forward.
        {{32767, 32767, -32768, -32768, 0, 0}, -1, {1000, 2000, 1000, 2000, 1500, 1500, 1500, 1500, 1500, 1500}},
        {{-16384, -32768, 16384, 16384, 0, 0}, -1, {2000, 1253, 1747, 1250, 1500, 1500, 1500, 1500, 1500, 1500}},
        // Button1 steps AUX1 once however long it is held.
        {{0, 0, 0, 0, 0, 0}, 0, {1500, 1500, 1500, 1500, 2000, 1500, 1500, 1500, 1500, 1500}},
        {{0, 0, 0, 0, 0, 0}, -1, {1500, 1500, 1500, 1500, 2000, 1500, 1500, 1500, 1500, 1500}},
        {{0, 0, 0, 0, 0, 0}, 0, {1500, 1500, 1500, 1500, 1000, 1500, 1500, 1500, 1500, 1500}},
    };
    for (std::size_t i = 0; i < std::size(script); ++i) {
        const Step& s = script[i];
        for (int a = 0; a < 6; ++a) stick->setAxis(a, s.axes[static_cast<std::size_t>(a)]);
        stick->setButton(0, s.button == 0);
        ASSERT_TRUE(deviceSees(s.want)) << "step " << i;
        // Held on: more frames pass and the channels stay.
        const std::size_t n = framesAtDevice(*device);
        ASSERT_TRUE(waitUntil([&] { return framesAtDevice(*device) >= n + 5; }));
        EXPECT_EQ(lastAtDevice(*device), s.want) << "step " << i;
        stick->setButton(0, false);
        ASSERT_TRUE(waitUntil([&] { return framesAtDevice(*device) >= n + 7; }));
    }

    // Switched off: the frames stop.
    page->setFlyControl(false);
    const std::size_t stopped = framesAtDevice(*device);
    pump(100);
    EXPECT_LE(framesAtDevice(*device), stopped + 1) << "at most one frame still in flight";
}

TEST_F(ControlEndToEnd, PulledOutDuringControlTheDeviceSeesRestValues) {
    page->setFlyControl(true);
    stick->setAxis(0, 32767);
    stick->setAxis(3, 32767);
    stick->setButton(0, true);
    ASSERT_TRUE(deviceSees({1500, 2000, 1500, 1000, 2000, 1500, 1500, 1500, 1500, 1500}));
    stick->detach();
    ASSERT_TRUE(deviceSees({1500, 1500, 1500, 1500, 2000, 1500, 1500, 1500, 1500, 1500}));
    EXPECT_EQ(page->lbl_joy_state->text(), QStringLiteral("摇杆已断开"));

    // Plugged in again: used at once, frames follow it.
    VirtualJoystick again("ZYR Flight Stick");
    again.setAxis(0, -32768);
    ASSERT_TRUE(deviceSees({1500, 1000, 1500, 1500, 2000, 1500, 1500, 1500, 1500, 1500}));
    EXPECT_TRUE(page->lbl_joy_state->text().isEmpty());
    page.reset();
}

}  // namespace
