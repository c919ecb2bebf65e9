// Telling why an account may not open a device: the reasoning on given facts, then the
// facts read from real files, and a real refusal seen by an unprivileged process.
#include <gtest/gtest.h>

#if defined(__unix__)
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "link/access_diagnosis.h"
#include "link/device_access_probe.h"

using namespace zyr;

namespace {

// The parameterized suite feeds hand-made facts to diagnoseAccess and accessAdvice, so each cause
// is checked without touching the system. The probe tests take their facts from files in a
// temporary folder, whose group and mode they set themselves, so no device has to be plugged in.
// The last test forks as root, drops the child to an unprivileged account and lets it hit a real
// refusal. The child answers through its exit code, because an expectation that failed there would
// not reach the parent's test result.
DeviceAccessFacts facts(DeviceKind kind, const char* group, unsigned mode, bool inGroup, bool loginHas, bool rule) {
    DeviceAccessFacts f;
    f.path = kind == DeviceKind::Hid ? "/dev/hidraw3" : "/dev/ttyUSB0";
    f.kind = kind;
    f.user = "pilot";
    f.group = group;
    f.mode = mode;
    f.accountInGroup = inGroup;
    f.loginHasGroup = loginHas;
    f.udevRuleInstalled = rule;
    return f;
}

struct Case {
    DeviceAccessFacts f;
    AccessProblem problem;
    const char* englishMentions;  // the fix the line must give
    const char* chineseMentions;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe a
// parameter; without it the struct would be dumped as raw bytes. The mode is printed in octal, so
// 0660 reads as 660, and the stream is set back to decimal afterwards.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.f.path << " group " << c.f.group << " mode " << std::oct << c.f.mode << std::dec << " member "
        << c.f.accountInGroup << " login " << c.f.loginHasGroup << " rule " << c.f.udevRuleInstalled;
}

class AccessDiagnosis : public ::testing::TestWithParam<Case> {};

TEST_P(AccessDiagnosis, NamesTheCauseAndTheFix) {
    const Case& c = GetParam();
    EXPECT_EQ(diagnoseAccess(c.f), c.problem);
    // The advice is built from the expected cause, not from what diagnoseAccess returned, so a
    // wrong diagnosis does not also upset the text checks.
    const std::string en = accessAdvice(c.f, c.problem, TextLanguage::English);
    const std::string zh = accessAdvice(c.f, c.problem, TextLanguage::Chinese);
    for (const std::string& line : {en, zh}) {
        // Advice must name the node it is about, and must not suggest opening it to everyone by
        // hand.
        EXPECT_NE(line.find(c.f.path), std::string::npos) << line;
        EXPECT_EQ(line.find("chmod"), std::string::npos) << line;
        EXPECT_EQ(line.find("777"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
    }
    EXPECT_NE(en.find(c.englishMentions), std::string::npos) << en;
    EXPECT_NE(zh.find(c.chineseMentions), std::string::npos) << zh;
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessDiagnosis,
                         ::testing::Values(
                             // A serial adapter of group dialout: membership decides.
                             Case{facts(DeviceKind::Serial, "dialout", 0660, false, false, false),
                                  AccessProblem::NotInGroup, "sudo usermod -aG dialout pilot", "不在 dialout 组中"},
                             Case{facts(DeviceKind::Serial, "dialout", 0660, true, false, false),
                                  AccessProblem::GroupNotInLogin, "Log out and log in again", "本次登录尚未生效"},
                             // Nothing gives the node to a group.
                             Case{facts(DeviceKind::Serial, "root", 0600, false, false, false),
                                  AccessProblem::UdevRuleMissing, "mode 0600", "udev 规则"},
                             Case{facts(DeviceKind::Serial, "dialout", 0600, true, true, false),
                                  AccessProblem::UdevRuleMissing, "a udev rule must give it to a group", "udev 规则"},
                             // HID nodes: the shipped rule gives them to plugdev and to the seat's user.
                             Case{facts(DeviceKind::Hid, "root", 0600, false, false, false),
                                  AccessProblem::UdevRuleMissing, "70-zyrgs.rules", "70-zyrgs.rules"},
                             Case{facts(DeviceKind::Hid, "root", 0600, false, false, true),
                                  AccessProblem::UdevRuleNotApplied, "Unplug and replug", "重新插拔"},
                             Case{facts(DeviceKind::Hid, "plugdev", 0660, false, false, true),
                                  AccessProblem::NotInGroup, "sudo usermod -aG plugdev pilot", "不在 plugdev 组中"},
                             Case{facts(DeviceKind::Hid, "plugdev", 0660, true, false, true),
                                  AccessProblem::GroupNotInLogin, "does not have it yet", "注销并重新登录"}));

// The probe reads a device node's owner, group and mode and the account's groups: POSIX
// only (on Windows a serial port or HID device has no such permissions to diagnose).
#if defined(__unix__)

// A private folder that unprivileged accounts may enter.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // string.
        std::string templ = (std::filesystem::temp_directory_path() / "zyrgs-access-XXXXXX").string();
        // The folder is created with mode 0700. It is widened to 0755 below, or another account
        // would be stopped at the folder and the file's own mode would not be what is tested.
        path_ = ::mkdtemp(templ.data());
        ::chmod(path_.c_str(), 0755);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // The mode is set by a separate chmod because the umask would filter one given at creation.
    // Without root, a file can only be handed to a group the process belongs to, so callers pass
    // their own group unless they run as root.
    std::string file(const std::string& name, unsigned mode, gid_t group) const {
        const std::string p = path_ + "/" + name;
        std::ofstream(p) << "x";
        EXPECT_EQ(::chown(p.c_str(), ::geteuid(), group), 0);
        ::chmod(p.c_str(), mode);
        return p;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(DeviceAccessProbe, ReadsOwnerGroupMembershipAndRule) {
    TempFolder dir;
    const std::string node = dir.file("ttyTEST", 0660, ::getegid());
    // The last argument lists the folders searched for the rules file. Pointing it at the private
    // folder keeps the answer independent of rules installed on the machine.
    const auto f = probeDeviceAccess(node, DeviceKind::Serial, {dir.path()});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mode, 0660u);
    EXPECT_EQ(f->group, ::getgrgid(::getegid())->gr_name);
    EXPECT_TRUE(f->accountInGroup) << "the primary group counts";
    EXPECT_TRUE(f->loginHasGroup);
    EXPECT_FALSE(f->udevRuleInstalled);

    // The file holds just "x", so its name in a searched folder is what turns udevRuleInstalled
    // true, not its content.
    dir.file("70-zyrgs.rules", 0644, ::getegid());
    EXPECT_TRUE(probeDeviceAccess(node, DeviceKind::Hid, {dir.path()})->udevRuleInstalled);
    EXPECT_FALSE(probeDeviceAccess(dir.path() + "/missing", DeviceKind::Serial, {dir.path()}));
    // The test's own account owns the node and 0660 lets the owner read and write.
    EXPECT_FALSE(deviceAccessDenied(node));
}

// A process of an account outside the node's group is refused, and told so.
TEST(DeviceAccessProbe, AnAccountOutsideTheGroupIsToldToJoinIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another account";
    const group* dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    TempFolder dir;
    const std::string node = dir.file("ttyUSB9", 0660, dialout->gr_gid);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The unprivileged account "nobody", in no supplementary group.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(10);
        if (!deviceAccessDenied(node)) std::_Exit(11);
        const auto advice = accessAdviceFor(node, DeviceKind::Serial, TextLanguage::English);
        if (!advice || advice->find("is not in group 'dialout'") == std::string::npos) std::_Exit(12);
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not drop privileges, 11: not refused, 12: wrong advice";
}

#endif  // __unix__

}  // namespace
