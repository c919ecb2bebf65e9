// RX2SET.INI, the user-frame page's settings: the ten frame layouts and the twenty data
// containers. The same file holds other pages' sections; these entries touch only
// 帧设置0..9 and 数据设置0..19.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "protocol/user_frames.h"
#include "ui/settings_entries.h"

namespace zyr::terminal {

inline constexpr int kValueTypes = 5;  // "Uint8", "Int16", "Uint16", "Int32", "Float"

struct Rx2Settings {
    UserFrameConfig tables = defaultTables();
    // Stored frame-head text: "AAAA" once the frame was committed on the page, "88" until then.
    std::array<std::string, kUserFrames> Frame_Head = filled("88");
    // Stored function-word text; the page sets "A1" .. "AA" when it is created.
    std::array<std::string, kUserFrames> Frame_Fun{};

    // Every frame disabled and shown, every type Int16, every container on frame 1 value 1.
    static UserFrameConfig defaultTables();
    bool operator==(const Rx2Settings& o) const;

private:
    static std::array<std::string, kUserFrames> filled(const char* text);
};

// Entries in file order: for k = 0..9 [帧设置k] 使能, 显示, 帧头, 功能字, 数据类型0..29;
// then for d = 0..19 [数据设置d] 数据帧, 数据地址.
std::vector<IniEntry> rx2SettingsEntries(const Rx2Settings& s);
// Missing or malformed keys keep their defaults. Values outside their lists are clamped:
// types to 0..4, source frames to 0..9, positions to 0..29.
Rx2Settings readRx2Settings(const IniLookup& lookup);

// Field by field: the protocol's table struct has no comparison of its own.
bool sameTables(const UserFrameConfig& a, const UserFrameConfig& b);

std::string frameSection(int k);  // "帧设置" + k
std::string dataSection(int d);   // "数据设置" + d

}  // namespace zyr::terminal
