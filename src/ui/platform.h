// The few things the window's layers need from the operating system beyond Qt, in one
// place with a branch per system: the render thread's priority, local time, the account's
// id and private folders (the local sockets' folder), and the process group of a tool the
// program starts. Qt-free, so the Windows cross build compiles and tests it too.
#pragma once

#include <cstdint>
#include <ctime>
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

// In a started tool's child process, before it runs: gives it a process group of its own,
// so that it and everything it starts can be ended together (POSIX; nothing on Windows).
void becomeProcessGroupLeader();
// Ends the process group led by `pid` (POSIX); on Windows only the process itself.
void killProcessGroup(int64_t pid);

}  // namespace zyr::platform
