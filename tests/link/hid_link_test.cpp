// The HID link through a fake device behind the hidapi seam: report layout both ways, the
// device list and its names, the search button, and failures.
#include <gtest/gtest.h>

#include <numeric>

#include "fake_hid.h"
#include "link/hid_descriptor.h"
#include "link/hid_link.h"
#include "link/link_manager.h"
#include "qt_test_support.h"
#include "recording_hooks.h"

using namespace zyr;
using namespace zyr::test;

namespace {

// Every device carries the same product text, so a name that differs between devices in these
// tests cannot come from it.
HidDeviceInfo device(const char* path, uint16_t vid, uint16_t pid) {
    HidDeviceInfo d;
    d.path = path;
    d.vendorId = vid;
    d.productId = pid;
    d.product = "test device";
    return d;
}

class HidLinkTest : public ::testing::Test {
protected:
    HidLinkTest() {
        auto backend = std::make_unique<FakeHidBackend>();
        // The raw pointer is taken before the move empties backend; the manager owns the object
        // from then on, so fake is valid only while links lives.
        fake = backend.get();
        fake->devices = {device("/dev/hidraw0", 0x0483, 0xA0FF), device("/dev/hidraw1", 0x0483, 0xA010),
                         device("/dev/hidraw2", 0x046D, 0xC52B)};
        links = std::make_unique<LinkManager>(station, std::move(backend));
        LinkSettings s;
        s.rdg_linkmode = "USB_HID";
        links->setSettings(s);
    }
    // The scan is needed first, since it selects the first known device, number 1 with 0483:A010;
    // the click then opens whatever is selected.
    void open() {
        links->btn_hid_scanClick();
        links->btn_linkClick();
        ASSERT_TRUE(links->Link_OK());
    }
    bool logged(std::string_view line) {
        const auto logs = hooks.logSnapshot();
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }

    RecordingHooks hooks;
    Station station{hooks};
    FakeHidBackend* fake;
    std::unique_ptr<LinkManager> links;
};

TEST_F(HidLinkTest, PickingADeviceShowsItsIdsAndName) {
    links->nrDeviceBox_hidDropDown();
    ASSERT_EQ(links->hidDevices().size(), 3u);
    EXPECT_EQ(links->hidSelected(), 0);
    links->nrDeviceBox_hidChange(0);
    EXPECT_EQ(links->hidIdentity().edt_hid_vid, "0483");
    EXPECT_EQ(links->hidIdentity().edt_hid_pid, "A0FF");
    EXPECT_EQ(links->hidIdentity().lbl_hid_hwname, "未知");
    // Both devices have vendor 0483, so it is the product id that decides: A0FF is unknown and
    // gives false, A010 below gives true.
    EXPECT_FALSE(links->Hid_DeviceScan());
    links->nrDeviceBox_hidChange(1);
    EXPECT_EQ(links->hidIdentity().lbl_hid_hwname, "ZYR数传");
    EXPECT_TRUE(links->Hid_DeviceScan());
}

TEST_F(HidLinkTest, TheSearchGoesPastAnUnknownDeviceToTheFirstKnownOne) {
    links->nrDeviceBox_hidDropDown();  // device 0 (0483:A0FF, unknown) is selected
    links->btn_hid_scanClick();
    EXPECT_EQ(links->hidSelected(), 1);
    EXPECT_EQ(links->hidIdentity().lbl_hid_hwname, "ZYR数传");

    // Nothing known: the search ends on the last device it tried, device 0.
    fake->devices = {device("/dev/hidraw0", 0x0483, 0xA0FF), device("/dev/hidraw2", 0x046D, 0xC52B)};
    links->btn_hid_scanClick();
    EXPECT_EQ(links->hidSelected(), 0);
    EXPECT_EQ(links->hidIdentity().lbl_hid_hwname, "未知");
}

TEST_F(HidLinkTest, OpeningShowsTheDeviceNameAndIds) {
    open();
    EXPECT_EQ(links->Link_Model(), T_Link_Model::HID);
    EXPECT_EQ(links->display(), hidLinkDisplay("ZYR数传", "0483", "A010"));
    links->btn_linkClick();
    EXPECT_FALSE(links->Link_OK());
    EXPECT_FALSE(fake->state->open);
}

TEST_F(HidLinkTest, StreamsLeaveInReportsOfTheDeviceLength) {
    open();
    std::vector<uint8_t> bytes(130);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    std::string hexText;
    // Dropping the first two characters of the id text leaves the two hex digits of one byte, so
    // 130 is typed as 82.
    for (uint8_t b : bytes) hexText += hidIdText(b).substr(2) + " ";
    ASSERT_TRUE(links->DATA_SEND_STR(hexText, true));  // 130 bytes from the terminal
    auto reports = fake->state->writtenReports();
    // A 65-byte report holds an id, a count and up to 63 bytes, so 130 bytes split into 63 + 63 +
    // 4. Three reports in all also means that opening the link wrote none.
    ASSERT_EQ(reports.size(), 3u);
    std::vector<int> counts;
    std::vector<uint8_t> carried;
    for (const auto& r : reports) {
        // The last report carries 4 bytes and is still 65 long: the count, not the length, tells
        // where the data ends.
        ASSERT_EQ(r.size(), 65u);
        EXPECT_EQ(r[0], 0);
        counts.push_back(r[1]);
        carried.insert(carried.end(), r.begin() + 2, r.begin() + 2 + r[1]);
    }
    EXPECT_EQ(counts, (std::vector<int>{63, 63, 4}));
    EXPECT_EQ(carried, bytes);

    // The fake keeps the first three reports, so the new ones are at 3 and 4; a sixth would be an
    // empty trailing report.
    ASSERT_TRUE(links->DATA_SEND_BYTES(std::span(bytes).first(126)));
    reports = fake->state->writtenReports();
    ASSERT_EQ(reports.size(), 5u) << "126 bytes are exactly two full reports";
    EXPECT_EQ(reports[3][1], 63);
    EXPECT_EQ(reports[4][1], 63);
    // Only payload is counted: 130 + 126 = 256, without ids, counts or padding.
    EXPECT_EQ(station.TX_Count.load(), 256);
}

TEST_F(HidLinkTest, InputReportsDeliverTheirCountedBytesClamped) {
    open();
    const auto frame = devFrame(dev::POWER, "04D2 0064");
    struct Case {
        uint8_t count;
        int32_t received;  // bytes the receive road gets
    };
    // A count of 0 delivers nothing, 63 fills the report, and 200 is cut to the 63 bytes that are
    // there.
    const Case cases[] = {{0, 0}, {63, 63}, {200, 63}};
    uint64_t total = 0;
    uint64_t events = 0;
    for (const Case& c : cases) {
        std::vector<uint8_t> report(65, 0);
        report[1] = c.count;
        std::copy(frame.begin(), frame.end(), report.begin() + 2);  // a frame, then zero padding
        fake->state->queueInput(report);
        total += c.received;
        ++events;
        // RX_Count stays put for a count of 0, so the wait is on LINK_STA, which goes up by one
        // per report, even an empty one.
        ASSERT_TRUE(waitUntil([&] { return station.LINK_STA == events; })) << "count " << int(c.count);
        EXPECT_EQ(station.RX_Count, total) << "count " << int(c.count);
    }
    // The frame's 04D2 is 1234, taken in hundredths: 12.34.
    EXPECT_FLOAT_EQ(station.snap.PLANE_VOTAGE, 12.34f);
    EXPECT_FALSE(station.DATA_ERROR) << "zero padding on a HID link is not an error";
}

// A write the device refuses, and an output report too short to carry a byte (id and count
// only): both are failures that close the link, never a silent success.
TEST_F(HidLinkTest, AWriteThatCannotLeaveFailsAndClosesTheLink) {
    struct Case {
        const char* name;
        bool refuse;
        std::size_t outputLength;
    };
    for (const Case& c :
         {Case{"refused", true, 65}, Case{"report of 2 bytes", false, 2}, Case{"report of 0 bytes", false, 0}}) {
        SCOPED_TRACE(c.name);
        fake->state->refuseWrites = c.refuse;
        fake->state->outputLength = c.outputLength;
        // Each pass relies on the failure before it having closed the link: the button toggles, so
        // a link left open would be closed here and the check in open() would fail.
        open();
        const uint64_t before = station.TX_Count.load();
        EXPECT_FALSE(links->DATA_SEND_BYTES(hex("AA AF 02 01 A0 FC")));
        EXPECT_TRUE(logged("发送失败,请检查连接!!"));
        EXPECT_FALSE(links->Link_OK());
        EXPECT_EQ(links->display(), closedLinkDisplay());
        EXPECT_EQ(station.TX_Count.load(), before);
    }
}

TEST_F(HidLinkTest, AnUnpluggedDeviceClosesTheLink) {
    open();
    fake->state->unplug();
    // The fake's read now returns -1; the link must close itself, with no button pressed and
    // nothing sent.
    ASSERT_TRUE(waitUntil([&] { return !links->Link_OK(); }));
    EXPECT_EQ(links->display(), closedLinkDisplay());
    EXPECT_FALSE(fake->state->open);
}

// While the window's thread is held up, the inbox keeps at most its limit of reports; the
// rest are dropped, counted and logged once. Nothing else is lost.
TEST_F(HidLinkTest, AFloodOfReportsIsBoundedAndTheDropIsLoggedOnce) {
    open();
    constexpr std::size_t kSent = HidLink::kInboxLimit + 900;
    const auto frame = devFrame(dev::POWER, "04D2 0064");
    std::vector<uint8_t> report(65, 0);
    report[1] = static_cast<uint8_t>(frame.size());
    std::copy(frame.begin(), frame.end(), report.begin() + 2);
    for (std::size_t k = 0; k < kSent; ++k) fake->state->queueInput(report);
    ASSERT_TRUE(fake->state->waitInputTaken(10000)) << "the reader took them all, none delivered yet";

    const std::string prefix = "HID接收队列已满，已丢弃";
    auto dropped = [&]() -> std::size_t {
        for (const auto& l : hooks.logSnapshot())
            if (l.starts_with(prefix)) return std::stoul(l.substr(prefix.size()));
        return 0;
    };
    ASSERT_TRUE(waitUntil([&] { return station.LINK_STA + dropped() == kSent; }))
        << station.LINK_STA << " delivered, " << dropped() << " dropped";
    ASSERT_GE(dropped(), kSent - HidLink::kInboxLimit - 1) << "the inbox held its limit";
    EXPECT_LE(station.LINK_STA, HidLink::kInboxLimit + 1);
    EXPECT_EQ(hooks.logSnapshot().back(), prefix + std::to_string(dropped()) + "个报告");

    // Later reports flow again and say nothing more.
    const uint64_t before = station.LINK_STA;
    fake->state->queueInput(report);
    ASSERT_TRUE(waitUntil([&] { return station.LINK_STA == before + 1; }));
    int notes = 0;
    for (const auto& l : hooks.logSnapshot()) notes += l.starts_with(prefix);
    EXPECT_EQ(notes, 1);
}

// A descriptor declaring reports longer than the link takes: the device does not open, and
// the log says why.
TEST_F(HidLinkTest, ADeviceDeclaringHugeReportsDoesNotOpen) {
    struct Case {
        std::size_t output, input;
        bool opens;
    };
    for (const Case c : {Case{kMaxHidReportLength + 1, 65, false}, Case{65, std::size_t{1} << 31, false},
                         Case{kMaxHidReportLength, kMaxHidReportLength, true}}) {
        SCOPED_TRACE(std::to_string(c.output) + " / " + std::to_string(c.input));
        fake->state->outputLength = c.output;
        fake->state->inputLength = c.input;
        links->btn_hid_scanClick();
        links->btn_linkClick();
        EXPECT_EQ(links->Link_OK(), c.opens);
        if (c.opens) {
            links->btn_linkClick();
            continue;
        }
        const std::string why = hidReportLengthProblem(c.output, c.input);
        EXPECT_TRUE(why.starts_with("HID设备声明的报告过长（")) << why;
        EXPECT_TRUE(logged(why));
        EXPECT_EQ(links->lastOpenFailure().detail, why);
        EXPECT_FALSE(fake->state->open) << "the device was closed again";
        EXPECT_EQ(links->display(), closedLinkDisplay());
    }
}

TEST_F(HidLinkTest, AFailedOpenSaysNothingAndStaysClosed) {
    // The device is still listed and can be selected; only opening it returns null.
    fake->refuseOpen = true;
    links->btn_hid_scanClick();
    links->btn_linkClick();
    EXPECT_FALSE(links->Link_OK());
    EXPECT_TRUE(hooks.logSnapshot().empty());
    EXPECT_EQ(links->display(), closedLinkDisplay());

    // No device at all.
    fake->devices.clear();
    links->btn_hid_scanClick();
    EXPECT_EQ(links->hidSelected(), -1);
    links->btn_linkClick();
    EXPECT_FALSE(links->Link_OK());
}

}  // namespace
