// zyrgs-protocolsheet: writes the protocol workbook ZYR_XIEYI.xlsx at build time from the
// protocol core's own tables, so the sheet handed to firmware engineers lists exactly the
// codes, lengths, command values and user-frame types the program speaks.
//
//   zyrgs-protocolsheet OUTPUT.xlsx
//
// Sheets: the frame envelope, device to ground station, ground station to device, command
// values, user-frame value types. The field layouts written here are checked against the
// decoder lengths of the core's table: a layout that no longer adds up stops the build.
#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/frame_layouts.h"
#include "protocol/function_codes.h"
#include "protocol/module_settings.h"
#include "protocol/user_frames.h"

namespace {

using namespace zyr;

struct Field {
    const char* type;  // u8, i16, u16, i32
    const char* name;
    const char* note;  // scale or meaning
};

int fieldSize(const char* type) {
    if (!std::strcmp(type, "u8") || !std::strcmp(type, "i8")) return 1;
    if (!std::strcmp(type, "u16") || !std::strcmp(type, "i16")) return 2;
    if (!std::strcmp(type, "u32") || !std::strcmp(type, "i32") || !std::strcmp(type, "f32")) return 4;
    return 0;
}

struct DeviceLayout {
    const char* content;
    std::vector<Field> fields;  // empty: described by `content` alone
};

// What each decoder reads, field by field, in payload order: from the core's layout table,
// but for the module settings, whose rows follow.
DeviceLayout layoutOf(const FunctionCode& fc) {
    if (const FrameLayout* table = frameLayout(fc.code)) {
        DeviceLayout out{table->content, {}};
        for (const FrameField& f : table->fields) out.fields.push_back({fieldTypeName(f.type), f.label, f.note});
        return out;
    }
    switch (fc.decoder) {
        case Decoder::ModuleSettings:
            // Same layout in both directions: the module sends back what it was written.
            if (fc.code == dev::RADIOLINK_SET)
                return {"数传模块设置（读回与写入布局相同）",
                        {{"u8", "RLink_RunMode", "1 主发送，0 主接收"},
                         {"u8", "RLink_EnableUart", "1 启用串口"},
                         {"u32", "RLink_UartBaud", "串口速率"},
                         {"u8", "RLink_AirSpeed", "0=2M，1=1M，2=250K"},
                         {"u8", "RLink_LocalAddr_0", "本地地址"},
                         {"u8", "RLink_LocalAddr_1", "本地地址"},
                         {"u8", "RLink_LocalAddr_2", "本地地址"},
                         {"u8", "RLink_RemoteAddr_0", "对侧地址"},
                         {"u8", "RLink_RemoteAddr_1", "对侧地址"},
                         {"u8", "RLink_RemoteAddr_2", "对侧地址"},
                         {"u8", "RLink_RFChannel", "无线信道"},
                         {"u8", "RLink_ReTransferTimes", "重发次数"}}};
            if (fc.code == dev::LOCATION_SET)
                return {"定位模块设置（读回与写入布局相同）",
                        {{"u8", "DwmMode", "2 基站，1 标签"},
                         {"u8", "DwmAnchorLocation", "0 FL，1 FR，2 BL，3 BR，4 ALT1，5 ALT2"},
                         {"u16", "DwmWidth", "÷100，米"},
                         {"u16", "DwmLength", "÷100，米"},
                         {"u16", "DwmHeight", "÷100，米"}}};
            return {"定位模块高级设置（读回与写入布局相同）",
                    {{"u8", "DwmAnchorEnable", "位0 FL，1 FR，2 BL，3 BR，4 ALT1，5 ALT2"},
                     {"u8", "DwmRunMode", "0 … 2"},
                     {"u8", "DwmFilterMode", "0 … 10"},
                     {"u16", "DwmAntDelay", "÷100"},
                     {"u16", "DwmOffset_X", "÷100"},
                     {"u16", "DwmOffset_Y", "÷100"},
                     {"u16", "DwmOffset_Z", "÷100"},
                     {"u32", "DwmUartBaud", "串口速率"},
                     {"u8", "DwmEnableINS", "1 启用惯性融合"},
                     {"u8", "输出报文", "位0 测距，1 测距差分，2 位置，3 位置差分"}}};
        case Decoder::UserFrame:
            return {"用户帧：字段由“高级收码”页的用户帧表定义（见“用户帧类型”）", {}};
        default:  // the frames of the layout table
            break;
    }
    return {"", {}};
}

std::string hex(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "0x%02X", v);
    return b;
}

struct Writer {
    lxw_workbook* wb = nullptr;
    lxw_format* head = nullptr;
    lxw_format* wrap = nullptr;
    bool ok = true;

    lxw_worksheet* sheet(const char* name, std::initializer_list<std::pair<const char*, double>> columns) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, name);
        lxw_col_t c = 0;
        for (const auto& [title, width] : columns) {
            worksheet_set_column(ws, c, c, width, nullptr);
            worksheet_write_string(ws, 0, c, title, head);
            ++c;
        }
        worksheet_freeze_panes(ws, 1, 0);
        return ws;
    }
    void text(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const std::string& s) {
        if (!s.empty()) ok = worksheet_write_string(ws, r, c, s.c_str(), wrap) == LXW_NO_ERROR && ok;
    }
    void number(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, double v) {
        ok = worksheet_write_number(ws, r, c, v, nullptr) == LXW_NO_ERROR && ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zyrgs-protocolsheet OUTPUT.xlsx\n");
        return 1;
    }
    Writer w;
    w.wb = workbook_new(argv[1]);
    if (!w.wb) {
        std::fprintf(stderr, "zyrgs-protocolsheet: cannot create %s\n", argv[1]);
        return 1;
    }
    w.head = workbook_add_format(w.wb);
    format_set_bold(w.head);
    format_set_bg_color(w.head, 0xD9E7F5);
    format_set_border(w.head, LXW_BORDER_THIN);
    w.wrap = workbook_add_format(w.wb);
    format_set_text_wrap(w.wrap);
    format_set_align(w.wrap, LXW_ALIGN_VERTICAL_TOP);

    // The envelope.
    lxw_worksheet* env = w.sheet("帧格式", {{"偏移", 10}, {"长度", 8}, {"字段", 16}, {"取值", 70}});
    const std::vector<std::vector<std::string>> envelope = {
        {"0", "1", "帧头1", hex(kFrameHead)},
        {"1", "1", "帧头2", hex(kHeadFromDevice) + "：下位机到上位机；" + hex(kHeadToDevice) + "：上位机到下位机"},
        {"2", "1", "功能码", "见“下位机到上位机”“上位机到下位机”两表"},
        {"3", "1", "LEN", "数据字节数；下位机帧最多 " + std::to_string(kMaxDeviceLen) + " 字节"},
        {"4", "LEN", "数据", "多字节数值高字节在前（大端），有符号数为补码"},
        {"4+LEN", "1", "SUM", "从帧头1到最后一个数据字节所有字节之和的低8位"},
    };
    lxw_row_t r = 1;
    for (const auto& row : envelope) {
        for (lxw_col_t c = 0; c < row.size(); ++c) w.text(env, r, c, row[c]);
        ++r;
    }
    w.text(env, r + 1, 0, "例：读取版本信息命令 AA AF 02 01 A0 FC（0xAA+0xAF+0x02+0x01+0xA0=0x1FC，取低8位0xFC）");

    // Device to ground station: one block per code, one row per field.
    lxw_worksheet* dev = w.sheet("下位机到上位机", {{"功能码", 9},
                                                    {"名称", 14},
                                                    {"读取字节", 9},
                                                    {"内容", 36},
                                                    {"偏移", 6},
                                                    {"类型", 6},
                                                    {"字段", 22},
                                                    {"比例/说明", 18}});
    r = 1;
    int mismatches = 0;
    for (const FunctionCode& fc : kDeviceCodes) {
        const DeviceLayout layout = layoutOf(fc);
        w.text(dev, r, 0, hex(fc.code));
        w.text(dev, r, 1, fc.name);
        if (fc.decoder == Decoder::UserFrame)
            w.text(dev, r, 2, "LEN");
        else
            w.number(dev, r, 2, fc.minLen);
        w.text(dev, r, 3, layout.content);
        int offset = 0;
        if (layout.fields.empty()) ++r;
        for (const Field& f : layout.fields) {
            w.number(dev, r, 4, offset);
            w.text(dev, r, 5, f.type);
            w.text(dev, r, 6, f.name);
            w.text(dev, r, 7, f.note);
            offset += fieldSize(f.type);
            ++r;
        }
        if (!layout.fields.empty() && offset != fc.minLen) {
            std::fprintf(stderr, "zyrgs-protocolsheet: the layout of %s adds up to %d bytes, the decoder reads %d\n",
                         hex(fc.code).c_str(), offset, fc.minLen);
            ++mismatches;
        }
    }

    // Ground station to device.
    lxw_worksheet* host = w.sheet("上位机到下位机", {{"功能码", 9}, {"名称", 16}, {"LEN", 14}, {"内容", 70}});
    struct HostRow {
        std::string code;
        const char* name;
        std::string len;
        const char* content;
    };
    const std::vector<HostRow> hostRows = {
        {hex(host::CONMAND), "CONMAND", "1", "一个命令字节：传感器校准（见“命令值”）"},
        {hex(host::ACK), "ACK", "1", "一个请求字节：读取PID、版本、模块设置，恢复默认（见“命令值”）"},
        {hex(host::RCDATA), "RCDATA", "20", "摇杆的十个控制通道，每通道u16"},
        {hex(host::PID1) + " .. " + hex(host::PID1 + 5), "PID1 .. PID6", "18",
         "每帧三组PID，每项u16；下位机以CHECK帧应答"},
        {hex(host::CAMERA), "CAMERA", "13", "视觉程序的目标标志、目标位置与距离"},
        {hex(host::LOCATION_SET), "Location Set", std::to_string(LocationSettings::kPayloadLen), "定位模块设置"},
        {hex(host::LOCATION_SET2), "Location Set2", std::to_string(LocationSettings2::kPayloadLen), "定位模块高级设置"},
        {hex(host::RADIOLINK_SET), "RadioLink Set", std::to_string(RadioLinkSettings::kPayloadLen), "数传模块设置"},
        {hex(host::IAP), "IAP", "2 或 8", "升级引导程序命令"},
        {hex(host::IAP_DATA), "IAP DATA", "块长度+2", "固件数据帧：块序号与一块固件数据"},
    };
    r = 1;
    for (const HostRow& h : hostRows) {
        w.text(host, r, 0, h.code);
        w.text(host, r, 1, h.name);
        w.text(host, r, 2, h.len);
        w.text(host, r, 3, h.content);
        ++r;
    }

    // Command values of frames 0x01 and 0x02.
    lxw_worksheet* cmds = w.sheet("命令值", {{"功能码", 9}, {"命令值", 9}, {"名称", 24}, {"作用", 50}});
    struct CmdRow {
        uint8_t code;
        unsigned value;
        const char* name;
        const char* what;
    };
    std::vector<CmdRow> cmdRows = {
        {host::CONMAND, cmd::CAL_ACC, "CAL_ACC", "加速度计校准"},
        {host::CONMAND, cmd::CAL_GYRO, "CAL_GYRO", "陀螺仪校准"},
        {host::CONMAND, cmd::CAL_MAG, "CAL_MAG", "磁罗盘校准"},
        {host::CONMAND, cmd::CAL_BARO, "CAL_BARO", "气压计校准"},
        {host::CONMAND, cmd::CAL_SIX_FACE_EXIT, "CAL_SIX_FACE_EXIT", "退出六面校准"},
    };
    static const char* const kFaceNames[] = {"六面校准第1面", "六面校准第2面", "六面校准第3面",
                                             "六面校准第4面", "六面校准第5面", "六面校准第6面"};
    for (unsigned i = 0; i < 6; ++i)
        cmdRows.push_back({host::CONMAND, cmd::CAL_SIX_FACE_1 + i, "CAL_SIX_FACE", kFaceNames[i]});
    cmdRows.push_back({host::ACK, cmd::REQ_PID, "REQ_PID", "请求PID表（PID1 .. PID6）"});
    cmdRows.push_back({host::ACK, cmd::REQ_LOCATION_SET, "REQ_LOCATION_SET", "请求定位模块设置"});
    cmdRows.push_back({host::ACK, cmd::REQ_RADIOLINK_SET, "REQ_RADIOLINK_SET", "请求数传模块设置"});
    cmdRows.push_back({host::ACK, cmd::REQ_VERSION, "REQ_VERSION", "请求版本信息（VER帧应答）"});
    cmdRows.push_back({host::ACK, cmd::REQ_RESTORE_DEFAULTS, "REQ_RESTORE_DEFAULTS", "恢复默认设置"});
    r = 1;
    for (const CmdRow& c : cmdRows) {
        w.text(cmds, r, 0, hex(c.code));
        w.text(cmds, r, 1, hex(c.value));
        w.text(cmds, r, 2, c.name);
        w.text(cmds, r, 3, c.what);
        ++r;
    }

    // User frames.
    lxw_worksheet* user = w.sheet("用户帧类型", {{"类型号", 9}, {"类型", 10}, {"字节数", 9}, {"说明", 60}});
    struct TypeRow {
        int32_t type;
        const char* name;
        const char* what;
    };
    const TypeRow types[] = {
        {Uint8, "uint8", "无符号8位"},
        {Int16, "int16", "有符号16位，高字节在前"},
        {Uint16, "uint16", "无符号16位，高字节在前"},
        {Int32, "int32", "有符号32位，高字节在前"},
        {Float, "float", "IEEE 754 单精度浮点，高字节在前"},
    };
    r = 1;
    for (const TypeRow& t : types) {
        w.number(user, r, 0, t.type);
        w.text(user, r, 1, t.name);
        w.number(user, r, 2, userValueSize(t.type));
        w.text(user, r, 3, t.what);
        ++r;
    }
    ++r;
    w.text(user, r++, 0,
           "用户帧功能码 " + hex(dev::USER_FIRST) + " .. " + hex(dev::USER_LAST) + "，共 " +
               std::to_string(kUserFrames) + " 帧；每帧最多 " + std::to_string(kUserValues) +
               " 个数值，按表中类型依次排列，填入 " + std::to_string(kDataContainers) + " 个数据容器 USER_DATA。");

    const lxw_error closed = workbook_close(w.wb);
    if (closed != LXW_NO_ERROR) {
        std::fprintf(stderr, "zyrgs-protocolsheet: cannot write %s: %s\n", argv[1], lxw_strerror(closed));
        return 1;
    }
    if (!w.ok || mismatches) {
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
