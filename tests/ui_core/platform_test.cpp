// The operating-system seam of the window's layers, on the system it runs on (Linux here,
// Windows under Wine in the cross build).
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "ui/platform.h"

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
