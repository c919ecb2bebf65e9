// The positioning page: against a recording command sender (the read-back, writing in
// order, the advanced-settings warning, the live values and anchor lights, the 3D view's
// mouse, the firmware button), and end to end against the simulated module over UDP.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "page_rig.h"
#include "protocol/frame.h"
#include "qt_test_support.h"
#include "radiolocation/radiolocation_page.h"
#include "scene3d/scene_view.h"
#include "screenshot.h"
#include "sim/simulator.h"
#include "ui/radio_group.h"
#include "ui/station_events.h"

using namespace zyr;
using namespace zyr::test;

namespace {

using Bytes = std::vector<uint8_t>;

// Frames from the module go in through feed(), and the page's reactions are read from its
// controls, rig.sentFrames(), rig.boxes() and shown. No link is open, so a command gets no answer
// unless the test feeds one.
class RadioLocationPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(1400, 800);
        PageContext ctx = rig.context(QString());
        // Set before the page is built from ctx, so that a request to bring another page to the
        // front ends up in shown, where a test can read it.
        ctx.showPage = [this](const QString& name) { shown.push_back(name); };
        page = std::make_unique<TForm_radiolocation>(ctx, &host);
        page->resize(host.size());
        host.show();
    }
    void feed(uint8_t code, const Bytes& payload) { rig.station.DATA_ANL(buildDeviceFrame(code, payload)); }
    // A lit anchor button has the page's Highlight colour, an unlit one the fixed grey that grey()
    // looks for. They are two separate checks, since not being lit does not prove that a button is
    // grey.
    bool lit(int i) const {
        return page->btn_anchor_state[static_cast<std::size_t>(i)]->palette().color(QPalette::Button) ==
               page->palette().color(QPalette::Highlight);
    }
    bool grey(int i) const {
        return page->btn_anchor_state[static_cast<std::size_t>(i)]->palette().color(QPalette::Button) ==
               QColor(128, 128, 128);
    }

    PageRig rig;
    QWidget host;
    std::vector<QString> shown;
    // Declared last, so the page is destroyed before its parent widget host, which would otherwise
    // delete it too, and before shown, which its showPage callback writes to.
    std::unique_ptr<TForm_radiolocation> page;
};

TEST_F(RadioLocationPageTest, StartsWithTheDefaults) {
    EXPECT_EQ(page->rgp_dwmMode->itemText(), "基站");
    EXPECT_EQ(page->rgp_dwmAnchorLocation->itemText(), "前左-FL");
    EXPECT_DOUBLE_EQ(page->num_width->value(), 5.0);
    EXPECT_DOUBLE_EQ(page->num_width->minimum(), 1.0);
    EXPECT_DOUBLE_EQ(page->num_length->maximum(), 300.0);
    EXPECT_DOUBLE_EQ(page->nbe_antdelay->value(), 309.20);
    EXPECT_EQ(page->cbb_uart_b->currentText(), "500000");
    EXPECT_TRUE(page->chk_anchor[0]->isChecked());
    EXPECT_FALSE(page->chk_anchor[1]->isChecked());
    EXPECT_TRUE(page->chk_out_dist->isChecked());
    EXPECT_TRUE(page->chk_out_loc->isChecked());
    EXPECT_FALSE(page->chk_out_dist_d->isEnabled());
    EXPECT_FALSE(page->chk_ins->isEnabled());
    EXPECT_FALSE(page->num_offset[0]->isEnabled());
    EXPECT_FALSE(page->btn_write_set->isEnabled());
    EXPECT_FALSE(page->trb_runmode->isEnabled());
    EXPECT_FALSE(page->nbe_antdelay->isEnabled());
    EXPECT_FALSE(page->cbb_uart_b->isEnabled());
    EXPECT_TRUE(page->trb_filter->isEnabled());
    EXPECT_TRUE(page->ct_ui->isActive());
    EXPECT_EQ(page->ct_ui->interval(), 200);
    EXPECT_EQ(page->btn_anchor_state[0]->text(), " A:1");
}

TEST_F(RadioLocationPageTest, ReadBackFillsTheControlsAndEnablesWrite) {
    page->btn_read_set->click();
    page->btn_default_set->click();
    EXPECT_EQ(rig.sentFrames(), (std::vector<Bytes>{buildCommandFrame(host::ACK, cmd::REQ_LOCATION_SET),
                                                    buildCommandFrame(host::ACK, cmd::REQ_RESTORE_DEFAULTS)}));
    // Byte 0 is the mode and byte 1 the anchor position, where 3 is BR. Width and length follow in
    // centimetres, high byte first: 0x03E8 is 1000, shown as 10.0 m, and 0x0258 is 600, shown as
    // 6.0 m.
    feed(dev::LOCATION_SET, {0x01, 0x03, 0x03, 0xE8, 0x02, 0x58, 0x00, 0x78});
    EXPECT_EQ(page->rgp_dwmMode->itemText(), "定位点");
    EXPECT_EQ(page->rgp_dwmAnchorLocation->itemText(), "后右-BR");
    EXPECT_DOUBLE_EQ(page->num_width->value(), 10.0);
    EXPECT_DOUBLE_EQ(page->num_length->value(), 6.0);
    EXPECT_FALSE(page->btn_write_set->isEnabled()) << "only the advanced settings enable writing";
    EXPECT_TRUE(rig.boxes().empty());

    // 0x2A has bits 1, 3 and 5 set, which ticks anchors 2, 4 and 6. Run mode 2 and filter 7
    // follow, then the antenna delay in hundredths: 0x7530 is 30000, shown as 300.00. After three
    // two-byte offsets comes the baud, 0x0003E800 or 256000. The last byte, 0x0C, sets bits 2 and
    // 3: the two position outputs on, the distances off.
    feed(dev::LOCATION_SET2,
         {0x2A, 0x02, 0x07, 0x75, 0x30, 0xFF, 0x6A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x01, 0x0C});
    EXPECT_TRUE(page->btn_write_set->isEnabled());
    EXPECT_EQ(rig.boxes(), std::vector<std::string>{"无线定位模块设置读取成功！"});
    EXPECT_FALSE(page->chk_anchor[0]->isChecked());
    EXPECT_TRUE(page->chk_anchor[1]->isChecked());
    EXPECT_TRUE(page->chk_anchor[5]->isChecked());
    EXPECT_EQ(page->trb_runmode->value(), 2);
    EXPECT_EQ(page->trb_filter->value(), 7);
    EXPECT_DOUBLE_EQ(page->nbe_antdelay->value(), 300.0);
    EXPECT_EQ(page->cbb_uart_b->currentText(), "256000");
    // The byte before the last is 1 in the frame above, and the box stays unticked all the same.
    EXPECT_FALSE(page->chk_ins->isChecked()) << "always shown unticked";
    EXPECT_FALSE(page->chk_out_dist->isChecked());
    EXPECT_TRUE(page->chk_out_loc->isChecked());
    EXPECT_TRUE(page->chk_out_loc_d->isChecked());
    // The offset is shown unsigned: 0xFF6A is 65386, so 653.86.
    EXPECT_DOUBLE_EQ(page->num_offset[0]->value(), 653.86);
}

TEST_F(RadioLocationPageTest, WriteSendsBothFramesBackToBackWithTheModulesOffsets) {
    feed(dev::LOCATION_SET, LocationSettings{}.encode());
    // Filled so that the write can be told from the defaults: three different offsets (FF6A, 0001,
    // 0002) and output byte 0x01, distances alone.
    feed(dev::LOCATION_SET2,
         {0x01, 0x00, 0x00, 0x78, 0xC8, 0xFF, 0x6A, 0x00, 0x01, 0x00, 0x02, 0x00, 0x07, 0xA1, 0x20, 0x00, 0x01});
    // Clears all anchors to reach the case of an empty anchor mask.
    for (QCheckBox* c : page->chk_anchor) c->setChecked(false);
    EXPECT_FALSE(page->chk_out_loc->isChecked()) << "the module reported distances only";
    page->chk_out_loc->setChecked(true);
    page->rgp_dwmAnchorLocation->setItemIndex(1);
    page->num_width->setValue(5);
    page->num_length->setValue(8);
    page->btn_write_set->click();
    const auto f = rig.sentFrames();
    ASSERT_EQ(f.size(), 2u);
    // Width and length go out in centimetres: 5 m is 500 or 0x01F4, 8 m is 800 or 0x0320. The
    // second byte is the anchor index 1 chosen above.
    EXPECT_EQ(f[0], buildHostFrame(host::LOCATION_SET, Bytes{0x02, 0x01, 0x01, 0xF4, 0x03, 0x20, 0x00, 0x00}));
    // Four header bytes, seventeen payload bytes and the sum. As in the radio link frame, payload
    // byte n is at index n + 4.
    ASSERT_EQ(f[1].size(), 22u);
    EXPECT_EQ(f[1][2], 0x3B);
    EXPECT_EQ(f[1][4], 0x01) << "no anchor ticked: FL";
    // The page ticks anchor 1 itself, so the controls agree with the mask that was sent.
    EXPECT_TRUE(page->chk_anchor[0]->isChecked());
    // Indexes 9 to 14 are the three offsets. They must survive a write bit for bit, although the
    // page shows the first one as 653.86.
    EXPECT_EQ((Bytes{f[1].begin() + 9, f[1].begin() + 15}), (Bytes{0xFF, 0x6A, 0x00, 0x01, 0x00, 0x02}))
        << "offsets go back as the module sent them";
    // Bit 0, distances, came from the module, and bit 2, position, was ticked here: 0x01 | 0x04 is
    // 0x05.
    EXPECT_EQ(f[1][20], 0x05) << "distances and position, as ticked";
}

// Write needs both answers of a read, and a closed link takes it away until the next read.
TEST_F(RadioLocationPageTest, WriteNeedsBothAnswersAndAnOpenLink) {
    const Bytes advanced = LocationSettings2{}.encode();
    feed(dev::LOCATION_SET2, advanced);
    EXPECT_FALSE(page->btn_write_set->isEnabled());
    EXPECT_NE(page->btn_write_set->toolTip().indexOf("0x3A"), -1) << "names the missing answer";
    feed(dev::LOCATION_SET, LocationSettings{}.encode());
    EXPECT_TRUE(page->btn_write_set->isEnabled());
    emit rig.shell.linkClosed();
    EXPECT_FALSE(page->btn_write_set->isEnabled());
    feed(dev::LOCATION_SET, LocationSettings{}.encode());
    EXPECT_FALSE(page->btn_write_set->isEnabled());
    EXPECT_NE(page->btn_write_set->toolTip().indexOf("0x3B"), -1);
    feed(dev::LOCATION_SET2, advanced);
    EXPECT_TRUE(page->btn_write_set->isEnabled());
}

// A read-back beyond an edit's usual range is shown as received, with a warning, and written
// back unchanged: never clamped on the way.
TEST_F(RadioLocationPageTest, AReadBackOutsideTheRangeIsShownAsReceivedAndWrittenBackUnchanged) {
    // Two values are beyond the upper limit and one is below the lower, so both ends of a range
    // are covered. The edits have to show them as they are; a clamped edit would send 300 m or 1 m
    // back to the module on the next write.
    LocationSettings env;
    env.DwmWidth = 400.0f;  // wider than the edit's 300
    env.DwmLength = 0.5f;   // shorter than its 1
    feed(dev::LOCATION_SET, env.encode());
    LocationSettings2 adv;
    adv.DwmFilterMode = 12;  // beyond the slider's 10
    feed(dev::LOCATION_SET2, adv.encode());
    EXPECT_DOUBLE_EQ(page->num_width->value(), 400.0);
    EXPECT_DOUBLE_EQ(page->num_length->value(), 0.5);
    EXPECT_EQ(page->trb_filter->value(), 12);
    const auto logs = rig.logs();
    // Exactly one log line for each value: a missing warning fails, and so does a repeated one.
    for (const char* what : {"空间宽度为400", "空间长度为0.5", "滤波等级为12"})
        EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                                [&](const std::string& l) { return l.find(what) != std::string::npos; }),
                  1)
            << what;
    page->btn_write_set->click();
    const auto f = rig.sentFrames();
    ASSERT_EQ(f.size(), 2u);
    // Compared with the encoding of the very set that was fed, so any clamping or rounding on the
    // way through the controls shows up here.
    EXPECT_EQ(f[0], buildHostFrame(host::LOCATION_SET, env.encode()));
    EXPECT_EQ(f[1][2], 0x3B);
    EXPECT_EQ(f[1][6], 12) << "the filter level as the module reported it";
}

TEST_F(RadioLocationPageTest, ABadBaudSendsNothingAndChangesNoField) {
    const LocationSettings2 before = page->advanced();
    page->trb_filter->setValue(9);
    page->cbb_uart_b->setEditText("fast");
    // Called directly because the Write button is disabled until both answers of a read have
    // arrived, and a click on it would do nothing.
    EXPECT_FALSE(page->writeSettings());
    EXPECT_TRUE(rig.sentFrames().empty());
    EXPECT_EQ(rig.boxes(), std::vector<std::string>{badBaudMessage("fast")});
    // The slider already stands at 9, but the stored filter mode is untouched: the settings are
    // taken together or not at all.
    EXPECT_EQ(page->advanced().DwmFilterMode, before.DwmFilterMode);
}

TEST_F(RadioLocationPageTest, AdvancedSettingsUnlockOnlyAfterTheWarning) {
    // The double click lands near the top left of the group box, in its title area. The question
    // does not block, so the test goes on and waits for it.
    QTest::mouseDClick(page->grp_exset, Qt::LeftButton, {}, QPoint(20, 8));
    ASSERT_TRUE(waitUntil([&] { return page->questionBox() && page->questionBox()->isVisible(); }));
    EXPECT_EQ(page->questionBox()->windowTitle(), "警告：请不要随意修改如下设置！");
    page->questionBox()->button(QMessageBox::Cancel)->click();
    waitUntil([&] { return !page->questionBox(); });
    // Cancel leaves the controls locked and shows no box; the reminder about equal settings on all
    // modules follows Ok alone.
    EXPECT_FALSE(page->nbe_antdelay->isEnabled());
    EXPECT_TRUE(rig.boxes().empty());

    QTest::mouseDClick(page->grp_exset, Qt::LeftButton, {}, QPoint(20, 8));
    ASSERT_TRUE(waitUntil([&] { return page->questionBox() && page->questionBox()->isVisible(); }));
    page->questionBox()->button(QMessageBox::Ok)->click();
    waitUntil([&] { return !page->questionBox(); });
    EXPECT_EQ(rig.boxes(), std::vector<std::string>{"注意：必须保证所有模块的高级设置完全相同，才可以正常工作！"});
    EXPECT_TRUE(page->trb_runmode->isEnabled());
    EXPECT_TRUE(page->nbe_antdelay->isEnabled());
    EXPECT_TRUE(page->cbb_uart_b->isEnabled());
    // This box stays locked even after the warning has been accepted.
    EXPECT_FALSE(page->chk_ins->isEnabled());
}

// The live tick costs nothing while the page cannot be seen; shown, it catches up at once.
TEST_F(RadioLocationPageTest, TheLiveTickWaitsUntilThePageIsShown) {
    page->setShowing(false);
    feed(dev::LOCATION, {0x00, 0x64, 0x01, 0x2C, 0xFF, 0x38});
    const QString before = page->lbl_value[6]->text();
    page->ct_ui->setInterval(1);
    QSignalSpy ticks(page->ct_ui, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(5000));
    ASSERT_TRUE(waitUntil([&] { return ticks.size() >= 3; }));
    EXPECT_EQ(page->lbl_value[6]->text(), before);
    page->setShowing(true);
    EXPECT_EQ(page->lbl_value[6]->text(), QStringLiteral("1.00"));
}

TEST_F(RadioLocationPageTest, LiveValuesTagAndAnchorLights) {
    page->num_width->setValue(5);
    page->num_length->setValue(8);
    // Anchors 1 and 3 answer; distances in centimetres, then the tag position.
    feed(dev::DISTANCES, {0x05, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x00, 0x7B, 0x00, 0x00});
    // Signed centimetres, high byte first: 0x0064 is 1.00 m, 0x012C is 3.00 m and 0xFF38 is -200,
    // so -2.00 m.
    feed(dev::LOCATION, {0x00, 0x64, 0x01, 0x2C, 0xFF, 0x38});
    // Feeding frames does not stand in for the refresh, so the timer's handler is run by hand
    // rather than waiting up to 200 ms.
    page->ct_uiTimer();
    auto text = [&](std::size_t i) { return page->lbl_value[i]->text().toStdString(); };
    EXPECT_EQ(text(0), "2.56");  // D_FL
    EXPECT_EQ(text(1), "5.12");  // D_FR
    // The frame carries BL before BR, the labels BR before BL. The fourth distance, 0x0400 or 1024
    // cm, thus belongs in label 2, and the third, 0x0300 or 768 cm, in label 3.
    EXPECT_EQ(text(2), "10.24") << "D_BR shows the BR distance";
    EXPECT_EQ(text(3), "7.68") << "D_BL shows the BL distance";
    EXPECT_EQ(text(4), "1.23");
    EXPECT_EQ(text(6), "1.00");
    EXPECT_EQ(text(7), "3.00");
    EXPECT_EQ(text(8), "-2.00");
    // The first byte of the distances frame is the mask of answering anchors: 0x05 has bits 0 and
    // 2 set, which lights buttons 0 and 2.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lit(i), i == 0 || i == 2) << " A:" << i + 1;
    EXPECT_TRUE(grey(1));
    const auto& g = page->sceneView()->graph();
    // The scene has its origin in the middle of the 5 by 8 m room, and its y axis runs against the
    // tag's: x is 1.00 - 2.5 = -1.5 and y is 4 - 3.00 = 1.0.
    EXPECT_FLOAT_EQ(g.node(page->scene().tag).position.x, -1.5f);
    EXPECT_FLOAT_EQ(g.node(page->scene().tag).position.y, 1.0f);
    EXPECT_FLOAT_EQ(g.node(page->scene().cone).position.x, -1.5f);
    // Half the room length from the centre: 8 / 2 = 4, on the negative side.
    EXPECT_FLOAT_EQ(g.node(page->scene().anchors[3]).position.y, -4.0f);
}

TEST_F(RadioLocationPageTest, RightDragOrbitsAndTheWheelZooms) {
    SceneView* v = page->sceneView();
    auto& g = v->graph();
    const float yaw = page->scene().rig.yaw(g), tilt = page->scene().rig.tilt(g);
    // The view's signals are emitted directly, so no real mouse events or window focus are needed.
    emit v->mousePressed(QPoint(100, 100), Qt::RightButton);
    emit v->mouseMoved(QPoint(130, 90), Qt::RightButton);
    emit v->mouseMoved(QPoint(140, 95), Qt::RightButton);
    // Each move turns the rig by the distance from the previous point, one degree per pixel: 30 +
    // 10 gives 40 for the yaw, -10 + 5 gives -5 for the tilt.
    EXPECT_FLOAT_EQ(page->scene().rig.yaw(g) - yaw, 40.0f);
    EXPECT_FLOAT_EQ(page->scene().rig.tilt(g) - tilt, -5.0f);
    emit v->mouseMoved(QPoint(300, 300), Qt::LeftButton);
    EXPECT_FLOAT_EQ(page->scene().rig.yaw(g) - yaw, 40.0f) << "only the right button turns the view";
    const float z = g.node(page->scene().rig.camera).position.z;
    emit v->wheelTurned(120);
    // One wheel step of 120 scales the camera distance by 1 - 0.004, so z shrinks to 0.996 of its
    // value.
    EXPECT_FLOAT_EQ(g.node(page->scene().rig.camera).position.z, z * (1 - 120.0f / 30000));
}

TEST_F(RadioLocationPageTest, FirmwareButtonNeedsARealImage) {
    QTemporaryDir dir;
    page->setFirmwareFolders({dir.path()});
    page->btn_binup->click();
    ASSERT_EQ(rig.boxes().size(), 1u);
    EXPECT_TRUE(rig.boxes()[0].starts_with("固件读取出错，"));
    {
        QFile f(dir.filePath(TForm_radiolocation::kFirmwareFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
    }
    page->btn_binup->click();
    EXPECT_EQ(rig.boxes().size(), 2u) << "1000 bytes are too few";
    EXPECT_TRUE(shown.empty());
    {
        QFile f(dir.filePath(TForm_radiolocation::kFirmwareFile));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("y");
    }
    QSignalSpy offered(&rig.shell, &ShellEvents::upgradeImageOffered);
    page->btn_binup->click();
    EXPECT_EQ(rig.boxes().size(), 2u);
    EXPECT_EQ(shown, std::vector<QString>{"Form_binup"}) << "the upgrade page comes to the front";
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0][0].toByteArray(), QByteArray(1000, 'x') + "y");
    EXPECT_EQ(offered[0][1].toString(), QStringLiteral("ZYR无线定位模块固件v1.1"));
}

// ----------------------------------------------------------------------------------------

TEST(RadioLocationEndToEnd, ReadChangeWriteAndReadBack) {
    // A 6 by 4 m room differs from the page's default width of 5, so the width check after the
    // read shows that the module's value arrived.
    sim::SimConfig cfg;
    cfg.hardwareType = ZYR_DT_HW_LOCATION;
    cfg.rateHz = 50;
    cfg.roomWidth = 6;
    cfg.roomLength = 4;
    sim::Simulator device(cfg);
    ASSERT_TRUE(device.startUdp(0));
    PageRig rig;
    LinkManager links{rig.station, std::make_unique<FakeHidBackend>()};
    rig.send = links.sendFunction();
    ASSERT_TRUE(zyr::test::openLoopbackUdp(links, device.udpPort()));
    QWidget host;
    host.resize(1400, 800);
    // A local child of host: declared after it, the page is destroyed first, and host does not
    // delete it.
    TForm_radiolocation page(rig.context(), &host);
    page.resize(host.size());
    host.show();
    auto boxShown = [&](const std::string& text) {
        const auto b = rig.boxes();
        return std::find(b.begin(), b.end(), text) != b.end();
    };

    page.btn_read_set->click();
    // Write becomes enabled when both settings frames have arrived, so this one wait covers the
    // whole read.
    ASSERT_TRUE(waitUntil([&] { return page.btn_write_set->isEnabled(); }));
    EXPECT_TRUE(boxShown("无线定位模块设置读取成功！"));
    EXPECT_DOUBLE_EQ(page.num_width->value(), 6.0);
    EXPECT_DOUBLE_EQ(page.num_length->value(), 4.0);
    EXPECT_TRUE(page.chk_anchor[0]->isChecked());

    page.num_width->setValue(8);
    page.num_length->setValue(7.5);
    page.rgp_dwmAnchorLocation->setItemIndex(3);
    page.chk_anchor[3]->setChecked(true);
    page.trb_filter->setValue(4);
    page.btn_write_set->click();
    // The message for the advanced settings is awaited, and the one for the basic settings must be
    // there by then, as the basic frame is sent first.
    ASSERT_TRUE(waitUntil([&] { return boxShown("ZYR定位模块高级设置成功！"); }));
    EXPECT_TRUE(boxShown("ZYR定位模块设置成功！"));
    // Copies both sets in one call, so the checks below look at one state of the simulated module.
    const auto onDevice = device.withDevice([](sim::SimDevice& d) { return std::pair(d.locationSet, d.locationSet2); });
    EXPECT_EQ(onDevice.first.width_cm, 800);
    EXPECT_EQ(onDevice.first.length_cm, 750);
    EXPECT_EQ(onDevice.first.anchor, 3);
    // Anchor 1 was ticked by the read and anchor 4 by the test: bits 0 and 3 make 0x09.
    EXPECT_EQ(onDevice.second.anchor_enable, 0x09);
    EXPECT_EQ(onDevice.second.filter, 4);
    // 309.20 in hundredths. The test did not touch it, so a write must hand it back exactly.
    EXPECT_EQ(onDevice.second.ant_delay_x100, 30920);

    // Width and filter are set to wrong values, one from each settings frame. The wait below needs
    // both back, so it cannot end after the first answer.
    page.num_width->setValue(2);
    page.trb_filter->setValue(0);
    page.btn_read_set->click();
    ASSERT_TRUE(waitUntil([&] { return page.trb_filter->value() == 4 && page.num_width->value() == 8.0; }));
    EXPECT_EQ(page.rgp_dwmAnchorLocation->itemText(), "后右-BR");

    // Live data: the anchors answer and the tag moves inside the new room.
    ASSERT_TRUE(waitUntil([&] { return page.DwmAnchorActive != 0 && rig.station.snap.RADIO_DIST_FL > 0; }));
    // Runs the refresh by hand, so the label holds the distance that has just arrived.
    page.ct_uiTimer();
    EXPECT_NE(page.lbl_value[0]->text(), "0.00");
    saveScreenshot(&host, QStringLiteral("radiolocation"));
}

}  // namespace
