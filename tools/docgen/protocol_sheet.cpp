// zyrgs-protocolsheet: writes the protocol workbook ZYR_XIEYI.xlsx at build time from the
// protocol core's own tables, so the sheet handed to firmware engineers lists exactly the
// codes, lengths, command values and user-frame types the program speaks.
//
//   zyrgs-protocolsheet [--lang en] OUTPUT.xlsx
//
// With --lang en the workbook is written in English: sheet names, column headers, notes and
// the tables' texts come from the program's English translation; without it, in Chinese.
//
// Sheets: the frame envelope, device to ground station, ground station to device, command
// values, user-frame value types. The field layouts written here are checked against the
// decoder lengths of the core's table: a layout that no longer adds up stops the build.
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/frame.h"
#include "protocol/frame_layouts.h"
#include "protocol/function_codes.h"
#include "protocol/module_settings.h"
#include "protocol/ui_text.h"
#include "protocol/user_frames.h"
#include "ui/language.h"

namespace {

using namespace zyr;

struct Field {
    const char* type;  // u8, i16, u16, i32
    std::string name;
    std::string note;  // scale or meaning
};

// Payload width in bytes of a type name. An unknown name counts as 0, so the offsets in main()
// stop advancing for that field and the layout's total falls short of the decoder length, which is
// how a misspelled type shows up.
int fieldSize(const char* type) {
    if (!std::strcmp(type, "u8") || !std::strcmp(type, "i8")) return 1;
    if (!std::strcmp(type, "u16") || !std::strcmp(type, "i16")) return 2;
    if (!std::strcmp(type, "u32") || !std::strcmp(type, "i32") || !std::strcmp(type, "f32")) return 4;
    return 0;
}

struct DeviceLayout {
    std::string content;
    std::vector<Field> fields;  // empty: described by `content` alone
};

// What each decoder reads, field by field, in payload order: from the core's layout table,
// but for the module settings, whose rows follow. The texts come out in the installed language.
DeviceLayout layoutOf(const FunctionCode& fc) {
    if (const FrameLayout* table = frameLayout(fc.code)) {
        DeviceLayout out{zyr::uiText("FrameLayouts", table->content), {}};
        for (const FrameField& f : table->fields)
            out.fields.push_back(
                {fieldTypeName(f.type), zyr::uiText("FrameLayouts", f.label), zyr::uiText("FrameLayouts", f.note)});
        return out;
    }
    switch (fc.decoder) {
        case Decoder::ModuleSettings:
            // Same layout in both directions: the module sends back what it was written.
            if (fc.code == dev::RADIOLINK_SET)
                return {zyr::uiText("ProtocolSheet", "数传模块设置（读回与写入布局相同）"),
                        {{"u8", "RLink_RunMode", zyr::uiText("ProtocolSheet", "1 主发送，0 主接收")},
                         {"u8", "RLink_EnableUart", zyr::uiText("ProtocolSheet", "1 启用串口")},
                         {"u32", "RLink_UartBaud", zyr::uiText("ProtocolSheet", "串口速率")},
                         {"u8", "RLink_AirSpeed", zyr::uiText("ProtocolSheet", "0=2M，1=1M，2=250K")},
                         {"u8", "RLink_LocalAddr_0", zyr::uiText("ProtocolSheet", "本地地址")},
                         {"u8", "RLink_LocalAddr_1", zyr::uiText("ProtocolSheet", "本地地址")},
                         {"u8", "RLink_LocalAddr_2", zyr::uiText("ProtocolSheet", "本地地址")},
                         {"u8", "RLink_RemoteAddr_0", zyr::uiText("ProtocolSheet", "对侧地址")},
                         {"u8", "RLink_RemoteAddr_1", zyr::uiText("ProtocolSheet", "对侧地址")},
                         {"u8", "RLink_RemoteAddr_2", zyr::uiText("ProtocolSheet", "对侧地址")},
                         {"u8", "RLink_RFChannel", zyr::uiText("ProtocolSheet", "无线信道")},
                         {"u8", "RLink_ReTransferTimes", zyr::uiText("ProtocolSheet", "重发次数")}}};
            if (fc.code == dev::LOCATION_SET)
                return {zyr::uiText("ProtocolSheet", "定位模块设置（读回与写入布局相同）"),
                        {{"u8", "DwmMode", zyr::uiText("ProtocolSheet", "2 基站，1 标签")},
                         {"u8", "DwmAnchorLocation",
                          zyr::uiText("ProtocolSheet", "0 FL，1 FR，2 BL，3 BR，4 ALT1，5 ALT2")},
                         {"u16", "DwmWidth", zyr::uiText("ProtocolSheet", "÷100，米")},
                         {"u16", "DwmLength", zyr::uiText("ProtocolSheet", "÷100，米")},
                         {"u16", "DwmHeight", zyr::uiText("ProtocolSheet", "÷100，米")}}};
            return {
                zyr::uiText("ProtocolSheet", "定位模块高级设置（读回与写入布局相同）"),
                {{"u8", "DwmAnchorEnable", zyr::uiText("ProtocolSheet", "位0 FL，1 FR，2 BL，3 BR，4 ALT1，5 ALT2")},
                 {"u8", "DwmRunMode", "0 … 2"},
                 {"u8", "DwmFilterMode", "0 … 10"},
                 {"u16", "DwmAntDelay", "÷100"},
                 {"u16", "DwmOffset_X", "÷100"},
                 {"u16", "DwmOffset_Y", "÷100"},
                 {"u16", "DwmOffset_Z", "÷100"},
                 {"u32", "DwmUartBaud", zyr::uiText("ProtocolSheet", "串口速率")},
                 {"u8", "DwmEnableINS", zyr::uiText("ProtocolSheet", "1 启用惯性融合")},
                 {"u8", zyr::uiText("ProtocolSheet", "输出报文"),
                  zyr::uiText("ProtocolSheet", "位0 测距，1 测距差分，2 位置，3 位置差分")}}};
        case Decoder::UserFrame:
            return {zyr::uiText("ProtocolSheet", "用户帧：字段由“高级收码”页的用户帧表定义（见“用户帧类型”）"), {}};
        default:  // the frames of the layout table
            break;
    }
    return {"", {}};
}

// Pads to two digits and grows for larger values: 2 gives 0x02 and 0x1FC gives 0x1FC. The buffer
// holds the prefix, five digits and the terminator; snprintf cuts off anything longer.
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
    // The English headers are longer than the Chinese ones the widths were chosen for: each
    // column is made wide enough for its header.
    bool fitHeaders = false;

    lxw_worksheet* sheet(const std::string& name, std::initializer_list<std::pair<std::string, double>> columns) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.c_str());
        if (!ws) {  // a translated name Excel does not accept (too long, a reserved character)
            std::fprintf(stderr, "zyrgs-protocolsheet: cannot add the sheet \"%s\": %s\n", name.c_str(),
                         lxw_strerror(workbook_validate_sheet_name(wb, name.c_str())));
            std::exit(1);
        }
        lxw_col_t c = 0;
        for (const auto& [title, width] : columns) {
            const double w = fitHeaders ? std::max(width, static_cast<double>(title.size()) + 2) : width;
            worksheet_set_column(ws, c, c, w, nullptr);
            worksheet_write_string(ws, 0, c, title.c_str(), head);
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
    bool english = false;
    const char* output = nullptr;
    if (argc == 2) {
        output = argv[1];
    } else if (argc == 4 && !std::strcmp(argv[1], "--lang") &&
               (!std::strcmp(argv[2], "en") || !std::strcmp(argv[2], "zh"))) {
        english = !std::strcmp(argv[2], "en");
        output = argv[3];
    } else {
        std::fprintf(stderr, "usage: zyrgs-protocolsheet [--lang en] OUTPUT.xlsx\n");
        return 1;
    }
    // The English texts come from the translation built into the program, which needs an
    // application object; the Chinese workbook needs neither.
    std::optional<QCoreApplication> app;
    if (english) {
        app.emplace(argc, argv);
        QString error;
        if (!zyr::installTranslation(zyr::UiLanguage::English, &error)) {
            std::fprintf(stderr, "zyrgs-protocolsheet: %s\n", qPrintable(error));
            return 1;
        }
    }
    Writer w;
    w.fitHeaders = english;
    w.wb = workbook_new(output);
    if (!w.wb) {
        std::fprintf(stderr, "zyrgs-protocolsheet: cannot create %s\n", output);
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
    lxw_worksheet* env = w.sheet(zyr::uiText("ProtocolSheet", "帧格式"), {{zyr::uiText("ProtocolSheet", "偏移"), 10},
                                                                          {zyr::uiText("ProtocolSheet", "长度"), 8},
                                                                          {zyr::uiText("ProtocolSheet", "字段"), 16},
                                                                          {zyr::uiText("ProtocolSheet", "取值"), 70}});
    const std::vector<std::vector<std::string>> envelope = {
        {"0", "1", zyr::uiText("ProtocolSheet", "帧头1"), hex(kFrameHead)},
        {"1", "1", zyr::uiText("ProtocolSheet", "帧头2"),
         zyr::textArgs(zyr::uiText("ProtocolSheet", "%1：下位机到上位机；%2：上位机到下位机"),
                       {hex(kHeadFromDevice), hex(kHeadToDevice)})},
        {"2", "1", zyr::uiText("ProtocolSheet", "功能码"),
         zyr::uiText("ProtocolSheet", "见“下位机到上位机”“上位机到下位机”两表")},
        {"3", "1", "LEN",
         zyr::textArgs(zyr::uiText("ProtocolSheet", "数据字节数；下位机帧最多 %1 字节"),
                       {std::to_string(kMaxDeviceLen)})},
        {"4", "LEN", zyr::uiText("ProtocolSheet", "数据"),
         zyr::uiText("ProtocolSheet", "多字节数值高字节在前（大端），有符号数为补码")},
        {"4+LEN", "1", "SUM", zyr::uiText("ProtocolSheet", "从帧头1到最后一个数据字节所有字节之和的低8位")},
    };
    lxw_row_t r = 1;
    for (const auto& row : envelope) {
        for (lxw_col_t c = 0; c < row.size(); ++c) w.text(env, r, c, row[c]);
        ++r;
    }
    w.text(env, r + 1, 0,
           zyr::uiText("ProtocolSheet",
                       "例：读取版本信息命令 AA AF 02 01 A0 FC（0xAA+0xAF+0x02+0x01+0xA0=0x1FC，取低8位0xFC）"));

    // Device to ground station: one block per code, one row per field.
    lxw_worksheet* dev =
        w.sheet(zyr::uiText("ProtocolSheet", "下位机到上位机"), {{zyr::uiText("ProtocolSheet", "功能码"), 9},
                                                                 {zyr::uiText("ProtocolSheet", "名称"), 14},
                                                                 {zyr::uiText("ProtocolSheet", "读取字节"), 9},
                                                                 {zyr::uiText("ProtocolSheet", "内容"), 36},
                                                                 {zyr::uiText("ProtocolSheet", "偏移"), 6},
                                                                 {zyr::uiText("ProtocolSheet", "类型"), 6},
                                                                 {zyr::uiText("ProtocolSheet", "字段"), 22},
                                                                 {zyr::uiText("ProtocolSheet", "比例/说明"), 18}});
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
    lxw_worksheet* host =
        w.sheet(zyr::uiText("ProtocolSheet", "上位机到下位机"), {{zyr::uiText("ProtocolSheet", "功能码"), 9},
                                                                 {zyr::uiText("ProtocolSheet", "名称"), 16},
                                                                 {"LEN", 14},
                                                                 {zyr::uiText("ProtocolSheet", "内容"), 70}});
    struct HostRow {
        std::string code;
        const char* name;
        std::string len;
        const char* content;  // translated where it is written
    };
    const std::vector<HostRow> hostRows = {
        {hex(host::CONMAND), "CONMAND", "1", ZYR_TEXT_NOOP("ProtocolSheet", "一个命令字节：传感器校准（见“命令值”）")},
        {hex(host::ACK), "ACK", "1",
         ZYR_TEXT_NOOP("ProtocolSheet", "一个请求字节：读取PID、版本、模块设置，恢复默认（见“命令值”）")},
        {hex(host::RCDATA), "RCDATA", "20", ZYR_TEXT_NOOP("ProtocolSheet", "摇杆的十个控制通道，每通道u16")},
        {hex(host::PID1) + " .. " + hex(host::PID1 + 5), "PID1 .. PID6", "18",
         ZYR_TEXT_NOOP("ProtocolSheet", "每帧三组PID，每项u16；下位机以CHECK帧应答")},
        {hex(host::CAMERA), "CAMERA", "13", ZYR_TEXT_NOOP("ProtocolSheet", "视觉程序的目标标志、目标位置与距离")},
        {hex(host::LOCATION_SET), "Location Set", std::to_string(LocationSettings::kPayloadLen),
         ZYR_TEXT_NOOP("ProtocolSheet", "定位模块设置")},
        {hex(host::LOCATION_SET2), "Location Set2", std::to_string(LocationSettings2::kPayloadLen),
         ZYR_TEXT_NOOP("ProtocolSheet", "定位模块高级设置")},
        {hex(host::RADIOLINK_SET), "RadioLink Set", std::to_string(RadioLinkSettings::kPayloadLen),
         ZYR_TEXT_NOOP("ProtocolSheet", "数传模块设置")},
        {hex(host::IAP), "IAP", zyr::uiText("ProtocolSheet", "2 或 8"),
         ZYR_TEXT_NOOP("ProtocolSheet", "升级引导程序命令")},
        {hex(host::IAP_DATA), "IAP DATA", zyr::uiText("ProtocolSheet", "块长度+2"),
         ZYR_TEXT_NOOP("ProtocolSheet", "固件数据帧：块序号与一块固件数据")},
    };
    r = 1;
    for (const HostRow& h : hostRows) {
        w.text(host, r, 0, h.code);
        w.text(host, r, 1, h.name);
        w.text(host, r, 2, h.len);
        w.text(host, r, 3, zyr::uiText("ProtocolSheet", h.content));
        ++r;
    }

    // Command values of frames 0x01 and 0x02.
    lxw_worksheet* cmds = w.sheet(zyr::uiText("ProtocolSheet", "命令值"), {{zyr::uiText("ProtocolSheet", "功能码"), 9},
                                                                           {zyr::uiText("ProtocolSheet", "命令值"), 9},
                                                                           {zyr::uiText("ProtocolSheet", "名称"), 24},
                                                                           {zyr::uiText("ProtocolSheet", "作用"), 50}});
    struct CmdRow {
        uint8_t code;
        unsigned value;
        const char* name;
        const char* what;  // translated where it is written
    };
    std::vector<CmdRow> cmdRows = {
        {host::CONMAND, cmd::CAL_ACC, "CAL_ACC", ZYR_TEXT_NOOP("ProtocolSheet", "加速度计校准")},
        {host::CONMAND, cmd::CAL_GYRO, "CAL_GYRO", ZYR_TEXT_NOOP("ProtocolSheet", "陀螺仪校准")},
        {host::CONMAND, cmd::CAL_MAG, "CAL_MAG", ZYR_TEXT_NOOP("ProtocolSheet", "磁罗盘校准")},
        {host::CONMAND, cmd::CAL_BARO, "CAL_BARO", ZYR_TEXT_NOOP("ProtocolSheet", "气压计校准")},
        {host::CONMAND, cmd::CAL_SIX_FACE_EXIT, "CAL_SIX_FACE_EXIT", ZYR_TEXT_NOOP("ProtocolSheet", "退出六面校准")},
    };
    static const char* const kFaceNames[] = {
        ZYR_TEXT_NOOP("ProtocolSheet", "六面校准第1面"), ZYR_TEXT_NOOP("ProtocolSheet", "六面校准第2面"),
        ZYR_TEXT_NOOP("ProtocolSheet", "六面校准第3面"), ZYR_TEXT_NOOP("ProtocolSheet", "六面校准第4面"),
        ZYR_TEXT_NOOP("ProtocolSheet", "六面校准第5面"), ZYR_TEXT_NOOP("ProtocolSheet", "六面校准第6面")};
    for (unsigned i = 0; i < 6; ++i)
        cmdRows.push_back({host::CONMAND, cmd::CAL_SIX_FACE_1 + i, "CAL_SIX_FACE", kFaceNames[i]});
    cmdRows.push_back(
        {host::ACK, cmd::REQ_PID, "REQ_PID", ZYR_TEXT_NOOP("ProtocolSheet", "请求PID表（PID1 .. PID6）")});
    cmdRows.push_back(
        {host::ACK, cmd::REQ_LOCATION_SET, "REQ_LOCATION_SET", ZYR_TEXT_NOOP("ProtocolSheet", "请求定位模块设置")});
    cmdRows.push_back(
        {host::ACK, cmd::REQ_RADIOLINK_SET, "REQ_RADIOLINK_SET", ZYR_TEXT_NOOP("ProtocolSheet", "请求数传模块设置")});
    cmdRows.push_back(
        {host::ACK, cmd::REQ_VERSION, "REQ_VERSION", ZYR_TEXT_NOOP("ProtocolSheet", "请求版本信息（VER帧应答）")});
    cmdRows.push_back(
        {host::ACK, cmd::REQ_RESTORE_DEFAULTS, "REQ_RESTORE_DEFAULTS", ZYR_TEXT_NOOP("ProtocolSheet", "恢复默认设置")});
    r = 1;
    for (const CmdRow& c : cmdRows) {
        w.text(cmds, r, 0, hex(c.code));
        w.text(cmds, r, 1, hex(c.value));
        w.text(cmds, r, 2, c.name);
        w.text(cmds, r, 3, zyr::uiText("ProtocolSheet", c.what));
        ++r;
    }

    // User frames.
    lxw_worksheet* user =
        w.sheet(zyr::uiText("ProtocolSheet", "用户帧类型"), {{zyr::uiText("ProtocolSheet", "类型号"), 9},
                                                             {zyr::uiText("ProtocolSheet", "类型"), 10},
                                                             {zyr::uiText("ProtocolSheet", "字节数"), 9},
                                                             {zyr::uiText("ProtocolSheet", "说明"), 60}});
    struct TypeRow {
        int32_t type;
        const char* name;
        const char* what;  // translated where it is written
    };
    const TypeRow types[] = {
        {Uint8, "uint8", ZYR_TEXT_NOOP("ProtocolSheet", "无符号8位")},
        {Int16, "int16", ZYR_TEXT_NOOP("ProtocolSheet", "有符号16位，高字节在前")},
        {Uint16, "uint16", ZYR_TEXT_NOOP("ProtocolSheet", "无符号16位，高字节在前")},
        {Int32, "int32", ZYR_TEXT_NOOP("ProtocolSheet", "有符号32位，高字节在前")},
        {Float, "float", ZYR_TEXT_NOOP("ProtocolSheet", "IEEE 754 单精度浮点，高字节在前")},
    };
    r = 1;
    for (const TypeRow& t : types) {
        w.number(user, r, 0, t.type);
        w.text(user, r, 1, t.name);
        w.number(user, r, 2, userValueSize(t.type));
        w.text(user, r, 3, zyr::uiText("ProtocolSheet", t.what));
        ++r;
    }
    ++r;
    w.text(user, r++, 0,
           zyr::textArgs(zyr::uiText("ProtocolSheet",
                                     "用户帧功能码 %1 .. %2，共 %3 帧；每帧最多 %4 个数值，"
                                     "按表中类型依次排列，填入 %5 个数据容器 USER_DATA。"),
                         {hex(dev::USER_FIRST), hex(dev::USER_LAST), std::to_string(kUserFrames),
                          std::to_string(kUserValues), std::to_string(kDataContainers)}));

    const lxw_error closed = workbook_close(w.wb);
    if (closed != LXW_NO_ERROR) {
        std::fprintf(stderr, "zyrgs-protocolsheet: cannot write %s: %s\n", output, lxw_strerror(closed));
        return 1;
    }
    if (!w.ok || mismatches) {
        std::remove(output);
        return 1;
    }
    return 0;
}
