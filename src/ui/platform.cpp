#include "ui/platform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#if defined(_WIN32)
#include <windows.h>

#include "protocol/utf8_file.h"
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include "protocol/ui_text.h"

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

namespace {
std::mutex jobMutex;
std::map<int64_t, HANDLE> jobs;  // a tool's job, by the tool's process id

HANDLE takeJob(int64_t pid) {
    std::lock_guard lock(jobMutex);
    const auto it = jobs.find(pid);
    if (it == jobs.end()) return nullptr;
    HANDLE job = it->second;
    jobs.erase(it);
    return job;
}
}  // namespace

bool adoptIntoProcessGroup(int64_t pid) {
    HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    if (!process) return false;
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    bool ok = job != nullptr;
    if (ok) {
        // Closing the job's last handle ends every process still in it.
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ok = SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) &&
             AssignProcessToJobObject(job, process);
    }
    CloseHandle(process);
    if (!ok) {
        if (job) CloseHandle(job);
        return false;
    }
    std::lock_guard lock(jobMutex);
    if (HANDLE old = jobs[pid]) CloseHandle(old);  // a reused id: the old tool is long gone
    jobs[pid] = job;
    return true;
}

void killProcessGroup(int64_t pid) {
    if (HANDLE job = takeJob(pid)) {
        TerminateJobObject(job, 1);
        CloseHandle(job);
        return;
    }
    if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid))) {
        TerminateProcess(h, 1);
        CloseHandle(h);
    }
}

void releaseProcessGroup(int64_t pid) {
    if (HANDLE job = takeJob(pid)) CloseHandle(job);
}

namespace {

std::mutex exitMutex;
std::condition_variable exitRemoved;
std::function<void(int)> exitCallback;
bool exitInstalled = false;
std::atomic<int> exitSeen{0};

int exitCode(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
            return 2;
        case CTRL_BREAK_EVENT:
            return 21;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            return 1;
        default:
            return 0;
    }
}

// Runs on a thread the system starts for the event.
BOOL WINAPI onConsoleEvent(DWORD type) {
    const int code = exitCode(type);
    if (code == 0) return FALSE;
    if (exitSeen.fetch_add(1) > 0) ExitProcess(static_cast<UINT>(128 + code));
    std::unique_lock lock(exitMutex);
    if (exitCallback) exitCallback(code);
    // The process ends when this returns from a close event: give the close path its time.
    if (code == 1) exitRemoved.wait_for(lock, std::chrono::seconds(5), [] { return !exitInstalled; });
    return TRUE;
}

}  // namespace

bool installExitRequests(std::function<void(int)> onRequest) {
    std::lock_guard lock(exitMutex);
    if (exitInstalled) return false;
    if (!SetConsoleCtrlHandler(onConsoleEvent, TRUE)) return false;
    exitCallback = std::move(onRequest);
    exitInstalled = true;
    exitSeen = 0;
    return true;
}

void removeExitRequests() {
    {
        std::lock_guard lock(exitMutex);
        if (!exitInstalled) return;
        exitInstalled = false;
        exitCallback = nullptr;
    }
    exitRemoved.notify_all();
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

std::string exitRequestName(int code) {
    switch (code) {
        case 2:
            return "Ctrl+C";
        case 21:
            return "Ctrl+Break";
        case 1:
            return uiText("Platform", "关闭控制台");
        default:
            return "signal " + std::to_string(code);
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

bool adoptIntoProcessGroup(int64_t) { return true; }

void killProcessGroup(int64_t pid) {
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
}

void releaseProcessGroup(int64_t) {}

namespace {

constexpr int kExitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the delivering thread. A 0 byte stops it.
int exitPipe[2] = {-1, -1};
std::atomic<int> exitSeen{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");
std::thread exitThread;
std::mutex exitMutex;

// Only async-signal-safe calls here.
extern "C" void onExitSignal(int signo) {
    if (exitSeen.fetch_add(1) > 0) _exit(128 + signo);
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(exitPipe[0], &byte, 1);
    errno = saved;
}

void setExitHandlers(void (*handler)(int)) {
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kExitSignals) sigaction(s, &sa, nullptr);
}

}  // namespace

bool installExitRequests(std::function<void(int)> onRequest) {
    std::lock_guard lock(exitMutex);
    if (exitPipe[0] >= 0) return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, exitPipe) != 0) {
        exitPipe[0] = exitPipe[1] = -1;
        return false;
    }
    exitSeen = 0;
    const int readEnd = exitPipe[1];
    exitThread = std::thread([readEnd, onRequest = std::move(onRequest)] {
        for (;;) {
            unsigned char byte = 0;
            const ssize_t n = ::read(readEnd, &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n != 1 || byte == 0) return;
            onRequest(byte);
        }
    });
    setExitHandlers(onExitSignal);
    return true;
}

void removeExitRequests() {
    std::lock_guard lock(exitMutex);
    if (exitPipe[0] < 0) return;
    setExitHandlers(SIG_DFL);
    const unsigned char stop = 0;
    [[maybe_unused]] const ssize_t n = ::write(exitPipe[0], &stop, 1);
    exitThread.join();
    ::close(exitPipe[0]);
    ::close(exitPipe[1]);
    exitPipe[0] = exitPipe[1] = -1;
    exitSeen = 0;
}

std::string exitRequestName(int code) {
    switch (code) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(code);
    }
}

#endif

}  // namespace zyr::platform
