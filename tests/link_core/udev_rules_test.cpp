// The shipped udev rules file: well formed, sorted before the seat rules that turn uaccess
// into access, and covering exactly the HID devices of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "link/access_diagnosis.h"
#include "link/hid_device_table.h"

namespace {

// The rules file is parsed into one Rule per line that is neither blank nor a comment, and find
// looks up single assignments in it. The coverage test walks the rules once, checks each one and
// collects product ids by subsystem. It then compares those sets with hidKnownDevices, so a device
// present on one side only makes it fail. The name test looks only at the file name, since that
// decides when udev reads the file.
struct Assignment {
    std::string key, op, value;
};
using Rule = std::vector<Assignment>;

// Splits each rule line into key, operator and quoted value; fails on anything else.
std::vector<Rule> readRules(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    // The captures are key with optional {attribute}, operator and value without its quotes; the
    // last one takes the comma or the end of the line. So SUBSYSTEM=="hidraw", MODE="0660" yields
    // two assignments.
    const std::regex item(R"re(\s*([A-Z_]+(?:\{[A-Za-z0-9_]+\})?)\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*(,|$))re");
    std::vector<Rule> rules;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // The test for npos comes first, so a blank line is never indexed.
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
        Rule rule;
        auto it = line.cbegin();
        std::smatch m;
        // match_continuous makes each match begin exactly at it. A plain search would jump over
        // text it cannot read, and a malformed rule would pass unnoticed.
        while (it != line.cend() &&
               std::regex_search(it, line.cend(), m, item, std::regex_constants::match_continuous)) {
            rule.push_back({m[1], m[2], m[3]});
            it = m[0].second;
        }
        EXPECT_TRUE(it == line.cend()) << "line " << n << " does not parse: " << line;
        rules.push_back(std::move(rule));
    }
    return rules;
}

// The operator is part of the lookup, so TAG+= is not mistaken for TAG==. The pointer refers into
// r and is valid only as long as that rule; a missing assignment gives nullptr, which callers test
// first.
const Assignment* find(const Rule& r, const std::string& key, const std::string& op) {
    for (const auto& a : r)
        if (a.key == key && a.op == op) return &a;
    return nullptr;
}

std::string lowerHex(uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(v));
    return text;
}

TEST(UdevRules, NameSortsBeforeTheSeatRules) {
    const std::string name = std::filesystem::path(ZYRGS_UDEV_RULES).filename().string();
    EXPECT_EQ(name, zyr::kUdevRuleFileName);
    EXPECT_LT(name, "73-seat-late.rules");
    EXPECT_GT(name, "60-persistent-hidraw.rules") << "after the rules that name the nodes";
}

TEST(UdevRules, EveryHidDeviceOfTheTableGoesToTheSeatUserAndNotToModemManager) {
    const auto rules = readRules(ZYRGS_UDEV_RULES);
    ASSERT_FALSE(rules.empty());
    std::set<std::string> labels, gotos;
    std::set<std::string> hidrawProducts;
    std::map<std::string, std::set<std::string>> modemProducts;  // by subsystem
    for (const Rule& r : rules) {
        for (const auto& a : r) {
            // The prefix covers both ATTR and ATTRS. udev compares values case-sensitively, so an
            // uppercase id would never match a device.
            if (a.key.starts_with("ATTR") && (a.key.ends_with("{idVendor}") || a.key.ends_with("{idProduct}"))) {
                EXPECT_TRUE(std::none_of(a.value.begin(), a.value.end(), ::isupper))
                    << "sysfs ids are lowercase: " << a.value;
            }
            if (a.key == "MODE") {
                EXPECT_EQ(a.value, "0660") << "never open to everyone";
            }
            if (a.key == "GOTO") gotos.insert(a.value);
            if (a.key == "LABEL") labels.insert(a.value);
        }
        const Assignment* sub = find(r, "SUBSYSTEM", "==");
        if (!sub) continue;
        if (sub->value == "usb" || sub->value == "tty") {
            // A usb rule matches the device itself, which carries the id, while a tty node has it
            // on a parent, hence ATTRS.
            const Assignment* product = find(r, sub->value == "usb" ? "ATTR{idProduct}" : "ATTRS{idProduct}", "==");
            ASSERT_TRUE(product) << sub->value;
            std::set<std::string> listed;
            // Splits the value at each bar. For "a001|a002" the pieces start at 0 and 5; the
            // second search finds nothing, so min puts bar at 9, and from becomes 10, which ends
            // the loop.
            for (std::size_t from = 0, bar; from <= product->value.size(); from = bar + 1) {
                bar = std::min(product->value.find('|', from), product->value.size());
                listed.insert(product->value.substr(from, bar - from));
            }
            // This replaces any earlier set, so a single rule per subsystem has to list the whole
            // table.
            modemProducts[sub->value] = listed;
            const Assignment* mm = find(r, "ENV{ID_MM_DEVICE_IGNORE}", "=");
            EXPECT_TRUE(mm && mm->value == "1") << sub->value;
            if (sub->value == "tty") {
                const Assignment* tag = find(r, "TAG", "+=");
                EXPECT_TRUE(tag && tag->value == "uaccess") << "the devices' own serial ports go to the seat user";
            }
            continue;
        }
        if (sub->value != "hidraw") continue;
        const Assignment* vendor = find(r, "ATTRS{idVendor}", "==");
        const Assignment* product = find(r, "ATTRS{idProduct}", "==");
        ASSERT_TRUE(vendor && product);
        EXPECT_EQ(vendor->value, "0483");
        const Assignment* tag = find(r, "TAG", "+=");
        EXPECT_TRUE(tag && tag->value == "uaccess") << product->value;
        const Assignment* mm = find(r, "ENV{ID_MM_DEVICE_IGNORE}", "=");
        EXPECT_TRUE(mm && mm->value == "1") << product->value;
        const Assignment* group = find(r, "GROUP", "=");
        EXPECT_TRUE(group && group->value == zyr::kHidGroup) << product->value;
        // The value is stored unsplit, unlike above, so a hidraw rule naming two products would
        // match no table entry.
        hidrawProducts.insert(product->value);
    }
    std::set<std::string> table;
    for (const auto& d : zyr::hidKnownDevices()) table.insert(lowerHex(d.productId));
    EXPECT_EQ(hidrawProducts, table) << "one hidraw rule per device of the table, no other";
    EXPECT_EQ(modemProducts["usb"], table) << "the USB devices are marked for ModemManager";
    EXPECT_EQ(modemProducts["tty"], table) << "and so are their serial ports";
    // Checked after the loop because a label stands below the GOTO that jumps to it.
    for (const auto& g : gotos) EXPECT_TRUE(labels.count(g)) << "GOTO without LABEL: " << g;
}

}  // namespace
