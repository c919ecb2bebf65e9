// The few things the window's layers need from the operating system beyond Qt, in one
// place with a branch per system: the render thread's priority, local time, the account's
// id and private folders (the local sockets' folder), and the process group of a tool the
// program starts. Qt-free, so the Windows cross build compiles and tests it too.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace zyr::platform {

// Lowers the calling thread's priority a little (a nice value of 10 on Linux, below normal
// on Windows), so it yields the processor to the window's thread when both want it.
// False when the system refused.
bool lowerCurrentThreadPriority();
// How far the calling thread is below normal: the nice value on Linux, Windows' priority
// steps below normal (1 for below normal). For tests.
int currentThreadPriorityDrop();

// The local time of `t`.
std::tm localTime(std::time_t t);

// The account's numeric id (0 where the system has none of that kind, as on Windows).
unsigned currentUserId();

// What a folder is, without following a symbolic link at its place.
struct FolderFacts {
    bool exists = false;
    bool isLink = false;
    bool isFolder = false;
    unsigned owner = 0;  // the owning account's id (POSIX)
    unsigned mode = 0;   // the permission bits (POSIX), e.g. 0700
    std::string error;   // why it could not be looked at, when it exists but cannot
};
FolderFacts folderFacts(const std::string& path);
// Makes a folder only its owner may enter or list (mode 0700 on POSIX). False with the
// system's reason when it could not be made; an existing folder is left as it is (true,
// `existed` set) for the caller to check.
bool makePrivateFolder(const std::string& path, bool& existed, std::string& error);

// A started tool and everything it starts end together. POSIX: the tool's child process
// calls becomeProcessGroupLeader() before it runs and leads a process group of its own.
// Windows, which has no process groups: the parent calls adoptIntoProcessGroup(pid) once the
// tool runs, which puts it into a job object of its own (processes it starts join the job).
void becomeProcessGroupLeader();
// Windows: the job object above; false when the system refused (the tool then ends alone).
// POSIX: nothing to do, true.
bool adoptIntoProcessGroup(int64_t pid);
// Ends the tool led by `pid` with everything it started: the process group (POSIX) or the
// job (Windows; the process alone when it was not adopted).
void killProcessGroup(int64_t pid);
// The tool ended: Windows closes its job, which ends what it left running. POSIX: nothing.
void releaseProcessGroup(int64_t pid);

// Requests from outside to end the program: SIGTERM, SIGINT and SIGHUP on POSIX; on Windows
// the console's Ctrl+C, Ctrl+Break and close events (and log-off and shut-down, which reach
// console programs only). `onRequest` runs on a thread of its own, never inside a signal
// handler, with the request's code: the signal's number; on Windows 2 for Ctrl+C, 21 for
// Ctrl+Break and 1 for the others. A second request while the first is handled ends the
// process at once with 128 + its code. One set per process: false when one is installed
// already or the system refused.
bool installExitRequests(std::function<void(int)> onRequest);
// Puts the system's defaults back; no call of onRequest runs after it returns. On Windows a
// close event waits for this (up to the 5 s the system allows), so the program's own close
// path can end before the system ends the process.
void removeExitRequests();
// "SIGTERM", "SIGINT", "SIGHUP"; "Ctrl+C", "Ctrl+Break", "关闭控制台" on Windows;
// otherwise "signal N".
std::string exitRequestName(int code);

}  // namespace zyr::platform
