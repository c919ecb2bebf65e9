// The field layout of each device frame with a fixed layout, in one table: every field's
// name, byte offset in the payload, type, byte order, scale, the snapshot member it is stored
// in (or the receiver of a reply's field) and the wave channel it feeds. The receive road's
// decoders do exactly what a row says (a test decodes frames built by the device sample code
// and compares field by field); the protocol workbook, the command line's frame records and
// the route planner's GPS reading take their field lists from here.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "protocol/frame.h"
#include "protocol/function_codes.h"
#include "protocol/telemetry.h"
#include "protocol/ui_text.h"
#include "protocol/wave_staging.h"

namespace zyr {

enum class FieldType : uint8_t { U8, I16, U16, I32, U32, F32 };
enum class ByteOrder : uint8_t { Big, Little };

constexpr int fieldTypeSize(FieldType t) {
    switch (t) {
        case FieldType::U8:
            return 1;
        case FieldType::I16:
        case FieldType::U16:
            return 2;
        default:
            return 4;
    }
}

// The type as the workbook writes it: u8, i16, u16, i32, u32, f32.
const char* fieldTypeName(FieldType t);

// What the decoder does with a field's value.
enum class FieldUse : uint8_t {
    Stored,           // member = value / scale
    StoredIfNonZero,  // a value of 0 keeps the member as it was
    StoredIfFlag,     // 0 stores false, 1 stores true, anything else keeps the member
    ToHooks,          // handed to the window (member names the receiver), not stored
    ToStation,        // a reply the station keeps for the thread waiting on it (member names it)
    Unread,           // present in the payload, not read
};

inline constexpr int8_t kNoWave = -1;

struct FrameField {
    const char* name;  // the field's own name, as frame records key it
    uint8_t offset;    // in the payload
    FieldType type;
    int32_t scale;       // divisor: the member holds raw / scale (1: the raw value)
    const char* member;  // snapshot member, e.g. "Gps_Data.Lng"; for ToHooks the receiver
    int8_t wave;         // W_NAME_* channel staged with the member's value, or kNoWave
    FieldUse use;
    const char* label;                 // the workbook's field column
    const char* note;                  // the workbook's scale or meaning column
    ByteOrder order = ByteOrder::Big;  // every frame of the device today is big-endian
};

struct FrameLayout {
    uint8_t code;
    const char* content;  // the workbook's summary of the frame
    std::span<const FrameField> fields;
};

// The labels, notes and summaries written in Chinese are marked for translation in the
// context "FrameLayouts": a view shows them translated, the files keep them as written.
namespace layout {

using enum FieldType;
using enum FieldUse;

inline constexpr FrameField kVersion[] = {
    {"HARDWARE_TYPE", 0, U8, 1, "HARDWARE_TYPE", kNoWave, Stored, "HARDWARE_TYPE",
     ZYR_TEXT_NOOP("FrameLayouts", "硬件类型")},
    {"VER_HARDWARE", 1, U16, 100, "VER_HARDWARE", kNoWave, StoredIfNonZero, "VER_HARDWARE",
     ZYR_TEXT_NOOP("FrameLayouts", "÷100，为0时不更新")},
    {"VER_SOFTWARE", 3, U16, 100, "VER_SOFTWARE", kNoWave, StoredIfNonZero, "VER_SOFTWARE",
     ZYR_TEXT_NOOP("FrameLayouts", "÷100，为0时不更新")},
    {"VER_PROTOCOL", 5, U16, 100, "VER_PROTOCOL", kNoWave, StoredIfNonZero, "VER_PROTOCOL",
     ZYR_TEXT_NOOP("FrameLayouts", "÷100，为0时不更新")},
    {"VER_BOOTLOADER", 7, U16, 100, "VER_BOOTLOADER", kNoWave, StoredIfNonZero, "VER_BOOTLOADER",
     ZYR_TEXT_NOOP("FrameLayouts", "÷100，为0时不更新")},
};

inline constexpr FrameField kStatus[] = {
    {"ANGLE_X", 0, I16, 100, "ANGLE_X", W_NAME_ROL, Stored, ZYR_TEXT_NOOP("FrameLayouts", "ANGLE_X（横滚）"), "÷100"},
    {"ANGLE_Y", 2, I16, 100, "ANGLE_Y", W_NAME_PIT, Stored, ZYR_TEXT_NOOP("FrameLayouts", "ANGLE_Y（俯仰）"), "÷100"},
    {"ANGLE_Z", 4, I16, 100, "ANGLE_Z", W_NAME_YAW, Stored, ZYR_TEXT_NOOP("FrameLayouts", "ANGLE_Z（航向）"), "÷100"},
    {"ALT_USE", 6, I32, 100, "ALT_USE", W_NAME_ALT, Stored, "ALT_USE", "÷100"},
    {"FLY_MODEL", 10, U8, 1, "FLY_MODEL", kNoWave, Stored, "FLY_MODEL", ZYR_TEXT_NOOP("FrameLayouts", "飞行模式")},
    {"FLY_ARMED", 11, U8, 1, "FLY_ARMED", kNoWave, StoredIfFlag, "FLY_ARMED",
     ZYR_TEXT_NOOP("FrameLayouts", "0 上锁，1 解锁")},
};

inline constexpr FrameField kSenser[] = {
    {"ACC_X", 0, I16, 1, "ACC_X", W_NAME_ACC_X, Stored, "ACC_X", ZYR_TEXT_NOOP("FrameLayouts", "原始整数")},
    {"ACC_Y", 2, I16, 1, "ACC_Y", W_NAME_ACC_Y, Stored, "ACC_Y", ZYR_TEXT_NOOP("FrameLayouts", "原始整数")},
    {"ACC_Z", 4, I16, 1, "ACC_Z", W_NAME_ACC_Z, Stored, "ACC_Z", ZYR_TEXT_NOOP("FrameLayouts", "原始整数")},
    {"GYRO_X", 6, I16, 1, "GYRO_X", W_NAME_GYR_X, Stored, "GYRO_X", ZYR_TEXT_NOOP("FrameLayouts", "原始整数")},
    {"GYRO_Y", 8, I16, 1, "GYRO_Y", W_NAME_GYR_Y, Stored, "GYRO_Y", ZYR_TEXT_NOOP("FrameLayouts", "原始整数")},
    {"GYRO_Z", 10, I16, 1, "GYRO_Z", W_NAME_GYR_Z, Stored, "GYRO_Z", ZYR_TEXT_NOOP("FrameLayouts", "原始整数")},
    {"MAG_X", 12, I16, 1, "MAG_X", W_NAME_MAG_X, Stored, "MAG_X", ZYR_TEXT_NOOP("FrameLayouts", "原始整数")},
    {"MAG_Y", 14, I16, 1, "MAG_Y", W_NAME_MAG_Y, Stored, "MAG_Y", ZYR_TEXT_NOOP("FrameLayouts", "原始整数")},
    {"MAG_Z", 16, I16, 1, "MAG_Z", W_NAME_MAG_Z, Stored, "MAG_Z", ZYR_TEXT_NOOP("FrameLayouts", "原始整数")},
};

inline constexpr FrameField kRcData[] = {
    {"RC_THROT", 0, U16, 1, "RC_THROT", kNoWave, Stored, "RC_THROT", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
    {"RC_YAW", 2, U16, 1, "RC_YAW", kNoWave, Stored, "RC_YAW", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
    {"RC_ROLL", 4, U16, 1, "RC_ROLL", kNoWave, Stored, "RC_ROLL", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
    {"RC_PITCH", 6, U16, 1, "RC_PITCH", kNoWave, Stored, "RC_PITCH", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
    {"RC_AUX1", 8, U16, 1, "RC_AUX1", kNoWave, Stored, "RC_AUX1", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
    {"RC_AUX2", 10, U16, 1, "RC_AUX2", kNoWave, Stored, "RC_AUX2", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
    {"RC_AUX3", 12, U16, 1, "RC_AUX3", kNoWave, Stored, "RC_AUX3", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
    {"RC_AUX4", 14, U16, 1, "RC_AUX4", kNoWave, Stored, "RC_AUX4", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
    {"RC_AUX5", 16, U16, 1, "RC_AUX5", kNoWave, Stored, "RC_AUX5", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
    {"RC_AUX6", 18, U16, 1, "RC_AUX6", kNoWave, Stored, "RC_AUX6", ZYR_TEXT_NOOP("FrameLayouts", "通道值")},
};

inline constexpr FrameField kGps[] = {
    {"Sta", 0, U8, 1, "Gps_Data.Sta", kNoWave, Stored, "Sta", ZYR_TEXT_NOOP("FrameLayouts", "定位状态")},
    {"Svn", 1, U8, 1, "Gps_Data.Svn", kNoWave, Stored, "Svn", ZYR_TEXT_NOOP("FrameLayouts", "卫星数")},
    {"Lng", 2, I32, 10000000, "Gps_Data.Lng", kNoWave, Stored, ZYR_TEXT_NOOP("FrameLayouts", "Lng（经度）"),
     "÷10000000"},
    {"Lat", 6, I32, 10000000, "Gps_Data.Lat", kNoWave, Stored, ZYR_TEXT_NOOP("FrameLayouts", "Lat（纬度）"),
     "÷10000000"},
    {"RtA", 10, I16, 100, "Gps_Data.RtA", kNoWave, Stored, ZYR_TEXT_NOOP("FrameLayouts", "RtA（返航方位）"), "÷100"},
};

inline constexpr FrameField kPower[] = {
    {"PLANE_VOTAGE", 0, U16, 100, "PLANE_VOTAGE", kNoWave, Stored, "PLANE_VOTAGE",
     ZYR_TEXT_NOOP("FrameLayouts", "÷100，伏")},
    {"PLANE_CURRENT", 2, U16, 100, "PLANE_CURRENT", kNoWave, Stored, "PLANE_CURRENT",
     ZYR_TEXT_NOOP("FrameLayouts", "÷100，安")},
};

inline constexpr FrameField kMoto[] = {
    {"MOTO_PWM_1", 0, I16, 1, "MOTO_PWM_1", W_NAME_MOTO1, Stored, "MOTO_PWM_1",
     ZYR_TEXT_NOOP("FrameLayouts", "输出值")},
    {"MOTO_PWM_2", 2, I16, 1, "MOTO_PWM_2", W_NAME_MOTO1 + 1, Stored, "MOTO_PWM_2",
     ZYR_TEXT_NOOP("FrameLayouts", "输出值")},
    {"MOTO_PWM_3", 4, I16, 1, "MOTO_PWM_3", W_NAME_MOTO1 + 2, Stored, "MOTO_PWM_3",
     ZYR_TEXT_NOOP("FrameLayouts", "输出值")},
    {"MOTO_PWM_4", 6, I16, 1, "MOTO_PWM_4", W_NAME_MOTO1 + 3, Stored, "MOTO_PWM_4",
     ZYR_TEXT_NOOP("FrameLayouts", "输出值")},
    {"MOTO_PWM_5", 8, I16, 1, "MOTO_PWM_5", W_NAME_MOTO1 + 4, Stored, "MOTO_PWM_5",
     ZYR_TEXT_NOOP("FrameLayouts", "输出值")},
    {"MOTO_PWM_6", 10, I16, 1, "MOTO_PWM_6", W_NAME_MOTO1 + 5, Stored, "MOTO_PWM_6",
     ZYR_TEXT_NOOP("FrameLayouts", "输出值")},
    {"MOTO_PWM_7", 12, I16, 1, "MOTO_PWM_7", W_NAME_MOTO1 + 6, Stored, "MOTO_PWM_7",
     ZYR_TEXT_NOOP("FrameLayouts", "输出值")},
    {"MOTO_PWM_8", 14, I16, 1, "MOTO_PWM_8", W_NAME_MOTO1 + 7, Stored, "MOTO_PWM_8",
     ZYR_TEXT_NOOP("FrameLayouts", "输出值")},
};

inline constexpr FrameField kSenser2[] = {
    {"ALT_BAR", 0, I32, 100, "ALT_BAR", W_NAME_ALT_BAR, Stored, "ALT_BAR", "÷100"},
    {"ALT_CSB", 4, U16, 100, "ALT_CSB", W_NAME_ALT_CSB, Stored, "ALT_CSB", "÷100"},
};

inline constexpr FrameField kFlyModel[] = {
    {"reserved", 0, U8, 1, "", kNoWave, Unread, ZYR_TEXT_NOOP("FrameLayouts", "（保留）"),
     ZYR_TEXT_NOOP("FrameLayouts", "不读取")},
    {"FLY_MODEL_AUX1_LOW", 1, U8, 1, "FLY_MODEL_AUX1_LOW", kNoWave, Stored, "FLY_MODEL_AUX1_LOW",
     ZYR_TEXT_NOOP("FrameLayouts", "模式编号")},
    {"FLY_MODEL_AUX1_MID", 2, U8, 1, "FLY_MODEL_AUX1_MID", kNoWave, Stored, "FLY_MODEL_AUX1_MID",
     ZYR_TEXT_NOOP("FrameLayouts", "模式编号")},
    {"FLY_MODEL_AUX1_HIG", 3, U8, 1, "FLY_MODEL_AUX1_HIG", kNoWave, Stored, "FLY_MODEL_AUX1_HIG",
     ZYR_TEXT_NOOP("FrameLayouts", "模式编号")},
    {"FLY_MODEL_AUX2_LOW", 4, U8, 1, "FLY_MODEL_AUX2_LOW", kNoWave, Stored, "FLY_MODEL_AUX2_LOW",
     ZYR_TEXT_NOOP("FrameLayouts", "模式编号")},
    {"FLY_MODEL_AUX2_MID", 5, U8, 1, "FLY_MODEL_AUX2_MID", kNoWave, Stored, "FLY_MODEL_AUX2_MID",
     ZYR_TEXT_NOOP("FrameLayouts", "模式编号")},
    {"FLY_MODEL_AUX2_HIG", 6, U8, 1, "FLY_MODEL_AUX2_HIG", kNoWave, Stored, "FLY_MODEL_AUX2_HIG",
     ZYR_TEXT_NOOP("FrameLayouts", "模式编号")},
    {"FLY_MODEL_AUX3_LOW", 7, U8, 1, "FLY_MODEL_AUX3_LOW", kNoWave, Stored, "FLY_MODEL_AUX3_LOW",
     ZYR_TEXT_NOOP("FrameLayouts", "模式编号")},
    {"FLY_MODEL_AUX3_MID", 8, U8, 1, "FLY_MODEL_AUX3_MID", kNoWave, Stored, "FLY_MODEL_AUX3_MID",
     ZYR_TEXT_NOOP("FrameLayouts", "模式编号")},
    {"FLY_MODEL_AUX3_HIG", 9, U8, 1, "FLY_MODEL_AUX3_HIG", kNoWave, Stored, "FLY_MODEL_AUX3_HIG",
     ZYR_TEXT_NOOP("FrameLayouts", "模式编号")},
};

inline constexpr FrameField kSpeed[] = {
    {"PLANE_SPEED_X", 0, I16, 100, "PLANE_SPEED_X", kNoWave, Stored, "PLANE_SPEED_X", "÷100"},
    {"PLANE_SPEED_Y", 2, I16, 100, "PLANE_SPEED_Y", kNoWave, Stored, "PLANE_SPEED_Y", "÷100"},
    {"PLANE_SPEED_Z", 4, I16, 100, "PLANE_SPEED_Z", kNoWave, Stored, "PLANE_SPEED_Z", "÷100"},
};

inline constexpr FrameField kDistances[] = {
    {"DwmAnchorActive", 0, U8, 1, "anchorActive", kNoWave, ToHooks, "DwmAnchorActive",
     ZYR_TEXT_NOOP("FrameLayouts", "基站连接位")},
    {"RADIO_DIST_FL", 1, U16, 100, "RADIO_DIST_FL", W_NAME_DIST1, Stored, "RADIO_DIST_FL", "÷100"},
    {"RADIO_DIST_FR", 3, U16, 100, "RADIO_DIST_FR", W_NAME_DIST2, Stored, "RADIO_DIST_FR", "÷100"},
    {"RADIO_DIST_BL", 5, U16, 100, "RADIO_DIST_BL", W_NAME_DIST3, Stored, "RADIO_DIST_BL", "÷100"},
    {"RADIO_DIST_BR", 7, U16, 100, "RADIO_DIST_BR", W_NAME_DIST4, Stored, "RADIO_DIST_BR", "÷100"},
    {"RADIO_ALT_L_1", 9, U16, 100, "RADIO_ALT_L_1", W_NAME_ALT_L_1, Stored, "RADIO_ALT_L_1", "÷100"},
    {"RADIO_ALT_L_2", 11, U16, 100, "RADIO_ALT_L_2", W_NAME_ALT_L_2, Stored, "RADIO_ALT_L_2", "÷100"},
};

inline constexpr FrameField kLocation[] = {
    {"RADIO_LOC_X", 0, I16, 100, "RADIO_LOC_X", W_NAME_LOC_X, Stored, "RADIO_LOC_X", "÷100"},
    {"RADIO_LOC_Y", 2, I16, 100, "RADIO_LOC_Y", W_NAME_LOC_Y, Stored, "RADIO_LOC_Y", "÷100"},
    {"RADIO_LOC_Z", 4, I16, 100, "RADIO_LOC_Z", W_NAME_LOC_Z, Stored, "RADIO_LOC_Z", "÷100"},
};

// Replies: nothing lands in the snapshot.
inline constexpr FrameField kPid[] = {
    {"P1", 0, I16, 1, "pidFrameRead", kNoWave, ToHooks, "P1", ZYR_TEXT_NOOP("FrameLayouts", "整数")},
    {"I1", 2, I16, 1, "pidFrameRead", kNoWave, ToHooks, "I1", ZYR_TEXT_NOOP("FrameLayouts", "整数")},
    {"D1", 4, I16, 1, "pidFrameRead", kNoWave, ToHooks, "D1", ZYR_TEXT_NOOP("FrameLayouts", "整数")},
    {"P2", 6, I16, 1, "pidFrameRead", kNoWave, ToHooks, "P2", ZYR_TEXT_NOOP("FrameLayouts", "整数")},
    {"I2", 8, I16, 1, "pidFrameRead", kNoWave, ToHooks, "I2", ZYR_TEXT_NOOP("FrameLayouts", "整数")},
    {"D2", 10, I16, 1, "pidFrameRead", kNoWave, ToHooks, "D2", ZYR_TEXT_NOOP("FrameLayouts", "整数")},
    {"P3", 12, I16, 1, "pidFrameRead", kNoWave, ToHooks, "P3", ZYR_TEXT_NOOP("FrameLayouts", "整数")},
    {"I3", 14, I16, 1, "pidFrameRead", kNoWave, ToHooks, "I3", ZYR_TEXT_NOOP("FrameLayouts", "整数")},
    {"D3", 16, I16, 1, "pidFrameRead", kNoWave, ToHooks, "D3", ZYR_TEXT_NOOP("FrameLayouts", "整数")},
};

inline constexpr FrameField kMessage[] = {
    {"id", 0, U8, 1, "messageFrame", kNoWave, ToHooks, ZYR_TEXT_NOOP("FrameLayouts", "消息号"), ""},
    {"result", 1, U8, 1, "messageFrame", kNoWave, ToHooks, ZYR_TEXT_NOOP("FrameLayouts", "结果码"), ""},
};

inline constexpr FrameField kCheck[] = {
    {"Data_Check_Get_Fream", 0, U8, 1, "Data_Check_Get_Fream", kNoWave, ToStation,
     ZYR_TEXT_NOOP("FrameLayouts", "功能码"), ZYR_TEXT_NOOP("FrameLayouts", "所收帧的功能码")},
    {"Data_Check_Get", 1, U8, 1, "Data_Check_Get", kNoWave, ToStation, "SUM",
     ZYR_TEXT_NOOP("FrameLayouts", "所收帧的校验和")},
};

inline constexpr FrameField kIapReply[] = {
    {"Data_IAPCommand", 0, U8, 1, "Data_IAPCommand", kNoWave, ToStation, "Data_IAPCommand",
     ZYR_TEXT_NOOP("FrameLayouts", "命令")},
    {"unused", 1, U8, 1, "", kNoWave, Unread, ZYR_TEXT_NOOP("FrameLayouts", "（保留）"),
     ZYR_TEXT_NOOP("FrameLayouts", "不读取")},
    {"Data_IAPCommand_Data1", 2, U8, 1, "Data_IAPCommand_Data1", kNoWave, ToStation, "Data_IAPCommand_Data1", ""},
    {"Data_IAPCommand_Data2", 3, U8, 1, "Data_IAPCommand_Data2", kNoWave, ToStation, "Data_IAPCommand_Data2", ""},
};

}  // namespace layout

inline constexpr const char* kPidContent =
    ZYR_TEXT_NOOP("FrameLayouts", "PID回读：每帧三组，每组P、I、D（帧n为第3n-2至3n组）");

// Every device frame with a fixed layout, in code order. The module settings (0x3A, 0x3B,
// 0x40) are laid out by their own codecs in module_settings.h; the user frames by the
// user-frame table.
inline constexpr FrameLayout kFrameLayouts[] = {
    {dev::VER, ZYR_TEXT_NOOP("FrameLayouts", "硬件类型与版本"), layout::kVersion},
    {dev::STATUS, ZYR_TEXT_NOOP("FrameLayouts", "姿态角、融合高度、飞行模式、解锁状态"), layout::kStatus},
    {dev::SENSER, ZYR_TEXT_NOOP("FrameLayouts", "加速度计、陀螺仪、磁罗盘原始值"), layout::kSenser},
    {dev::RCDATA, ZYR_TEXT_NOOP("FrameLayouts", "十个接收机通道"), layout::kRcData},
    {dev::GPSDATA, ZYR_TEXT_NOOP("FrameLayouts", "定位状态、卫星数、经纬度、返航方位"), layout::kGps},
    {dev::POWER, ZYR_TEXT_NOOP("FrameLayouts", "电池电压与电流"), layout::kPower},
    {dev::MOTO, ZYR_TEXT_NOOP("FrameLayouts", "八路电机输出"), layout::kMoto},
    {dev::SENSER2, ZYR_TEXT_NOOP("FrameLayouts", "气压高度与超声波高度"), layout::kSenser2},
    {dev::FLY_MODEL, ZYR_TEXT_NOOP("FrameLayouts", "飞行模式开关分配"), layout::kFlyModel},
    {dev::SPEED, ZYR_TEXT_NOOP("FrameLayouts", "X、Y、Z方向速度"), layout::kSpeed},
    {dev::PID1, kPidContent, layout::kPid},
    {dev::PID1 + 1, kPidContent, layout::kPid},
    {dev::PID1 + 2, kPidContent, layout::kPid},
    {dev::PID1 + 3, kPidContent, layout::kPid},
    {dev::PID1 + 4, kPidContent, layout::kPid},
    {dev::PID6, kPidContent, layout::kPid},
    {dev::DISTANCES, ZYR_TEXT_NOOP("FrameLayouts", "定位基站状态、四个基站距离、两个高度"), layout::kDistances},
    {dev::LOCATION, ZYR_TEXT_NOOP("FrameLayouts", "定位模块的位置X、Y、Z"), layout::kLocation},
    {dev::MSG, ZYR_TEXT_NOOP("FrameLayouts", "消息：消息号与结果码（校准完成、设置已保存）"), layout::kMessage},
    {dev::CHECK, ZYR_TEXT_NOOP("FrameLayouts", "应答：回显的功能码与校验和"), layout::kCheck},
    {dev::IAP_REPLY, ZYR_TEXT_NOOP("FrameLayouts", "升级引导程序的应答"), layout::kIapReply},
};

// The layout of a device code, or nullptr for a code without one.
constexpr const FrameLayout* frameLayout(uint8_t code) {
    for (const FrameLayout& l : kFrameLayouts)
        if (l.code == code) return &l;
    return nullptr;
}

// Whether a frame of the layout stores any field in the snapshot.
constexpr bool writesSnapshot(const FrameLayout& l) {
    for (const FrameField& f : l.fields)
        if (f.use == FieldUse::Stored || f.use == FieldUse::StoredIfNonZero || f.use == FieldUse::StoredIfFlag)
            return true;
    return false;
}

namespace detail {
// Each layout covers its payload from byte 0 without gaps or overlaps and ends exactly where
// the decoder's length in kDeviceCodes ends.
constexpr bool layoutsAddUp() {
    for (const FrameLayout& l : kFrameLayouts) {
        int at = 0;
        for (const FrameField& f : l.fields) {
            if (f.offset != at) return false;
            at += fieldTypeSize(f.type);
        }
        if (at != decoderPayloadLength(l.code)) return false;
    }
    return true;
}
static_assert(layoutsAddUp(), "every layout is contiguous and as long as its decoder reads");

constexpr bool sameText(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }
}  // namespace detail

// The field of a layout stored in `member`; the build stops when there is none.
consteval const FrameField& layoutField(std::span<const FrameField> fields, const char* member) {
    for (const FrameField& f : fields)
        if (detail::sameText(f.member, member)) return f;
    throw "no field of the layout is stored in this member";
}

// The raw value of a field: integers exactly, f32 as its float value.
template <typename T>
constexpr T rawField(const FrameField& f, const uint8_t* payload) {
    const uint8_t* p = payload + f.offset;
    const int n = fieldTypeSize(f.type);
    uint32_t u = 0;
    for (int i = 0; i < n; ++i) u = f.order == ByteOrder::Big ? (u << 8) | p[i] : u | uint32_t{p[i]} << (8 * i);
    switch (f.type) {
        case FieldType::U8:
        case FieldType::U16:
        case FieldType::U32:
            return static_cast<T>(u);
        case FieldType::I16:
            return static_cast<T>(static_cast<int16_t>(u));
        case FieldType::I32:
            return static_cast<T>(static_cast<int32_t>(u));
        case FieldType::F32:
            return static_cast<T>(std::bit_cast<float>(u));
    }
    return T{};
}

// A field's value as its member holds it: raw / scale, computed in the member's type.
template <typename T>
constexpr T scaledField(const FrameField& f, const uint8_t* payload) {
    const T raw = rawField<T>(f, payload);
    return f.scale == 1 ? raw : static_cast<T>(raw / static_cast<T>(f.scale));
}

// One position report of a GPS frame's payload, as the station stores it.
struct GpsReading {
    uint8_t sta = 0;  // fix state, 0: none
    uint8_t svn = 0;  // satellites
    double lat = 0.0, lng = 0.0;
    float rta = 0.0f;  // bearing to home, degrees
};

// Reads a GPS payload (at least decoderPayloadLength(dev::GPSDATA) bytes) by its layout.
GpsReading decodeGpsPayload(const uint8_t* payload);

// A snapshot member's current value, in the member's own type.
using SnapshotValue = std::variant<bool, int32_t, float, double>;

// The value of a member named as the layouts name them ("ANGLE_X", "Gps_Data.Lng"); nullopt
// for a name that is no snapshot member.
std::optional<SnapshotValue> snapshotMember(const Telemetry& t, std::string_view member);
// The member's place in the snapshot's declaration order, or -1: listings that show members
// rather than payload fields use this order.
int snapshotMemberRank(std::string_view member);
// The name of the member of that rank; empty past the last one.
std::string_view snapshotMemberName(int rank);

}  // namespace zyr
