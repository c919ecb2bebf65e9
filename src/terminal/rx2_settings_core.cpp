/*
 * Turns Rx2Settings into a flat list of INI entries and builds it back through a lookup, without
 * opening a file itself. Both directions build section names and type keys with the same helpers,
 * while the other key names are spelled out in each and have to match. Reading begins with a
 * default object and replaces what the lookup finds, so a partial file still yields complete
 * settings.
 */
#include "terminal/rx2_settings_core.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zyr::terminal {

// readRx2Settings repeats these values as its fallbacks, so a default changed here has to change
// there too.
UserFrameConfig Rx2Settings::defaultTables() {
    UserFrameConfig t;
    t.Frame_Enable.fill(false);
    t.Frame_ShowEnable.fill(true);
    for (auto& frame : t.Frame_DataType) frame.fill(Int16);
    t.Data_From.fill(0);
    t.Data_Addr.fill(0);
    return t;
}

std::array<std::string, kUserFrames> Rx2Settings::filled(const char* text) {
    std::array<std::string, kUserFrames> a;
    a.fill(text);
    return a;
}

bool sameTables(const UserFrameConfig& a, const UserFrameConfig& b) {
    return a.Frame_Enable == b.Frame_Enable && a.Frame_ShowEnable == b.Frame_ShowEnable &&
           a.Frame_DataType == b.Frame_DataType && a.Data_From == b.Data_From && a.Data_Addr == b.Data_Addr;
}

// The texts count as well: settings with equal tables but a different Frame_Head are unequal.
bool Rx2Settings::operator==(const Rx2Settings& o) const {
    return sameTables(tables, o.tables) && Frame_Head == o.Frame_Head && Frame_Fun == o.Frame_Fun;
}

std::string frameSection(int k) { return "帧设置" + std::to_string(k); }
std::string dataSection(int d) { return "数据设置" + std::to_string(d); }

namespace {
std::string typeKey(int p) { return "数据类型" + std::to_string(p); }

// A stored number is kept even outside its list (the list then shows no selection, and the
// decoder treats the position as unknown); only the 32-bit range bounds it.
int storedInt(const IniLookup& lookup, const std::string& section, const std::string& key, int fallback) {
    const std::optional<long long> n = iniInteger(lookup, section, key);
    if (!n) return fallback;
    // Clamping comes before the cast so that a large number cannot wrap: 3000000000 becomes
    // 2147483647, while 7 stays 7.
    return static_cast<int>(
        std::clamp<long long>(*n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

std::vector<IniEntry> rx2SettingsEntries(const Rx2Settings& s) {
    std::vector<IniEntry> out;
    // Ten frames with 4 + 30 keys and twenty containers with 2 give 340 + 40 = 380 entries, so the
    // vector does not grow while filling.
    out.reserve(kUserFrames * (4 + kUserValues) + kDataContainers * 2);
    for (int k = 0; k < kUserFrames; ++k) {
        const std::string sec = frameSection(k);
        out.push_back({sec, "使能", s.tables.Frame_Enable[k] ? "1" : "0"});
        out.push_back({sec, "显示", s.tables.Frame_ShowEnable[k] ? "1" : "0"});
        out.push_back({sec, "帧头", s.Frame_Head[k]});
        out.push_back({sec, "功能字", s.Frame_Fun[k]});
        for (int p = 0; p < kUserValues; ++p)
            out.push_back({sec, typeKey(p), std::to_string(s.tables.Frame_DataType[k][p])});
    }
    for (int d = 0; d < kDataContainers; ++d) {
        const std::string sec = dataSection(d);
        out.push_back({sec, "数据帧", std::to_string(s.tables.Data_From[d])});
        out.push_back({sec, "数据地址", std::to_string(s.tables.Data_Addr[d])});
    }
    return out;
}

Rx2Settings readRx2Settings(const IniLookup& lookup) {
    Rx2Settings s;
    for (int k = 0; k < kUserFrames; ++k) {
        const std::string sec = frameSection(k);
        s.tables.Frame_Enable[k] = iniBool(lookup, sec, "使能", false);
        s.tables.Frame_ShowEnable[k] = iniBool(lookup, sec, "显示", true);
        // A missing key leaves the default text, but a key present with an empty value replaces it
        // with empty text.
        if (const auto v = lookup(sec, "帧头")) s.Frame_Head[k] = *v;
        if (const auto v = lookup(sec, "功能字")) s.Frame_Fun[k] = *v;
        for (int p = 0; p < kUserValues; ++p) s.tables.Frame_DataType[k][p] = storedInt(lookup, sec, typeKey(p), Int16);
    }
    for (int d = 0; d < kDataContainers; ++d) {
        const std::string sec = dataSection(d);
        // Stored numbers count from 0, so the fallback 0 is the first frame.
        s.tables.Data_From[d] = storedInt(lookup, sec, "数据帧", 0);
        s.tables.Data_Addr[d] = storedInt(lookup, sec, "数据地址", 0);
    }
    return s;
}

}  // namespace zyr::terminal
