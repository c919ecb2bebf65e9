// The setup page end to end: the real link manager over UDP on 127.0.0.1 to the simulated
// flight controller, healthy, dropping replies, and silent.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "page_rig.h"
#include "qt_test_support.h"
#include "setup/setup_page.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;

namespace {

using Table = sim::PidValues;

// Runs the real page against a simulated controller over a local UDP link. Clicks leave through
// rig.send, which start() connects to the link manager, and replies come back through the station
// the links were built on. A test calls start() first, since page and device are null before it,
// then compares three views: the edits with shown(), the device's table with onDevice(), and the
// log. Replies arrive later than the click, so results are awaited with waitUntil() before they
// are compared.
class SetupEndToEnd : public ::testing::Test {
protected:
    void start(const sim::SimConfig& cfg = {}) {
        device = std::make_unique<sim::Simulator>(cfg);
        // Port 0 lets the system choose, so the device has to be listening before its port can be
        // given to the link.
        ASSERT_TRUE(device->startUdp(0));
        rig.send = links.sendFunction();
        ASSERT_TRUE(zyr::test::openLoopbackUdp(links, device->udpPort()));
        page = std::make_unique<TForm_set>(rig.context(), &host);
        host.show();
    }
    Table shown() const {
        Table t{};
        for (int g = 0; g < 18; ++g)
            for (int term = 0; term < 3; ++term)
                t[g][term] = static_cast<uint16_t>(page->pidEdit(g + 1, term)->value());
        // The page numbers its groups from 1 and the table from 0; the terms 0 to 2 are the same
        // in both.
        return t;
    }
    void show(const Table& t) {
        for (int g = 0; g < 18; ++g)
            for (int term = 0; term < 3; ++term) page->pidEdit(g + 1, term)->setValue(t[g][term]);
    }
    Table onDevice() {
        // Returns a copy, so a test can hold the state from before a write and compare it later.
        return device->withDevice([](sim::SimDevice& d) { return d.pid; });
    }
    void setOnDevice(const Table& t) {
        device->withDevice([&](sim::SimDevice& d) { d.pid = t; });
    }
    bool logged(const std::string& line) {
        const auto l = rig.logs();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    long countLogged(const std::string& prefix) {
        const auto l = rig.logs();
        return std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.starts_with(prefix); });
    }
    // Writes and waits for the writer; while it runs the page shows it busy, and a second
    // click starts nothing.
    bool writeAndWait() {
        page->btn_write_set->click();
        EXPECT_FALSE(page->btn_write_set->isEnabled()) << "busy";
        EXPECT_TRUE(page->prb_write->isVisible());
        page->btn_write_set->click();
        // The result tells that the writer ended, not that the write succeeded; callers check the
        // log for that. The page learns of the end a little later, hence the second wait for the
        // button.
        const bool done = waitUntil([&] { return !rig.commands.writerRunning(); }, 40000);
        EXPECT_TRUE(waitUntil([&] { return page->btn_write_set->isEnabled(); }));
        return done;
    }
    bool anyMarked() {
        for (int g = 1; g <= 18; ++g)
            for (int t = 0; t < 3; ++t)
                if (page->pidEditChanged(g, t)) return true;
        return false;
    }
    static Table pattern(int seed) {
        Table t{};
        for (int g = 0; g < 18; ++g)
            for (int term = 0; term < 3; ++term) t[g][term] = static_cast<uint16_t>(seed + 100 * g + 7 * term);
        t[17][2] = 40000;  // comes back from the device as a negative number
        return t;
    }

    PageRig rig;
    // Built from rig.station, so it must be declared after rig.
    LinkManager links{rig.station, std::make_unique<FakeHidBackend>()};
    std::unique_ptr<sim::Simulator> device;
    QWidget host;
    // Declared after host so that it is destroyed first and leaves its parent; the other way
    // round, host would delete it and the pointer would delete it again.
    std::unique_ptr<TForm_set> page;
};

TEST_F(SetupEndToEnd, ReadFillsAllEditsAndAWrittenTableReadsBackTheSame) {
    start();
    setOnDevice(pattern(11));
    page->btn_read_set->click();
    ASSERT_TRUE(waitUntil([&] { return shown() == pattern(11); }));
    EXPECT_TRUE(waitUntil([&] { return !rig.boxes().empty(); }));
    EXPECT_EQ(rig.boxes().back(), "PID读取完成！");
    ASSERT_TRUE(page->btn_write_set->isEnabled());
    EXPECT_FALSE(anyMarked());

    const Table edited = pattern(500);
    show(edited);
    EXPECT_TRUE(page->pidEditChanged(1, 0));
    EXPECT_FALSE(page->pidEditChanged(18, 2)) << "40000 in both tables";
    ASSERT_TRUE(writeAndWait());
    EXPECT_TRUE(logged("PID数据帧6发送成功！"));
    EXPECT_EQ(countLogged("发送PID数据帧1"), 1) << "one writer";
    // Six frames of three groups cover the 18 groups.
    EXPECT_EQ(page->prb_write->value(), 6);
    EXPECT_FALSE(anyMarked()) << "the device holds what was written";
    EXPECT_EQ(onDevice(), edited);

    // Zeros in the edits ensure that a match can only come from the device.
    show(Table{});
    page->btn_read_set->click();
    EXPECT_TRUE(waitUntil([&] { return shown() == edited; }));
}

TEST_F(SetupEndToEnd, DroppedAcknowledgementsAreRetriedAndTheWriteStillSucceeds) {
    sim::SimConfig cfg;
    cfg.dropReplies = 0.35;
    cfg.seed = 7;
    start(cfg);
    page->btn_read_set->click();
    const Table edited = pattern(3);
    show(edited);
    ASSERT_TRUE(writeAndWait());
    EXPECT_GE(countLogged("等待校验数据超时，重试"), 1);
    EXPECT_TRUE(logged("PID数据帧6发送成功！"));
    EXPECT_FALSE(logged("发送失败!"));
    // A frame whose reply was dropped has still arrived, so a retry stores the same values again.
    EXPECT_EQ(onDevice(), edited);
}

TEST_F(SetupEndToEnd, ASilentDeviceFailsTheFirstFrameAndLeavesTheEditsAlone) {
    sim::SimConfig cfg;
    cfg.silent = true;
    start(cfg);
    page->btn_read_set->click();
    ASSERT_TRUE(page->btn_write_set->isEnabled()) << "the request left, even if nobody answers";
    const Table before = onDevice();
    const Table edited = pattern(9);
    show(edited);
    ASSERT_TRUE(writeAndWait());
    std::vector<std::string> timeouts;
    for (const auto& l : rig.logs())
        if (l.starts_with("等待校验数据超时，重试")) timeouts.push_back(l);
    EXPECT_EQ(timeouts,
              (std::vector<std::string>{"等待校验数据超时，重试1", "等待校验数据超时，重试2", "等待校验数据超时，重试3",
                                        "等待校验数据超时，重试4", "等待校验数据超时，重试5"}));
    EXPECT_TRUE(logged("发送失败!"));
    EXPECT_FALSE(logged("PID数据帧1发送成功！"));
    // The prefix has no frame number, so one match means that frame 1 was announced once, retries
    // included, and frames 2 to 6 not at all.
    EXPECT_EQ(countLogged("发送PID数据帧"), 1) << "no later frame";
    EXPECT_EQ(shown(), edited);
    EXPECT_TRUE(page->pidEditChanged(1, 0)) << "still to be written";
    EXPECT_EQ(page->prb_write->value(), 0);
    // A silent device still takes frame 1 (it only never answers); groups 4 .. 18 never left.
    const Table after = onDevice();
    // Frame 1 carries groups 1 to 3, so the comparison starts at index 3.
    EXPECT_TRUE(std::equal(after.begin() + 3, after.end(), before.begin() + 3));
}

}  // namespace
