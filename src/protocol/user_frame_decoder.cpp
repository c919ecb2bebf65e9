// Decoder of the user frames 0xF1 .. 0xFA, whose values are laid out by the user-frame table.
#include <cstdio>

#include "protocol/station.h"

namespace zyr {

namespace {

// One decoded value: as the float stored in a container, and as the integer it was when its
// type is an integer type.
struct UserValue {
    float asFloat;
    long long asInt;
    bool isFloat;
};

UserValue readUserValue(int32_t type, const uint8_t* p) {
    switch (type) {
        case Uint8:
            return {static_cast<float>(p[0]), p[0], false};
        case Int16:
            return {static_cast<float>(readI16(p)), readI16(p), false};
        case Uint16:
            return {static_cast<float>(readU16(p)), readU16(p), false};
        case Int32:
            return {static_cast<float>(readI32(p)), readI32(p), false};
        default:
            return {readF32(p), 0, true};
    }
}

// Container view text: integers in decimal, floats with up to 15 significant digits.
void appendValueText(std::string& out, const UserValue& v) {
    char text[32];
    if (v.isFloat)
        std::snprintf(text, sizeof text, "%.15g", static_cast<double>(v.asFloat));
    else
        std::snprintf(text, sizeof text, "%lld", v.asInt);
    out += text;
    out += "\r\n";
}

}  // namespace

void Station::decodeUserFrame(const uint8_t* f, int len) {
    const int n = f[2] - dev::USER_FIRST;
    const bool rx_show = userFrames.Frame_ShowEnable[n];
    if (rx_show) {
        appendHex(str_temp_gaoji, f, 4);
        str_temp_gaoji += ' ';
    }
    // Container of each value position of this frame: the lowest-numbered one mapped to it.
    std::array<int8_t, kUserValues> containerAt;
    containerAt.fill(-1);
    for (int i = kDataContainers - 1; i >= 0; --i) {
        const int k = userFrames.Data_Addr[i];
        if (userFrames.Data_From[i] == n && k >= 0 && k < kUserValues) containerAt[k] = static_cast<int8_t>(i);
    }
    C_Frame_DataNum = 0;
    bool wave_add = false;
    const uint8_t* p = f + 4;
    const uint8_t* const end = p + len;
    while (p < end) {
        const int k = C_Frame_DataNum;
        const int32_t type = k < kUserValues ? userFrames.Frame_DataType[n][k] : -1;
        const int size = userValueSize(type);
        if (size == 0 || end - p < size) {
            // Past the 30th value, an unknown type, or a value reaching beyond LEN: the rest
            // of the payload is listed as it is but not decoded.
            if (rx_show) {
                appendHex(str_temp_gaoji, p, static_cast<std::size_t>(end - p));
                str_temp_gaoji += ' ';
            }
            break;
        }
        const UserValue v = readUserValue(type, p);
        if (const int i = containerAt[k]; i >= 0) {  // later containers on this value get nothing
            snap.USER_DATA[i] = v.asFloat;
            if (CSV_WRITE_ENABLE && options.cbb_writeevt == csv_event::User_Data1 + i) hooks_.csvRowRequested();
            if (options.TabControl_datanum == i) appendValueText(DATA_SHOW_TEMP, v);
            if (wave.Wave_Show_Enable) {
                stagePoint(W_NAME_USER_DATA1 + i, v.asFloat);
                wave_add = true;
            }
        }
        if (rx_show) {
            appendHex(str_temp_gaoji, p, static_cast<std::size_t>(size));
            str_temp_gaoji += ' ';
        }
        p += size;
        C_Frame_DataNum += 1;
    }
    if (rx_show) {
        appendHex(str_temp_gaoji, end, 1);  // SUM
        str_temp_gaoji += "\r\n";
    }
    if (wave_add) finishStaging();
}

}  // namespace zyr
