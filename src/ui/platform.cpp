#include "ui/platform.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>

#include "protocol/utf8_file.h"
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace zyr::platform {

#if defined(_WIN32)

// Windows: the branch follows the Win32 documentation; it is compiled and its tests run
// under Wine by the Windows cross build.

bool lowerCurrentThreadPriority() { return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

int currentThreadPriorityDrop() { return -GetThreadPriority(GetCurrentThread()); }

std::tm localTime(std::time_t t) {
    std::tm out{};
    localtime_s(&out, &t);
    return out;
}

unsigned currentUserId() { return 0; }

FolderFacts folderFacts(const std::string& path) {
    FolderFacts f;
    const DWORD attributes = GetFileAttributesW(pathFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return f;
    f.exists = true;
    f.isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    f.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return f;
}

bool makePrivateFolder(const std::string& path, bool& existed, std::string& error) {
    existed = false;
    if (CreateDirectoryW(pathFromUtf8(path).c_str(), nullptr)) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        existed = true;
        return true;
    }
    error = "CreateDirectory failed (" + std::to_string(GetLastError()) + ")";
    return false;
}

void becomeProcessGroupLeader() {}

void killProcessGroup(int64_t pid) {
    // No process groups: the tool itself ends, the processes it started may go on.
    if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid))) {
        TerminateProcess(h, 1);
        CloseHandle(h);
    }
}

#else

namespace {
constexpr int kLowerNice = 10;
}

bool lowerCurrentThreadPriority() {
#if defined(__linux__)
    // Linux schedules threads one by one: the nice value of this thread alone.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kLowerNice) == 0;
#else
    return false;
#endif
}

int currentThreadPriorityDrop() {
#if defined(__linux__)
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
#else
    return 0;
#endif
}

std::tm localTime(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

unsigned currentUserId() { return static_cast<unsigned>(::getuid()); }

FolderFacts folderFacts(const std::string& path) {
    FolderFacts f;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            f.exists = true;
            f.error = std::strerror(errno);
        }
        return f;
    }
    f.exists = true;
    f.isLink = S_ISLNK(st.st_mode);
    f.isFolder = S_ISDIR(st.st_mode);
    f.owner = static_cast<unsigned>(st.st_uid);
    f.mode = static_cast<unsigned>(st.st_mode & 07777);
    return f;
}

bool makePrivateFolder(const std::string& path, bool& existed, std::string& error) {
    existed = false;
    // mkdir never follows or replaces what is there; whatever exists is the caller's to check.
    if (::mkdir(path.c_str(), 0700) == 0) {
        ::chmod(path.c_str(), 0700);  // a strict umask may have taken bits away
        return true;
    }
    if (errno == EEXIST) {
        existed = true;
        return true;
    }
    error = std::strerror(errno);
    return false;
}

void becomeProcessGroupLeader() { ::setpgid(0, 0); }

void killProcessGroup(int64_t pid) {
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
}

#endif

}  // namespace zyr::platform
