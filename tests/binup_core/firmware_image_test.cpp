// Loading firmware images: the header decides the kind, never the file name; the labels and
// the loaded-image state follow from the bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binup/firmware_image.h"

using namespace zyr::binup;

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds hand-built byte streams to LoadBinStream and checks the kind, the body with its length and
// CRC, and the label texts that result. Streams are put together from a ten-byte header and a
// body, or from plain bytes for a custom image. Further tests cover the CRC, the hardware names
// and the question asked before an image goes to different hardware; that last part depends on
// fields which stay in a BinImage from one load to the next.
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }
// Ten bytes: three letters, the hardware type, the hardware and software versions with the high
// byte first, and two zeros. For example, header(4, 110, 111) ends in 4, 0, 110, 0, 111, 0, 0.
Bytes header(uint8_t type, uint16_t hw, uint16_t sw) {
    return {'Z', 'Y', 'R', type, uint8_t(hw >> 8), uint8_t(hw), uint8_t(sw >> 8), uint8_t(sw), 0, 0};
}
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Crc16Arc, CheckValueEmptyAndBlockwise) {
    EXPECT_EQ(IdHashCRC16(bytesOf("123456789")), 0xBB3D);
    EXPECT_EQ(IdHashCRC16({}), 0x0000);
    // A CRC can be taken in blocks: the result of the first 17 bytes goes in as the start value
    // for the rest and must give the CRC of the whole text.
    const Bytes all = bytesOf("the quick brown fox jumps over the lazy dog");
    const uint16_t first = IdHashCRC16(std::span(all).first(17));
    EXPECT_EQ(IdHashCRC16(std::span(all).subspan(17), first), IdHashCRC16(all));
}

struct LoadCase {
    const char* name;
    Bytes stream;
    const char* file;
    ImageKind kind;
    // Length and CRC cover the body without the header for a Zyr image, and the whole stream for a
    // Custom one.
    int32_t len;
    uint16_t crc;
    const char* hwType;
    const char* hwVer;
    const char* swVer;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadBinStreamTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadBinStreamTable, KindStateAndLabels) {
    const LoadCase& c = GetParam();
    BinImage img;
    EXPECT_EQ(LoadBinStream(img, c.stream, c.file), c.kind);
    // BinStream keeps the file as it was read, header included, while Bin_Byte holds only the
    // body. In ZyrBodyIsCheckText that is 19 bytes against 9.
    EXPECT_EQ(img.BinStream, c.stream);
    EXPECT_EQ(img.BIN_LEN, c.len);
    EXPECT_EQ(img.Bin_Byte.size(), static_cast<std::size_t>(c.len));
    EXPECT_EQ(img.BIN_CRC, c.crc);
    EXPECT_EQ(img.custom, c.kind == ImageKind::Custom);
    EXPECT_EQ(img.labels.lbl_binfilename, std::string("固件名称：") + c.file);
    EXPECT_EQ(img.labels.lbl_bin_hw_type, c.hwType);
    EXPECT_EQ(img.labels.lbl_bin_hw_ver, c.hwVer);
    EXPECT_EQ(img.labels.lbl_bin_sw_ver, c.swVer);
    EXPECT_EQ(img.labels.lbl_binlen, "固件大小：" + std::to_string(c.len));
}

INSTANTIATE_TEST_SUITE_P(
    Images, LoadBinStreamTable,
    ::testing::Values(
        LoadCase{"ZyrBodyIsCheckText", cat(header(4, 110, 111), bytesOf("123456789")), "fc.zyr", ImageKind::Zyr, 9,
                 0xBB3D, "适用硬件名称：ZYRVell飞控", "适用硬件版本：V1.10", "固件版本：V1.11"},
        LoadCase{"BinFileWithMagicIsZyr", cat(header(30, 0x006E, 0x0100), bytesOf("123456789")), "loc.bin",
                 ImageKind::Zyr, 9, 0xBB3D, "适用硬件名称：ZYR无线定位模块", "适用硬件版本：V1.10", "固件版本：V2.56"},
        LoadCase{"ZyrFileWithoutMagicIsCustom", bytesOf("ZYX456789"), "odd.zyr", ImageKind::Custom, 9,
                 IdHashCRC16(bytesOf("ZYX456789")), "适用硬件名称：无", "适用硬件版本：无", "固件版本：无"},
        LoadCase{"HeaderOnlyIsEmptyImage", header(1, 100, 200), "empty.zyr", ImageKind::Zyr, 0, 0x0000,
                 "适用硬件名称：ZYRTarn微型四轴", "适用硬件版本：V1.00", "固件版本：V2.00"},
        LoadCase{"UnknownHardwareType", cat(header(7, 0, 5), Bytes{1}), "x.zyr", ImageKind::Zyr, 1,
                 IdHashCRC16(Bytes{1}), "适用硬件名称：未知硬件", "适用硬件版本：V0.00", "固件版本：V0.05"},
        LoadCase{"ShorterThanHeaderIsCustom", Bytes{'Z', 'Y', 'R', 4, 0}, "short.zyr", ImageKind::Custom, 5,
                 IdHashCRC16(Bytes{'Z', 'Y', 'R', 4, 0}), "适用硬件名称：无", "适用硬件版本：无", "固件版本：无"},
        LoadCase{"EmptyFileIsEmptyCustom", Bytes{}, "nothing.bin", ImageKind::Custom, 0, 0, "适用硬件名称：无",
                 "适用硬件版本：无", "固件版本：无"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HardwareTypeText, EveryListedTypeAndTheRest) {
    // Numbers in the gaps, such as 6 and 11, get the unknown text, whereas 0 is a listed type with
    // a name of its own.
    const std::pair<int, const char*> cases[] = {{0, "其他硬件"},    {1, "ZYRTarn微型四轴"},  {2, "ZYRBrio微型六轴"},
                                                 {3, "ZYR微型八轴"}, {4, "ZYRVell飞控"},      {5, "ZYR平衡车"},
                                                 {10, "ZYR数传"},    {30, "ZYR无线定位模块"}, {6, "未知硬件"},
                                                 {11, "未知硬件"},   {255, "未知硬件"}};
    for (const auto& [type, name] : cases)
        EXPECT_EQ(hardwareTypeText(type), std::string("适用硬件名称：") + name) << type;
}

// A custom image keeps the header fields of the last ".zyr" image; each load replaces the body.
TEST(LoadBinStream, CustomImageKeepsPreviousHeaderFields) {
    // One BinImage takes both loads, because the subject is what the second load leaves in place.
    BinImage img;
    LoadBinStream(img, cat(header(2, 300, 410), bytesOf("abc")), "a.zyr");
    LoadBinStream(img, bytesOf("plain"), "b.bin");
    EXPECT_EQ(img.BIN_HW_TYPE, 2);
    EXPECT_EQ(img.BIN_HW_VER, 300);
    EXPECT_EQ(img.BIN_SW_VER, 410);
    EXPECT_EQ(img.Bin_Byte, bytesOf("plain"));
    EXPECT_EQ(img.Bin_Filename, "b.bin");
}

// The upgrade asks first only when the image's header and the device's report both name a
// hardware type and the two differ.
TEST(HardwareMismatch, OnlyTwoKnownTypesThatDiffer) {
    BinImage img;
    EXPECT_FALSE(hardwareMismatch(img, 4)) << "nothing loaded";
    LoadBinStream(img, cat(header(4, 100, 100), bytesOf("abc")), "fc.zyr");
    EXPECT_FALSE(hardwareMismatch(img, 4)) << "same hardware";
    // In the device's report 0 means that no type is known yet, so there is nothing to compare.
    EXPECT_FALSE(hardwareMismatch(img, 0)) << "the device has not reported yet";
    EXPECT_TRUE(hardwareMismatch(img, 10));
    EXPECT_EQ(hardwareQuestionText(img, 10),
              "所选固件适用于“ZYRVell飞控”，而当前连接的设备是“ZYR数传”。"
              "硬件不匹配的固件可能使设备无法正常工作，确定要写入该固件吗？");
    // Each side named by its own table: 11 is the remote control in the device's report.
    EXPECT_NE(hardwareQuestionText(img, 11).find("“ZYR遥控”"), std::string::npos);

    // The type is still 4 from the earlier image and differs from 10, yet there is no mismatch.
    // BIN_HW_TYPE alone therefore cannot decide; whether the image is custom has to count as well.
    LoadBinStream(img, bytesOf("plain"), "b.bin");
    ASSERT_EQ(img.BIN_HW_TYPE, 4) << "kept from the last .zyr image";
    EXPECT_FALSE(hardwareMismatch(img, 10)) << "a custom image names no hardware";

    // Type 0 means different things on the two sides: in an image header it names other hardware
    // and can differ from the device, in the device's report it means unknown.
    LoadBinStream(img, cat(header(0, 100, 100), bytesOf("abc")), "other.zyr");
    EXPECT_TRUE(hardwareMismatch(img, 4)) << "type 0 names other hardware";
    EXPECT_NE(hardwareQuestionText(img, 4).find("“其他硬件”"), std::string::npos);
}

}  // namespace
