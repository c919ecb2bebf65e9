/*
 * Asks the Unix account and file system calls who may use a device node and packs the answers into
 * DeviceAccessFacts. accessAdviceFor is the full path: it confirms the denial, probes the node,
 * then hands the facts to diagnoseAccess and accessAdvice. On other systems the stubs report no
 * denial and no facts, so no advice results.
 */
#include "link/device_access_probe.h"

#if defined(__unix__)
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#endif

namespace zyr {

std::vector<std::string> defaultUdevRuleDirs() {
    return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
}

#if defined(__unix__)

// A missing node is ruled out first. errno is read only after the second access() has failed, so a
// stale value cannot count.
bool deviceAccessDenied(const std::string& path) {
    if (::access(path.c_str(), F_OK) != 0) return false;
    return ::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
}

namespace {

std::vector<gid_t> databaseGroups(const char* user, gid_t primary) {
    int count = 32;
    // When the array is too small, getgrouplist fails and stores the needed number in count, so
    // the loop retries at that size: with 40 groups, 32 fails and 40 succeeds.
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    while (::getgrouplist(user, primary, groups.data(), &count) < 0) groups.resize(static_cast<std::size_t>(count));
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

std::vector<gid_t> processGroups() {
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) groups.resize(static_cast<std::size_t>(std::max(::getgroups(count, groups.data()), 0)));
    // POSIX leaves open whether getgroups includes the effective group, so it is added; a
    // duplicate does not disturb the lookup.
    groups.push_back(::getegid());
    return groups;
}

bool contains(const std::vector<gid_t>& v, gid_t g) { return std::find(v.begin(), v.end(), g) != v.end(); }

}  // namespace

std::optional<DeviceAccessFacts> probeDeviceAccess(const std::string& path, DeviceKind kind,
                                                   const std::vector<std::string>& ruleDirs) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    DeviceAccessFacts f;
    f.path = path;
    f.kind = kind;
    // Drops the file type bits: 020660, a character device, becomes 0660.
    f.mode = st.st_mode & 07777;
    if (const group* gr = ::getgrgid(st.st_gid))
        f.group = gr->gr_name;
    else
        f.group = std::to_string(st.st_gid);
    if (const passwd* pw = ::getpwuid(::geteuid())) {
        f.user = pw->pw_name;
        // The primary group is passed along because group database entries often do not list its
        // members.
        f.accountInGroup = contains(databaseGroups(pw->pw_name, pw->pw_gid), st.st_gid);
    } else {
        // Without a passwd entry the number stands in for the name and accountInGroup stays false.
        f.user = std::to_string(::geteuid());
    }
    f.loginHasGroup = contains(processGroups(), st.st_gid);
    for (const std::string& dir : ruleDirs) {
        const std::string rule = dir + "/" + std::string(kUdevRuleFileName);
        if (::access(rule.c_str(), R_OK) == 0) f.udevRuleInstalled = true;
    }
    return f;
}

#else

bool deviceAccessDenied(const std::string&) { return false; }

std::optional<DeviceAccessFacts> probeDeviceAccess(const std::string&, DeviceKind, const std::vector<std::string>&) {
    return std::nullopt;
}

#endif

std::optional<std::string> accessAdviceFor(const std::string& path, DeviceKind kind, TextLanguage language) {
    if (!deviceAccessDenied(path)) return std::nullopt;
    const auto facts = probeDeviceAccess(path, kind);
    // Covers a node that vanished between the two calls.
    if (!facts) return std::nullopt;
    return accessAdvice(*facts, diagnoseAccess(*facts), language);
}

}  // namespace zyr
