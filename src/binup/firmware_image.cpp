#include "binup/firmware_image.h"

#include <array>
#include <cstdio>

#include "protocol/station.h"
#include "protocol/ui_text.h"

namespace zyr::binup {

namespace {

constexpr std::array<uint16_t, 256> makeCrcTable() {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        // One step per bit, lowest first. For i = 1 the first step gives 0xA001, the second
        // 0xF001, and the eighth 0xC0C1, the value asserted below.
        for (int b = 0; b < 8; ++b) c = (c & 1u) ? (c >> 1) ^ 0xA001u : c >> 1;
        t[i] = static_cast<uint16_t>(c);
    }
    return t;
}

constexpr std::array<uint16_t, 256> CRC16Table = makeCrcTable();
static_assert(CRC16Table[1] == 0xC0C1);

}  // namespace

uint16_t IdHashCRC16(std::span<const uint8_t> data, uint16_t crc) {
    // The low byte of the running CRC, mixed with the data byte, picks the table entry. Starting
    // from 0, the byte 0x01 gives 0xC0C1; empty data returns crc unchanged.
    for (const uint8_t b : data) crc = static_cast<uint16_t>((crc >> 8) ^ CRC16Table[(crc ^ b) & 0xFFu]);
    return crc;
}

const char* hardwareName(int type) {
    const char* name = ZYR_TEXT_NOOP("FirmwareImage", "未知硬件");
    switch (type) {
        case 0:
            name = ZYR_TEXT_NOOP("FirmwareImage", "其他硬件");
            break;
        case 1:
            name = ZYR_TEXT_NOOP("FirmwareImage", "ZYRTarn微型四轴");
            break;
        case 2:
            name = ZYR_TEXT_NOOP("FirmwareImage", "ZYRBrio微型六轴");
            break;
        case 3:
            name = ZYR_TEXT_NOOP("FirmwareImage", "ZYR微型八轴");
            break;
        case 4:
            name = ZYR_TEXT_NOOP("FirmwareImage", "ZYRVell飞控");
            break;
        case 5:
            name = ZYR_TEXT_NOOP("FirmwareImage", "ZYR平衡车");
            break;
        case 10:
            name = ZYR_TEXT_NOOP("FirmwareImage", "ZYR数传");
            break;
        case 30:
            name = ZYR_TEXT_NOOP("FirmwareImage", "ZYR无线定位模块");
            break;
        default:
            break;
    }
    return name;
}

std::string hardwareTypeText(int type) {
    return textArgs(uiText("FirmwareImage", "适用硬件名称：%1"), {uiText("FirmwareImage", hardwareName(type))});
}

std::string versionText(int versionX100) {
    char text[32];
    std::snprintf(text, sizeof text, "V%.2f", versionX100 / 100.0);
    return text;
}

ImageKind LoadBinStream(BinImage& image, std::span<const uint8_t> stream, std::string_view filename) {
    image.BinStream.assign(stream.begin(), stream.end());
    image.Bin_Filename = filename;
    const auto& s = image.BinStream;
    const bool zyr = s.size() >= kHeaderSize && s[0] == 'Z' && s[1] == 'Y' && s[2] == 'R';
    BinLabels& l = image.labels;
    l.lbl_binfilename = textArgs(uiText("FirmwareImage", "固件名称：%1"), {image.Bin_Filename});
    if (zyr) {
        image.BIN_HW_TYPE = s[3];
        image.BIN_HW_VER = s[4] * 256 + s[5];
        image.BIN_SW_VER = s[6] * 256 + s[7];
        image.Bin_Byte.assign(s.begin() + kHeaderSize, s.end());
        l.lbl_bin_hw_type = hardwareTypeText(image.BIN_HW_TYPE);
        l.lbl_bin_hw_ver = textArgs(uiText("FirmwareImage", "适用硬件版本：%1"), {versionText(image.BIN_HW_VER)});
        l.lbl_bin_sw_ver = textArgs(uiText("FirmwareImage", "固件版本：%1"), {versionText(image.BIN_SW_VER)});
    } else {
        image.Bin_Byte = s;
        l.lbl_bin_hw_type = uiText("FirmwareImage", "适用硬件名称：无");
        l.lbl_bin_hw_ver = uiText("FirmwareImage", "适用硬件版本：无");
        l.lbl_bin_sw_ver = uiText("FirmwareImage", "固件版本：无");
    }
    image.custom = !zyr;
    image.BIN_LEN = static_cast<int32_t>(image.Bin_Byte.size());
    image.BIN_CRC = IdHashCRC16(image.Bin_Byte);
    l.lbl_binlen = textArgs(uiText("FirmwareImage", "固件大小：%1"), {std::to_string(image.BIN_LEN)});
    return zyr ? ImageKind::Zyr : ImageKind::Custom;
}

bool hardwareMismatch(const BinImage& image, int deviceType) {
    // The custom flag must be tested because BIN_HW_TYPE may still hold the type of an earlier
    // ".zyr" image. Type 4 against a device reporting 5 asks; against 0 it does not.
    return image.BIN_LEN > 0 && !image.custom && deviceType != 0 && image.BIN_HW_TYPE != deviceType;
}

std::string hardwareQuestionText(const BinImage& image, int deviceType) {
    // The device's name comes from the station's table and is translated in its context.
    return textArgs(uiText("FirmwareImage",
                           "所选固件适用于“%1”，而当前连接的设备是“%2”。硬件不匹配的固件可能使设备无法正常工作，"
                           "确定要写入该固件吗？"),
                    {uiText("FirmwareImage", hardwareName(image.BIN_HW_TYPE)),
                     uiText("Station", deviceHardwareName(static_cast<uint8_t>(deviceType)))});
}

}  // namespace zyr::binup
