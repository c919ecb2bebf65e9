// The firmware page without a device: its controls, loading images, and the checks before
// an upgrade starts.
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>

#include <chrono>

#include "binup/firmware_image.h"
#include "binup_fixture.h"
#include "qt_test_support.h"
#include "screenshot.h"
#include "ui/radio_group.h"

using namespace zyr;
using namespace zyr::test;
using namespace std::chrono_literals;

namespace {

// Drives the page in-process and reads what it did from the rig, which records frames, message
// boxes and logs, with the link state and the device's hardware type set by hand in rig.station.
// Since no device answers, a started upgrade ends by itself with NoRestart, and the frames it left
// behind show that it started. The tests of a start first call shortRuns(), then click through
// clickAsks(), and compare framesOfRun() with startFrames(). The rig's records grow through a
// whole test, so a later run is checked from a count taken before it.
class BinupPageTest : public BinupFixture {
protected:
    void SetUp() override { makePage(); }
    // Upgrades started here talk to no device: short waits end them at the restart frame.
    void shortRuns() {
        // The page sends nothing while the link is down, so a start has to find Link_OK true.
        rig.station.Link_OK = true;
        // The first count of 1 allows a single restart attempt, which is why startFrames() lists
        // that frame once; a larger count would repeat it.
        page->setUpgradeTiming({20ms, 1, 20ms, 20ms, 1, 20ms, 20ms});
    }
    // Clicks "写入固件"; true when that opened the hardware question.
    bool clickAsks() {
        page->btn_link->click();
        // The pointer is null when no question is open, so the helper then returns false without
        // waiting. An open box is given time to become visible before a test clicks its buttons.
        QMessageBox* box = page->hardwareQuestion();
        return box && waitUntil([&] { return box->isVisible(); });
    }
    // Waits for the run started last to end and returns the frames it sent.
    std::vector<Bytes> framesOfRun(std::size_t before) {
        EXPECT_TRUE(waitUntil([&] { return !page->upgradeRunning(); }));
        // Kept in a local so that both iterators below come from the same vector. The first
        // `before` frames belong to earlier runs and are skipped.
        const auto f = rig.sentFrames();
        return {f.begin() + static_cast<std::ptrdiff_t>(before), f.end()};
    }
    // What a start sends to a silent device: six version requests, then the restart frame.
    static std::vector<Bytes> startFrames() {
        // The last byte is the low byte of the sum of those before it: AA+AF+02+01+A0 = 0x1FC
        // gives FC, and the restart frame adds up to 0x395, giving 95. Changing a byte means
        // recomputing it.
        std::vector<Bytes> f(6, Bytes{0xAA, 0xAF, 0x02, 0x01, 0xA0, 0xFC});
        f.push_back({0xAA, 0xAF, 0xF0, 0x02, 0xAA, 0xA0, 0x95});
        return f;
    }
    // The order is file name, hardware name, hardware version, firmware version, size; the
    // expected lists below depend on it.
    QStringList labels() const {
        return {page->lbl_binfilename->text(), page->lbl_bin_hw_type->text(), page->lbl_bin_hw_ver->text(),
                page->lbl_bin_sw_ver->text(), page->lbl_binlen->text()};
    }
};

TEST_F(BinupPageTest, ControlsAsCreated) {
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
    EXPECT_EQ(page->btn_stop_flash->text(), "停止烧写");
    EXPECT_EQ(page->btn_stop_flash->objectName(), "btn_stop_flash");
    EXPECT_FALSE(page->btn_stop_flash->isEnabled()) << "enabled only while the tool runs";
    EXPECT_TRUE(page->findChild<QLabel*>("lbl_note_iap")->text() ==
                "  注意：APP固件升级功能必须配合ZYR官方BootLoader使用。");
    EXPECT_TRUE(page->findChild<QLabel*>("lbl_note_swd")->text() == "  注意：使用此功能时请使用SWD连接目标板。");
    host.resize(900, 640);
    saveScreenshot(page.get(), QStringLiteral("binup_page"));
}

TEST_F(BinupPageTest, FrameLengthFollowsTheLinkKind) {
    // Item 4 takes its length from num_fream_len: the initial 100 less 7 gives 93. It stands last
    // so that it is still selected when the spin box is changed after the loop.
    const std::pair<int, int> cases[] = {{0, 25}, {1, 43}, {2, 43}, {3, 249}, {4, 93}};
    for (const auto& [item, len] : cases) {
        page->rdg_link_model->item(item)->click();
        EXPECT_EQ(page->frameLen(), len) << item;
    }
    // The spin box clamps 4096 to its maximum of 260, and 260 - 7 = 253 image bytes.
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
    emit rig.shell.upgradeImageOffered(embedded, QStringLiteral("ZYR无线定位模块固件v1.1"));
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
    // With the link up, the image is the sole reason left for refusing.
    rig.station.Link_OK = true;
    page->btn_link->click();
    load(writeFile("empty.zyr", zyrImage(1, 100, 100, {})));  // header only: an empty image
    page->btn_link->click();
    EXPECT_EQ(rig.boxes(), (std::vector<std::string>{"请先载入固件！", "请先载入固件！"}));
    EXPECT_TRUE(rig.sentFrames().empty());

    load(writeFile("fc.zyr", zyrImage(4, 100, 100, pattern(100))));
    // A loaded image with the link down is passed over silently: the box count stays at 2.
    rig.station.Link_OK = false;
    page->btn_link->click();
    EXPECT_TRUE(rig.sentFrames().empty());
    EXPECT_FALSE(page->upgradeRunning());
    EXPECT_EQ(rig.boxes().size(), 2u);
}

// An image made for other hardware than the device reported: the operator is asked first.
TEST_F(BinupPageTest, MismatchingHardwareAsksFirstOkStartsAndCancelStartsNothing) {
    shortRuns();
    load(writeFile("fc.zyr", zyrImage(4, 100, 100, pattern(100))));
    // The image is for type 4, so 10 is a mismatch.
    rig.station.snap.HARDWARE_TYPE = 10;

    ASSERT_TRUE(clickAsks());
    QMessageBox* box = page->hardwareQuestion();
    EXPECT_EQ(box->objectName(), "hardwareQuestion");
    EXPECT_EQ(box->text(),
              "所选固件适用于“ZYRVell飞控”，而当前连接的设备是“ZYR数传”。"
              "硬件不匹配的固件可能使设备无法正常工作，确定要写入该固件吗？");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    // A box opened with open() is modal too, but just to its window, so both conditions are needed
    // to recognise exec(). With exec() the click would not return until the box was answered, and
    // clickAsks() could not go on.
    EXPECT_FALSE(box->isModal() && box->windowModality() == Qt::ApplicationModal) << "opened with open(), not exec()";
    EXPECT_TRUE(rig.sentFrames().empty()) << "nothing sent while the operator is asked";
    EXPECT_FALSE(page->upgradeRunning());
    page->btn_link->click();
    EXPECT_EQ(page->findChildren<QMessageBox*>().size(), 1) << "asked once";

    box->button(QMessageBox::Cancel)->click();
    EXPECT_TRUE(waitUntil([&] { return !page->hardwareQuestion(); }));
    // Gives a start that was merely delayed the time to show up.
    pump(50);
    EXPECT_TRUE(rig.sentFrames().empty()) << "Cancel starts nothing";
    EXPECT_FALSE(page->upgradeRunning());

    ASSERT_TRUE(clickAsks());
    // A spy records signals from its creation on, so it must exist before Ok starts a run that
    // lasts only a moment.
    QSignalSpy ended(page.get(), &TForm_binup::upgradeFinished);
    page->hardwareQuestion()->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(page->upgradeRunning()) << "Ok starts the upgrade";
    EXPECT_TRUE(page->btn_stop->isEnabled());
    EXPECT_EQ(framesOfRun(0), startFrames()) << "as a start without a question";
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(ended.first().first().value<binup::UpgradeResult>(), binup::UpgradeResult::NoRestart);

    // The link closed while the operator was asked: Ok starts nothing.
    const std::size_t before = rig.sentFrames().size();
    // The link is still up for the click, so the question appears; it drops before Ok, which shows
    // that the page looks at the link again when the answer comes.
    ASSERT_TRUE(clickAsks());
    rig.station.Link_OK = false;
    page->hardwareQuestion()->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(page->upgradeRunning());
    EXPECT_EQ(rig.sentFrames().size(), before);
}

TEST_F(BinupPageTest, NoQuestionForMatchingHardwareAnUnreportedDeviceOrACustomImage) {
    shortRuns();
    load(writeFile("fc.zyr", zyrImage(4, 100, 100, pattern(100))));
    struct Case {
        const char* name;
        uint8_t deviceType;
        bool custom;
    };
    // Type 0 means the device has not reported itself, and a custom image names no hardware, so
    // neither can be compared. The custom case comes last because loading plain.bin replaces the
    // image the others use.
    const Case cases[] = {
        {"same hardware", 4, false}, {"device not reported yet", 0, false}, {"custom image", 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.custom) load(writeFile("plain.bin", pattern(100)));
        rig.station.snap.HARDWARE_TYPE = c.deviceType;
        // Taken anew for each case, as the frames of earlier cases stay in the record.
        const std::size_t before = rig.sentFrames().size();
        EXPECT_FALSE(clickAsks());
        EXPECT_TRUE(page->findChildren<QMessageBox*>().isEmpty());
        EXPECT_EQ(framesOfRun(before), startFrames()) << "started at once";
    }
}

}  // namespace
