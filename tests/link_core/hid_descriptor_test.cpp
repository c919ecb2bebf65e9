// Report lengths read from HID report descriptors.
#include <gtest/gtest.h>

#include "link/hid_descriptor.h"

using zyr::parseHidReportDescriptor;

namespace {

// A vendor-defined device with one 64-byte input and one 64-byte output report, no ids:
// the usual layout of a USB HID flight controller.
const std::vector<uint8_t> kVendor64 = {
    0x06, 0x00, 0xFF,  // Usage Page (vendor 0xFF00)
    0x09, 0x01,        // Usage (1)
    0xA1, 0x01,        // Collection (Application)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x40,        //   Report Count (64)
    0x09, 0x01,        //   Usage (1)
    0x81, 0x02,        //   Input (Data, Var, Abs)
    0x95, 0x40,        //   Report Count (64)
    0x09, 0x01,        //   Usage (1)
    0x91, 0x02,        //   Output (Data, Var, Abs)
    0xC0,              // End Collection
};

TEST(HidReportDescriptor, UnnumberedReportsGetALeadingZeroByte) {
    const auto layout = parseHidReportDescriptor(kVendor64);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->outputReportLength, 65u);
    EXPECT_EQ(layout->inputReportLength, 65u);
    EXPECT_FALSE(layout->numberedReports);
}

TEST(HidReportDescriptor, NumberedReportsTakeTheLargestAndSumFieldsOfOneId) {
    const std::vector<uint8_t> d = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01,  // Report ID 1
        0x75, 0x08, 0x95, 0x10,                                // 16 bytes
        0x91, 0x02,                                            // Output
        0x75, 0x01, 0x95, 0x04,                                // and 4 bits more in the same report
        0x91, 0x02,                                            // Output
        0x85, 0x02,                                            // Report ID 2
        0x75, 0x08, 0x95, 0x08,                                // 8 bytes
        0x91, 0x02,                                            // Output
        0x95, 0x20, 0x81, 0x02,                                // Input, 32 bytes
        0xC0,
    };
    const auto layout = parseHidReportDescriptor(d);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->numberedReports);
    EXPECT_EQ(layout->outputReportLength, 1u + 17u) << "16 bytes and 4 bits round up to 17, plus the id";
    EXPECT_EQ(layout->inputReportLength, 33u);
}

TEST(HidReportDescriptor, PushAndPopRestoreTheGlobals) {
    const std::vector<uint8_t> d = {
        0x75, 0x08, 0x95, 0x40,  // 64 bytes
        0xA4,                    // Push
        0x95, 0x02,              // Report Count (2)
        0x81, 0x02,              // Input: 2 bytes
        0xB4,                    // Pop: back to 64
        0x91, 0x02,              // Output: 64 bytes
    };
    const auto layout = parseHidReportDescriptor(d);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->inputReportLength, 3u);
    EXPECT_EQ(layout->outputReportLength, 65u);
}

TEST(HidReportDescriptor, HugeReportsAreMeasuredNotWrappedAndRefusedByLength) {
    // Report Size 0xFFFFFFFF bits, Report Count 0xFFFFFFFF, twice: far past any length.
    const std::vector<uint8_t> d = {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0x91, 0x02, 0x91, 0x02, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02};
    const auto layout = parseHidReportDescriptor(d);
    ASSERT_TRUE(layout);
    EXPECT_GT(layout->outputReportLength, zyr::kMaxHidReportLength);
    EXPECT_EQ(layout->inputReportLength, 65u);
    EXPECT_EQ(
        zyr::hidReportLengthProblem(layout->outputReportLength, layout->inputReportLength),
        "HID设备声明的报告过长（" + std::to_string(layout->outputReportLength) + "字节，最多4096字节），无法打开");
    EXPECT_EQ(zyr::hidReportLengthProblem(4096, 65), "");
    EXPECT_EQ(zyr::hidReportLengthProblem(0, 4097), "HID设备声明的报告过长（4097字节，最多4096字节），无法打开");
}

TEST(HidReportDescriptor, MalformedDescriptorsAreRefused) {
    EXPECT_FALSE(parseHidReportDescriptor(std::vector<uint8_t>{0x75, 0x08, 0x96, 0x40}));  // item cut short
    EXPECT_FALSE(parseHidReportDescriptor(std::vector<uint8_t>{0xB4}));                    // Pop without Push
    EXPECT_FALSE(parseHidReportDescriptor(std::vector<uint8_t>{0xFE, 0x05, 0x00, 0x01}));  // long item cut short
    const auto empty = parseHidReportDescriptor({});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->outputReportLength, 0u) << "no output report declared";
}

}  // namespace
