// The radio link page: against a recording command sender (what each button sends, the
// choices, the address question, a bad baud text, the read-back), and end to end against
// the simulated module over UDP.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "page_rig.h"
#include "protocol/frame.h"
#include "qt_test_support.h"
#include "radiolink/radiolink_core.h"
#include "radiolink/radiolink_page.h"
#include "screenshot.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;

namespace {

using Bytes = std::vector<uint8_t>;

// The default settings as a whole frame: AA AF, code 0x40, length 0x0F, fifteen payload bytes,
// then the low byte of the sum of everything before it (the bytes add up to 0x382, so 0x82).
// Payload byte n sits at frame index n + 4, which the tests below rely on. 0x0007A120 is baud
// 500000, 0x50 is channel 80, and 01 00 58 stands twice, as the local and the remote address
// 1.0.88.
const Bytes kDefaultFrame{0xAA, 0xAF, 0x40, 0x0F, 0x01, 0x00, 0x00, 0x07, 0xA1, 0x20,
                          0x00, 0x01, 0x00, 0x58, 0x01, 0x00, 0x58, 0x50, 0x0F, 0x82};

// Settings frames go in through rig.station, and what the page does in return is read from
// rig.sentFrames() and rig.boxes(). No link is open in this fixture, so a command gets no answer:
// a test that needs a read-back feeds it with readBack().
class RadioLinkPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(1100, 700);
        page = std::make_unique<TForm_radiolink>(rig.context(), &host);
        page->resize(host.size());
        host.show();
    }
    // A settings frame from the module.
    void readBack(const RadioLinkSettings& s) {
        const Bytes payload = s.encode();
        rig.station.DATA_ANL(buildDeviceFrame(dev::RADIOLINK_SET, payload));
    }
    // Takes raw payload bytes, so a test can feed a value of its own choosing, such as 2 in the
    // byte of the UART switch.
    void readBack(Bytes payload) { rig.station.DATA_ANL(buildDeviceFrame(dev::RADIOLINK_SET, payload)); }
    // A chosen button is marked through its palette: its Button colour equals the page's Highlight
    // colour. The choice can therefore be tested without a checked state.
    bool highlighted(QPushButton* b) const {
        return b->palette().color(QPalette::Button) == page->palette().color(QPalette::Highlight);
    }
    // Answers the address question.
    void answer(QMessageBox::StandardButton which) {
        // The click on Write returns while the question is still open, so the box has to be
        // awaited before it is used. A failed ASSERT leaves this helper but not the test that
        // called it.
        ASSERT_TRUE(waitUntil([&] { return page->questionBox() && page->questionBox()->isVisible(); }));
        QMessageBox* box = page->questionBox();
        EXPECT_EQ(box->windowTitle(), "警告！！！");
        EXPECT_EQ(box->text(), "本侧模块地址和对侧模块地址不同，不能正常通信，确定使用该设置吗？");
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        box->button(which)->click();
        // Waits until the page has let go of the box, because the callers look at the sent frames
        // and the settings straight afterwards.
        waitUntil([&] { return !page->questionBox(); });
    }

    PageRig rig;
    QWidget host;
    // The page is also a child widget of host. Declared after it, the page is destroyed first and
    // leaves host's child list; in the other order host would delete a widget this pointer still
    // owns.
    std::unique_ptr<TForm_radiolink> page;
};

TEST_F(RadioLinkPageTest, StartsWithTheDefaultsAndWriteDisabled) {
    EXPECT_EQ(page->windowTitle(), "ZYR数传模块");
    EXPECT_FALSE(page->btn_setWrite->isEnabled());
    EXPECT_EQ(page->btn_setWrite->text(), "写入模块设置");
    EXPECT_EQ(page->cbb_uart_baud->currentText(), "500000");
    EXPECT_EQ(page->trb_channel->value(), 80);
    EXPECT_EQ(page->trb_channel->maximum(), 125);
    EXPECT_EQ(page->trb_ard->value(), 15);
    EXPECT_EQ(page->trb_ard->maximum(), 15);
    EXPECT_EQ(page->nbe_laddr[2]->value(), 88);
    EXPECT_EQ(page->nbe_raddr[0]->value(), 1);
    EXPECT_FALSE(page->chk_enable_uart->isChecked());
    EXPECT_TRUE(highlighted(page->btn_txmode));
    EXPECT_FALSE(highlighted(page->btn_rxmode));
    EXPECT_TRUE(highlighted(page->btn_airspeed2m));
    EXPECT_FALSE(highlighted(page->btn_airspeed250k));
    EXPECT_EQ(page->findChild<QWidget*>("grp_laddr")->toolTip(), "模块本地地址，用于接收");
}

TEST_F(RadioLinkPageTest, ReadAndRestoreSendTheirCommands) {
    page->btn_setRead->click();
    page->btn_setReSet->click();
    page->btn_binup->click();
    const auto f = rig.sentFrames();
    ASSERT_EQ(f.size(), 2u) << "the firmware button does nothing";
    EXPECT_EQ(f[0], buildCommandFrame(host::ACK, cmd::REQ_RADIOLINK_SET));
    EXPECT_EQ(f[1], buildCommandFrame(host::ACK, cmd::REQ_RESTORE_DEFAULTS));
}

TEST_F(RadioLinkPageTest, ReadBackFillsTheControlsAndEnablesWrite) {
    Bytes p = RadioLinkSettings{}.encode();
    // Every field gets a value other than its default, so a control that the read-back missed
    // would still show the old one and fail.
    p[0] = 0;                                            // receiving master
    p[1] = 2;                                            // any non-zero: enabled
    // The baud is four bytes, high byte first: 0x00002580 is 9600.
    p[2] = 0x00, p[3] = 0x00, p[4] = 0x25, p[5] = 0x80;  // 9600
    p[6] = 1;                                            // 1M
    p[7] = 4, p[8] = 5, p[9] = 6;
    p[10] = 7, p[11] = 8, p[12] = 9;
    p[13] = 100, p[14] = 2;
    readBack(p);
    EXPECT_EQ(page->cbb_uart_baud->currentText(), "9600");
    EXPECT_TRUE(page->chk_enable_uart->isChecked());
    EXPECT_EQ(page->runMode(), 0);
    EXPECT_TRUE(highlighted(page->btn_rxmode));
    EXPECT_FALSE(highlighted(page->btn_txmode));
    EXPECT_EQ(page->airSpeed(), 1);
    EXPECT_TRUE(highlighted(page->btn_airspeed1m));
    EXPECT_EQ(page->nbe_laddr[0]->value(), 4);
    EXPECT_EQ(page->nbe_raddr[2]->value(), 9);
    EXPECT_EQ(page->trb_channel->value(), 100);
    EXPECT_EQ(page->trb_ard->value(), 2);
    EXPECT_TRUE(page->btn_setWrite->isEnabled());
    // The whole list is compared, so one settings frame must give exactly one box.
    EXPECT_EQ(rig.boxes(), std::vector<std::string>{"ZYR数传模块设置读取成功！"});
}

TEST_F(RadioLinkPageTest, WriteTakesTheChoicesFromThePage) {
    readBack(RadioLinkSettings{});
    // Written untouched after a read of the defaults, the settings must come out byte for byte as
    // kDefaultFrame.
    page->btn_setWrite->click();
    page->btn_rxmode->click();
    page->btn_airspeed250k->click();
    EXPECT_TRUE(highlighted(page->btn_airspeed250k));
    EXPECT_FALSE(highlighted(page->btn_airspeed2m));
    page->cbb_uart_baud->setEditText("115200");
    page->trb_channel->setValue(7);
    page->btn_setWrite->click();
    const auto f = rig.sentFrames();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0], kDefaultFrame);
    // Starts from the defaults and changes just the four edited fields, so the comparison also
    // proves that addresses, UART switch and retransfer value stay as they were read.
    RadioLinkSettings want;
    want.RLink_RunMode = 0;
    want.RLink_AirSpeed = 2;
    want.RLink_UartBaud = 115200;
    want.RLink_RFChannel = 7;
    EXPECT_EQ(f[1], radiolink::buildSettingsFrame(want));
    EXPECT_EQ(page->settings(), want);
}

TEST_F(RadioLinkPageTest, DifferentAddressesAskAndCancelWritesNothing) {
    readBack(RadioLinkSettings{});
    // The remote address becomes 1.0.89 against the local 1.0.88; one differing byte is enough to
    // raise the question.
    page->nbe_raddr[2]->setValue(89);
    page->trb_ard->setValue(4);
    page->btn_setWrite->click();
    answer(QMessageBox::Cancel);
    EXPECT_TRUE(rig.sentFrames().empty());
    EXPECT_EQ(page->settings(), RadioLinkSettings{}) << "nothing taken on Cancel";

    // No edit is repeated after Cancel, so the 89 and the 4 in the frame below show that the
    // controls kept what was typed.
    page->btn_setWrite->click();
    answer(QMessageBox::Ok);
    const auto f = rig.sentFrames();
    ASSERT_EQ(f.size(), 1u);
    // Index 16 is payload byte 12, the last byte of the remote address; index 18 is payload byte
    // 14, the value of trb_ard.
    EXPECT_EQ(f[0][16], 89);
    EXPECT_EQ(f[0][18], 4);
}

// Settings read while the address question is open do not replace what the operator typed:
// confirmed, the typed values are written; declined, the module's settings are shown.
TEST_F(RadioLinkPageTest, AReadBackDuringTheAddressQuestionWaitsForTheAnswer) {
    readBack(RadioLinkSettings{});
    RadioLinkSettings module;
    module.RLink_RFChannel = 50;
    for (QMessageBox::StandardButton which : {QMessageBox::Ok, QMessageBox::Cancel}) {
        SCOPED_TRACE(which == QMessageBox::Ok ? "Ok" : "Cancel");
        // The frame of the Ok pass is still in the list during the Cancel pass, so each pass
        // counts from its own start.
        const std::size_t sentBefore = rig.sentFrames().size();
        page->nbe_raddr[2]->setValue(89);
        page->trb_channel->setValue(7);
        page->btn_setWrite->click();
        // The question must be open before the module's frame arrives, or the read-back would
        // simply fill the controls and the case would not be tested.
        ASSERT_TRUE(waitUntil([&] { return page->questionBox() && page->questionBox()->isVisible(); }));
        readBack(module);
        EXPECT_EQ(page->trb_channel->value(), 7) << "not replaced under the question";
        EXPECT_EQ(page->nbe_raddr[2]->value(), 89);
        answer(which);
        const auto f = rig.sentFrames();
        if (which == QMessageBox::Ok) {
            ASSERT_EQ(f.size(), sentBefore + 1);
            EXPECT_EQ(f.back()[16], 89);
            EXPECT_EQ(f.back()[17], 7) << "the typed channel is written";
        } else {
            EXPECT_EQ(f.size(), sentBefore);
            EXPECT_EQ(page->trb_channel->value(), 50) << "declined: the module's settings are shown";
            // The module's set differs from the defaults in the channel alone, so its remote
            // address ends in 88 again.
            EXPECT_EQ(page->nbe_raddr[2]->value(), 88);
        }
    }
}

TEST_F(RadioLinkPageTest, ClosingTheLinkDisablesWriteUntilTheNextRead) {
    readBack(RadioLinkSettings{});
    ASSERT_TRUE(page->btn_setWrite->isEnabled());
    emit rig.shell.linkClosed();
    EXPECT_FALSE(page->btn_setWrite->isEnabled());
    readBack(RadioLinkSettings{});
    EXPECT_TRUE(page->btn_setWrite->isEnabled());
}

TEST_F(RadioLinkPageTest, ABadBaudSaysSoAndChangesNoField) {
    readBack(RadioLinkSettings{});
    rig.boxes();
    page->btn_rxmode->click();
    // Both addresses get the same change, 3.0.88, so the address question stays out of the way and
    // the click gets as far as the baud text.
    page->nbe_laddr[0]->setValue(3);
    page->nbe_raddr[0]->setValue(3);
    page->trb_channel->setValue(9);
    page->cbb_uart_baud->setEditText("115k");
    page->btn_setWrite->click();
    EXPECT_TRUE(rig.sentFrames().empty());
    // The first box is the success message of the read-back above, the second the complaint about
    // the baud.
    ASSERT_EQ(rig.boxes().size(), 2u);
    EXPECT_EQ(rig.boxes().back(), badBaudMessage("115k"));
    EXPECT_EQ(page->settings(), RadioLinkSettings{}) << "mode, addresses and channel keep their old values";
}

TEST_F(RadioLinkPageTest, ShowingThePageTakesAndShowsOneConsistentSet) {
    page->trb_channel->setValue(33);
    // Showing the page takes the controls into the settings, so the 33 typed above becomes the
    // stored channel.
    page->setShowing(true);
    EXPECT_EQ(page->settings().RLink_RFChannel, 33);
    page->setShowing(false);
    // With a baud text that is no number, the next showing can take nothing, not even the valid
    // channel 44, and both controls go back to the stored 33 and 500000.
    page->cbb_uart_baud->setEditText("x");
    page->trb_channel->setValue(44);
    page->setShowing(true);
    EXPECT_EQ(page->trb_channel->value(), 33) << "nothing taken, the controls show the fields again";
    EXPECT_EQ(page->cbb_uart_baud->currentText(), "500000");
}

// ----------------------------------------------------------------------------------------
// End to end: the real link manager over UDP to the simulated module.

class RadioLinkEndToEnd : public ::testing::Test {
protected:
    // The simulator has to be listening before udpPort() is asked for the port to connect to.
    // rig.send is replaced by the link's send function before the page is built, so the page's
    // commands travel over UDP. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        sim::SimConfig cfg;
        cfg.hardwareType = ZYR_DT_HW_RADIOLINK;
        cfg.rateHz = 20;
        device = std::make_unique<sim::Simulator>(cfg);
        ASSERT_TRUE(device->startUdp(0));
        rig.send = links.sendFunction();
        ASSERT_TRUE(zyr::test::openLoopbackUdp(links, device->udpPort()));
        host.resize(1100, 700);
        page = std::make_unique<TForm_radiolink>(rig.context(), &host);
        page->resize(host.size());
        host.show();
    }
    // Searches the whole list, since several boxes pile up during one test.
    bool boxShown(const std::string& text) {
        const auto b = rig.boxes();
        return std::find(b.begin(), b.end(), text) != b.end();
    }

    // links is built on rig.station, so rig is declared first and outlives it. The page comes last
    // and is destroyed before host, the link and the simulator.
    PageRig rig;
    LinkManager links{rig.station, std::make_unique<FakeHidBackend>()};
    std::unique_ptr<sim::Simulator> device;
    QWidget host;
    std::unique_ptr<TForm_radiolink> page;
};

TEST_F(RadioLinkEndToEnd, ReadChangeWriteAndReadBack) {
    // Run mode 0, baud 9600 and channel 12 all differ from the page's defaults, so the checks
    // after the read cannot pass on values the page started with.
    device->withDevice([](sim::SimDevice& d) {
        d.radioLink.run_mode = 0;
        d.radioLink.uart_baud = 9600;
        d.radioLink.channel = 12;
    });
    page->btn_setRead->click();
    ASSERT_TRUE(waitUntil([&] { return page->btn_setWrite->isEnabled(); }));
    EXPECT_TRUE(boxShown("ZYR数传模块设置读取成功！"));
    EXPECT_EQ(page->cbb_uart_baud->currentText(), "9600");
    EXPECT_EQ(page->trb_channel->value(), 12);
    EXPECT_EQ(page->runMode(), 0);

    page->btn_txmode->click();
    page->btn_airspeed1m->click();
    page->cbb_uart_baud->setEditText("256000");
    page->trb_channel->setValue(99);
    page->chk_enable_uart->setChecked(true);
    // All six address bytes become 42: the two addresses match, and Write goes out without the
    // question.
    for (QSpinBox* e : page->nbe_laddr) e->setValue(42);
    for (QSpinBox* e : page->nbe_raddr) e->setValue(42);
    page->btn_setWrite->click();
    // The success box ends the exchange with the module; reading the simulator's fields earlier
    // could still find the old values.
    ASSERT_TRUE(waitUntil([&] { return boxShown("ZYR数传模块设置成功！"); }));
    const auto onDevice = device->withDevice([](sim::SimDevice& d) { return d.radioLink; });
    EXPECT_EQ(onDevice.run_mode, 1);
    EXPECT_EQ(onDevice.air_speed, 1);
    EXPECT_EQ(onDevice.uart_baud, 256000u);
    EXPECT_EQ(onDevice.channel, 99);

    // Puts other values into the controls, so that 99 and 256000 can only come back from the
    // module.
    page->trb_channel->setValue(1);
    page->cbb_uart_baud->setEditText("1");
    page->btn_setRead->click();
    // Write has been enabled since the first read and would end the wait at once, so the channel
    // serves as the sign that the new answer has arrived.
    ASSERT_TRUE(waitUntil([&] { return page->trb_channel->value() == 99; }));
    EXPECT_EQ(page->cbb_uart_baud->currentText(), "256000");
    EXPECT_TRUE(page->chk_enable_uart->isChecked());
    EXPECT_EQ(page->nbe_raddr[1]->value(), 42);
    saveScreenshot(&host, QStringLiteral("radiolink"));

    page->btn_setReSet->click();
    EXPECT_TRUE(waitUntil([&] { return boxShown("ZYR数传模块恢复默认设置成功！"); }));
}

}  // namespace
