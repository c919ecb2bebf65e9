/*
 * Turns permission facts about a device node into one AccessProblem, then into a single line of
 * advice in Chinese or English. diagnoseAccess reads the mode bits, the owning group and the
 * flags; accessAdvice takes its result together with the same facts and fills in the path, account
 * and group. Neither makes a system call or keeps state. There is no result for "access is fine",
 * so a caller must first establish that access was denied.
 */
#include "link/access_diagnosis.h"

#include <cstdio>

namespace zyr {

// The order of the tests decides the answer. Mode 0660 with group dialout and an account outside
// it gives NotInGroup; mode 0600 on a serial node skips the group tests and gives UdevRuleMissing.
// When both membership flags are true the group does not explain the denial, and the udev tests
// decide.
AccessProblem diagnoseAccess(const DeviceAccessFacts& f) {
    // A node that a group other than root may use: the account's membership decides.
    if (f.groupCanReadWrite() && !f.group.empty() && f.group != "root") {
        // Tested before the login flag: an account missing from the group database would gain
        // nothing from logging in again.
        if (!f.accountInGroup) return AccessProblem::NotInGroup;
        if (!f.loginHasGroup) return AccessProblem::GroupNotInLogin;
    }
    // Otherwise nothing grants the node to ordinary accounts: that is the rule's job.
    if (f.kind == DeviceKind::Hid && f.udevRuleInstalled) return AccessProblem::UdevRuleNotApplied;
    return AccessProblem::UdevRuleMissing;
}

namespace {

// The mask leaves at most four octal digits, which fit the buffer with their terminator: 0100660
// becomes "0660".
std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777);
    return text;
}

}  // namespace

std::string accessAdvice(const DeviceAccessFacts& f, AccessProblem p, TextLanguage lang) {
    const std::string& dev = f.path;
    const std::string& user = f.user;
    const std::string& group = f.group;
    // Copied into a std::string because the + chains below cannot join a string_view before C++26.
    const std::string rule(kUdevRuleFileName);
    const std::string hidGroup(kHidGroup);
    const bool zh = lang == TextLanguage::Chinese;
    switch (p) {
        case AccessProblem::NotInGroup:
            return zh ? "无权访问 " + dev + "：账户 " + user + " 不在 " + group + " 组中。请运行 sudo usermod -aG " +
                            group + " " + user + "，然后注销并重新登录。"
                      : "permission denied on " + dev + ": account '" + user + "' is not in group '" + group +
                            "'. Run: sudo usermod -aG " + group + " " + user + ", then log out and log in again.";
        case AccessProblem::GroupNotInLogin:
            return zh ? "无权访问 " + dev + "：账户 " + user + " 已加入 " + group +
                            " 组，但本次登录尚未生效。请注销并重新登录（或重启）。"
                      : "permission denied on " + dev + ": account '" + user + "' is in group '" + group +
                            "' but this login does not have it yet. Log out and log in again (or reboot).";
        case AccessProblem::UdevRuleMissing:
            if (f.kind == DeviceKind::Hid)
                return zh ? "无权访问 " + dev + "：未安装本程序 HID 设备的 udev 规则 " + rule +
                                "。请按 packaging/README.md 安装，然后重新插拔设备。"
                          : "permission denied on " + dev + ": the udev rule " + rule +
                                " for the station's HID devices is missing. Install it as packaging/README.md says, "
                                "then unplug and replug the device.";
            return zh ? "无权访问 " + dev + "：没有可用的组能访问此设备（组 " + group + "，权限 " + octal(f.mode) +
                            "），需要一条 udev 规则把它交给 dialout 等组。"
                      : "permission denied on " + dev + ": no group may use it (group '" + group + "', mode " +
                            octal(f.mode) + "); a udev rule must give it to a group such as dialout.";
        case AccessProblem::UdevRuleNotApplied:
            return zh ? "无权访问 " + dev + "：udev 规则 " + rule + " 已安装，但尚未作用于此设备。请重新插拔设备；" +
                            "若没有本地桌面会话，请运行 sudo usermod -aG " + hidGroup + " " + user + " 并重新登录。"
                      : "permission denied on " + dev + ": the udev rule " + rule +
                            " is installed but was not applied to this device. Unplug and replug it; without a local "
                            "desktop session, run: sudo usermod -aG " +
                            hidGroup + " " + user + " and log in again.";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

}  // namespace zyr
