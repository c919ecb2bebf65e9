// The J-Link command script byte for byte, and how paths reach each tool.
#include <gtest/gtest.h>

#include "binup/bootloader_flash.h"

using namespace zyr::binup;

// Checks the command script for J-Link and the argument list for OpenOCD, both built from a flash
// target and a file path. Each builder returns an optional, which is empty when the path holds
// characters that would break the tool's quoting. A path with a space is put in double quotes for
// J-Link and in braces for OpenOCD.
TEST(JlinkScript, CommandsInOrderWithCarriageReturns) {
    EXPECT_EQ(jlinkScript(kTargetF407, "/home/op/bl.zyrbl"),
              "si 1\rexec device=stm32f407vg\rr\rh\rloadbin /home/op/bl.zyrbl 0x08000000\rr\rg\rq\r\r\n");
    EXPECT_EQ(jlinkScript(kTargetF103, "/tmp/a b/bl.bin"),
              "si 1\rexec device=stm32f103cb\rr\rh\rloadbin \"/tmp/a b/bl.bin\" 0x08000000\rr\rg\rq\r\r\n");
}

TEST(JlinkScript, PathsTheToolCannotTakeAreRefused) {
    // A carriage return ends a command in the script and a double quote ends a quoted path, so
    // neither can be part of a path.
    for (const char* bad : {"", "/tmp/a\"b.bin", "/tmp/a\nb.bin", "/tmp/a\rb.bin"})
        EXPECT_FALSE(jlinkScript(kTargetF103, bad).has_value()) << bad;
}

TEST(OpenocdArguments, TargetAndQuotedPath) {
    const auto args = openocdArguments(kTargetF103, "/tmp/a b/bl.bin");
    ASSERT_TRUE(args);
    const std::vector<std::string> expected = {
        "-f", "interface/jlink.cfg", "-c", "transport select swd",
        "-f", "target/stm32f1x.cfg", "-c", "program {/tmp/a b/bl.bin} 0x08000000 verify reset exit"};
    EXPECT_EQ(*args, expected);
    EXPECT_EQ(openocdArguments(kTargetF407, "/x.bin")->at(5), "target/stm32f4x.cfg");
    // The path stands between braces in the program command, so a path with braces of its own is
    // refused.
    EXPECT_FALSE(openocdArguments(kTargetF407, "/tmp/{x}.bin"));
    EXPECT_FALSE(flashTarget(100));
    EXPECT_EQ(flashTarget(407)->jlinkDevice, std::string("stm32f407vg"));
}
