// The operating-system seam of the window's layers, on the system it runs on (Linux here,
// Windows under Wine in the cross build).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace zyr::platform;
namespace fs = std::filesystem;

namespace {

TEST(Platform, ALoweredThreadIsBelowNormalAndTheOthersAreNot) {
    const int before = currentThreadPriorityDrop();
    bool lowered = false;
    int drop = 0;
    std::thread t([&] {
        lowered = lowerCurrentThreadPriority();
        drop = currentThreadPriorityDrop();
    });
    t.join();
    if (before >= 10) GTEST_SKIP() << "the test runs niced already";
    ASSERT_TRUE(lowered);
    EXPECT_GT(drop, before);
    EXPECT_EQ(currentThreadPriorityDrop(), before) << "only the calling thread";
}

TEST(Platform, LocalTimeIsTheSystemsLocalTime) {
    const std::time_t now = std::time(nullptr);
    for (const std::time_t t : {std::time_t{0} + 86400 * 365, now, now + 86400 * 180}) {
        std::tm tm = localTime(t);
        EXPECT_EQ(std::mktime(&tm), t);
    }
}

TEST(Platform, APrivateFolderIsMadeOnceAndFoundForWhatItIs) {
    const fs::path base =
        fs::temp_directory_path() /
        ("zyr-platform-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::u8string name = (base / u8"私有").u8string();
    const std::string folder(name.begin(), name.end());
    fs::create_directories(base);

    EXPECT_FALSE(folderFacts(folder).exists);
    bool existed = true;
    std::string error;
    ASSERT_TRUE(makePrivateFolder(folder, existed, error)) << error;
    EXPECT_FALSE(existed);
    const FolderFacts f = folderFacts(folder);
    EXPECT_TRUE(f.exists);
    EXPECT_TRUE(f.isFolder);
    EXPECT_FALSE(f.isLink);
#ifndef _WIN32
    EXPECT_EQ(f.mode, 0700u);
    EXPECT_EQ(f.owner, currentUserId());
    // A symbolic link at the place is told as one, not followed.
    fs::create_directory_symlink(folder, base / "link");
    const FolderFacts link = folderFacts((base / "link").string());
    EXPECT_TRUE(link.isLink);
    EXPECT_FALSE(link.isFolder);
#endif
    ASSERT_TRUE(makePrivateFolder(folder, existed, error));
    EXPECT_TRUE(existed) << "an existing folder is left for the caller to check";
    const std::u8string missing = (base / "missing" / "x").u8string();
    EXPECT_FALSE(makePrivateFolder(std::string(missing.begin(), missing.end()), existed, error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(base);
}

}  // namespace

#ifndef _WIN32
// A signal reaches the callback on the delivering thread, not inside the handler; after the
// removal the defaults are back and a new set can be installed.
TEST(Platform, AnExitSignalIsDeliveredOnItsOwnThreadAndRemovalPutsTheDefaultsBack) {
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> codes;
    std::thread::id on;
    ASSERT_TRUE(zyr::platform::installExitRequests([&](int code) {
        std::lock_guard lock(m);
        codes.push_back(code);
        on = std::this_thread::get_id();
        cv.notify_all();
    }));
    EXPECT_FALSE(zyr::platform::installExitRequests([](int) {}));  // one set per process
    std::raise(SIGHUP);
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return !codes.empty(); }));
        EXPECT_EQ(codes, std::vector<int>{SIGHUP});
        EXPECT_NE(on, std::this_thread::get_id());
    }
    zyr::platform::removeExitRequests();
    struct sigaction now = {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    EXPECT_EQ(zyr::platform::exitRequestName(SIGTERM), "SIGTERM");
    EXPECT_EQ(zyr::platform::exitRequestName(77), "signal 77");
    ASSERT_TRUE(zyr::platform::installExitRequests([](int) {}));
    zyr::platform::removeExitRequests();
}
#endif

#ifdef _WIN32
// A tool adopted into its job ends, with what it started, when its group is killed. The
// child is the system's command interpreter waiting on a pipe this test never writes.
TEST(Platform, AnAdoptedToolEndsWhenItsGroupIsKilled) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = readEnd;
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    wchar_t command[] = L"cmd.exe /q /k";
    ASSERT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(zyr::platform::adoptIntoProcessGroup(pi.dwProcessId));
    zyr::platform::killProcessGroup(pi.dwProcessId);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(pi.hProcess);
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
}
#endif
