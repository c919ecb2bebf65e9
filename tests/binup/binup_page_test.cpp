// The firmware page without a device: its controls, loading images, and the checks before
// an upgrade starts.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "binup/firmware_image.h"
#include "binup_fixture.h"
#include "screenshot.h"
#include "ui/radio_group.h"

using namespace zyr;
using namespace zyr::test;

namespace {

class BinupPageTest : public BinupFixture {
protected:
    void SetUp() override { makePage(); }
    QStringList labels() const {
        return {page->lbl_binfilename->text(), page->lbl_bin_hw_type->text(), page->lbl_bin_hw_ver->text(),
                page->lbl_bin_sw_ver->text(), page->lbl_binlen->text()};
    }
};

TEST_F(BinupPageTest, ControlsAsCreated) {
    EXPECT_EQ(page->objectName(), "Form_binup");
    ASSERT_EQ(page->pgc_binup->count(), 3);
    EXPECT_EQ(page->pgc_binup->tabText(0), "APP固件在线升级");
    EXPECT_EQ(page->pgc_binup->tabText(1), "自定义烧写");
    EXPECT_EQ(page->pgc_binup->tabText(2), "ZYR固件烧写");
    EXPECT_EQ(labels(), (QStringList{"已选文件：", "适用硬件名称：", "适用硬件版本：", "固件版本：", "固件大小："}));
    EXPECT_EQ(page->lbl_hw_type->text(), "硬件名称：");
    EXPECT_EQ(page->lbl_bl_ver->text(), "Bootloader版本：");
    EXPECT_EQ(page->rdg_link_model->itemIndex(), 2);
    EXPECT_EQ(page->rdg_link_model->item(2)->text(), "USB_HID（帧长度64Byte）");
    EXPECT_EQ(page->num_fream_len->value(), 100);
    EXPECT_EQ(page->num_fream_len->minimum(), 10);
    EXPECT_EQ(page->num_fream_len->maximum(), 260) << "the length byte describes at most 253 image bytes";
    EXPECT_EQ(page->btn_link->text(), "写入固件");
    EXPECT_EQ(page->btn_loadbin->text(), "载入固件");
    EXPECT_EQ(page->btn1->text(), "写入STM32F103C8 && CB");
    EXPECT_EQ(page->btn2->text(), "写入STM32F407VG");
    EXPECT_FALSE(page->btn_stop->isEnabled());
    EXPECT_TRUE(page->findChild<QLabel*>("lbl_note_iap")->text() ==
                "  注意：APP固件升级功能必须配合ZYR官方BootLoader使用。");
    EXPECT_TRUE(page->findChild<QLabel*>("lbl_note_swd")->text() == "  注意：使用此功能时请使用SWD连接目标板。");
    host.resize(900, 640);
    saveScreenshot(page.get(), QStringLiteral("binup_page"));
}

TEST_F(BinupPageTest, FrameLengthFollowsTheLinkKind) {
    const std::pair<int, int> cases[] = {{0, 25}, {1, 43}, {2, 43}, {3, 249}, {4, 93}};
    for (const auto& [item, len] : cases) {
        page->rdg_link_model->item(item)->click();
        EXPECT_EQ(page->frameLen(), len) << item;
    }
    page->num_fream_len->setValue(4096);
    EXPECT_EQ(page->num_fream_len->value(), 260);
    EXPECT_EQ(page->frameLen(), 253);
}

TEST_F(BinupPageTest, LoadingImagesFillsTheLabels) {
    load(writeFile("fc.zyr", zyrImage(4, 0x006E, 0x0100, {'1', '2', '3', '4', '5', '6', '7', '8', '9'})));
    EXPECT_EQ(filters.last(), "ZYR固件 (*.zyr);;bin固件 (*.bin);;所有文件 (*.*)");
    EXPECT_EQ(labels(), (QStringList{"固件名称：fc.zyr", "适用硬件名称：ZYRVell飞控", "适用硬件版本：V1.10",
                                     "固件版本：V2.56", "固件大小：9"}));
    EXPECT_EQ(page->image().BIN_CRC, 0xBB3D);
    EXPECT_TRUE(rig.boxes().empty());

    // The positioning module page's way in: an image offered with its own name; the upgrade
    // tab comes to the front.
    page->pgc_binup->setCurrentIndex(2);
    const QByteArray embedded(
        "ZYR\x1e\x00\x6e\x00\x6f\x00\x00"
        "body",
        14);
    emit rig.events.upgradeImageOffered(embedded, QStringLiteral("ZYR无线定位模块固件v1.1"));
    EXPECT_EQ(page->pgc_binup->currentIndex(), 0);
    EXPECT_EQ(labels(), (QStringList{"固件名称：ZYR无线定位模块固件v1.1", "适用硬件名称：ZYR无线定位模块",
                                     "适用硬件版本：V1.10", "固件版本：V1.11", "固件大小：4"}));

    load(writeFile("plain.bin", {1, 2, 3}));
    EXPECT_EQ(rig.boxes(), std::vector<std::string>{"您加载的是自定义固件！"});
    EXPECT_EQ(labels(), (QStringList{"固件名称：plain.bin", "适用硬件名称：无", "适用硬件版本：无", "固件版本：无",
                                     "固件大小：3"}));

    // Cancelled dialog and unreadable file: nothing changes.
    const QStringList before = labels();
    page->btn_loadbin->click();
    load(dir.filePath("missing.zyr"));
    EXPECT_EQ(labels(), before);
    EXPECT_EQ(page->image().BIN_LEN, 3);
    ASSERT_EQ(rig.boxes().size(), 2u);
    EXPECT_TRUE(rig.boxes().back().starts_with("无法读取文件")) << rig.boxes().back();
}

TEST_F(BinupPageTest, UpgradeRefusesWithoutImageAndDoesNothingWithoutLink) {
    rig.station.Link_OK = true;
    page->btn_link->click();
    load(writeFile("empty.zyr", zyrImage(1, 100, 100, {})));  // header only: an empty image
    page->btn_link->click();
    EXPECT_EQ(rig.boxes(), (std::vector<std::string>{"请先载入固件！", "请先载入固件！"}));
    EXPECT_TRUE(rig.sentFrames().empty());

    load(writeFile("fc.zyr", zyrImage(4, 100, 100, pattern(100))));
    rig.station.Link_OK = false;
    page->btn_link->click();
    EXPECT_TRUE(rig.sentFrames().empty());
    EXPECT_FALSE(page->upgradeRunning());
    EXPECT_EQ(rig.boxes().size(), 2u);
}

}  // namespace
