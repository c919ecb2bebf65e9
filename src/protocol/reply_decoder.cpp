// Decoders of the device's replies: version, PID read-back, module settings, messages,
// acknowledgements and upgrade replies.

#include "protocol/number_text.h"
#include "protocol/station.h"
#include "protocol/ui_text.h"

namespace zyr {

namespace {

// `pattern` with the version, two decimals, for %1.
std::string versionText(const std::string& pattern, float value) {
    return textArgs(pattern, {fixedText(static_cast<double>(value), 2)});
}

struct MessageText {
    uint8_t id, result;
    const char* text;
};
constexpr MessageText kMessages[] = {
    {0x01, 0x01, ZYR_TEXT_NOOP("Station", "加速度计校准完成！")},
    {0x02, 0x01, ZYR_TEXT_NOOP("Station", "陀螺仪校准完成！")},
    {0x03, 0x01, ZYR_TEXT_NOOP("Station", "磁罗盘校准完成！")},
    {0x10, 0x40, ZYR_TEXT_NOOP("Station", "ZYR数传模块设置成功！")},
    {0x10, 0xA1, ZYR_TEXT_NOOP("Station", "ZYR数传模块恢复默认设置成功！")},
    {0x30, 0x3A, ZYR_TEXT_NOOP("Station", "ZYR定位模块设置成功！")},
    {0x30, 0x3B, ZYR_TEXT_NOOP("Station", "ZYR定位模块高级设置成功！")},
    {0x30, 0xA1, ZYR_TEXT_NOOP("Station", "ZYR定位模块恢复默认设置成功！")},
};

}  // namespace

const char* deviceHardwareName(uint8_t type) {
    switch (type) {
        case 1:
            return ZYR_TEXT_NOOP("Station", "ZYRTarn微型四轴");
        case 2:
            return ZYR_TEXT_NOOP("Station", "ZYRBrio微型六轴");
        case 3:
            return ZYR_TEXT_NOOP("Station", "ZYR微型八轴");
        case 4:
            return ZYR_TEXT_NOOP("Station", "ZYRVell飞控");
        case 5:
            return ZYR_TEXT_NOOP("Station", "ZYR平衡车");
        case 10:
            return ZYR_TEXT_NOOP("Station", "ZYR数传");
        case 11:
            return ZYR_TEXT_NOOP("Station", "ZYR遥控");
        case 30:
            return ZYR_TEXT_NOOP("Station", "ZYR无线定位模块");
        default:
            return ZYR_TEXT_NOOP("Station", "其他硬件");
    }
}

const char* messageTextFor(uint8_t id, uint8_t result) {
    for (const auto& m : kMessages)
        if (m.id == id && m.result == result) return m.text;
    return nullptr;
}

void Station::decodeVersion(const uint8_t* p) {
    snap.HARDWARE_TYPE = p[0];
    // A version sent as 0 keeps the previous one.
    float* const fields[4] = {&snap.VER_HARDWARE, &snap.VER_SOFTWARE, &snap.VER_PROTOCOL, &snap.VER_BOOTLOADER};
    for (int i = 0; i < 4; ++i) {
        uint16_t v = readU16(p + 1 + 2 * i);
        if (v != 0) *fields[i] = v / 100.0f;
    }
    VersionLabels labels;
    labels.lbl_hw_type =
        textArgs(uiText("Station", "硬件名称：%1"), {uiText("Station", deviceHardwareName(snap.HARDWARE_TYPE))});
    labels.lbl_hw_ver = versionText(uiText("Station", "硬件版本：V%1"), snap.VER_HARDWARE);
    labels.lbl_sw_ver = versionText(uiText("Station", "软件版本：V%1"), snap.VER_SOFTWARE);
    labels.lbl_pt_ver = versionText(uiText("Station", "软件协议版本：V%1"), snap.VER_PROTOCOL);
    labels.lbl_bl_ver = versionText(uiText("Station", "Bootloader版本：V%1"), snap.VER_BOOTLOADER);
    hooks_.versionLabels(labels);
}

void Station::decodePidReadBack(uint8_t code, const uint8_t* p) {
    const int n = code - dev::PID1 + 1;  // frame 1 .. 6 carries groups 3n-2 .. 3n
    for (int k = 0; k < 9; ++k)
        pidReadBack[static_cast<std::size_t>(3 * n - 3 + k / 3)][static_cast<std::size_t>(k % 3)] = readU16(p + 2 * k);
    hooks_.pidFrameRead(n, pidReadBack);
    int& st = snap.PID_READ_STATES;
    if (n == 1)
        st = 1;
    else
        st = (st == n - 1) ? n : 0;
    if (st == 6) {
        const std::string done = uiText("Station", "PID读取完成！");
        hooks_.logLine(done);
        hooks_.messageBox(done);
        hooks_.pidReadComplete();
    }
}

void Station::decodeModuleSettings(uint8_t code, const uint8_t* p, int len) {
    std::span<const uint8_t> payload(p, static_cast<std::size_t>(len));
    if (code == dev::LOCATION_SET) {
        hooks_.locationSettingsRead(*LocationSettings::decode(payload));
    } else if (code == dev::LOCATION_SET2) {
        if (hooks_.locationSettings2Read(*LocationSettings2::decode(payload)))
            hooks_.messageBox(uiText("Station", "无线定位模块设置读取成功！"));
    } else if (hooks_.radioLinkSettingsRead(*RadioLinkSettings::decode(payload))) {
        hooks_.messageBox(uiText("Station", "ZYR数传模块设置读取成功！"));
    }
}

void Station::decodeMessage(const uint8_t* p) {
    hooks_.messageFrame(p[0], p[1]);
    if (const char* source = messageTextFor(p[0], p[1])) {
        const std::string text = uiText("Station", source);
        hooks_.logLine(text);
        hooks_.messageBox(text);
    }
}

void Station::decodeCheck(const uint8_t* p) {
    Data_Check_Get_Fream.store(p[0]);
    Data_Check_Get.store(p[1]);
    // Code 0x10 and sum 0x2C are stored together as 0x102C.
    CheckReply.store(static_cast<uint16_t>(p[0] << 8 | p[1]));
    Event_GetCheck.set();
}

void Station::decodeIapReply(const uint8_t* p) {
    Data_IAPCommand.store(p[0]);
    Data_IAPCommand_Data1.store(p[2]);
    Data_IAPCommand_Data2.store(p[3]);
    IAPReply.store(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3]);
    // Counted before the event is set, so a waiter woken by it already sees the new number. The
    // follow-up gets the same number and runs before that waiter is released.
    const uint64_t n = ++IAPReplyCount;
    IAPFollowUp.onReply(p[0], n);
    hooks_.iapReply(p[0], p[2], p[3]);
    Event_IAPCommand.set();
}

}  // namespace zyr
