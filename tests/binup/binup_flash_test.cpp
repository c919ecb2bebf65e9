// Writing a boot loader: fake J-Link Commander and OpenOCD programs record their arguments
// (and J-Link's script) so the test sees exactly what the real tools would get, and print
// what the real tools print for a good run, a failed connect or download, or nothing while
// they hang.
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "binup/flash_tool.h"
#include "binup_fixture.h"
#include "qt_test_support.h"

using namespace zyr;
using namespace zyr::test;
using namespace std::chrono_literals;

namespace {

class BinupFlashTest : public BinupFixture {
protected:
    void SetUp() override {
        makePage();
        bin = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        page->flashTool()->setSearchPaths({bin});
    }
    // A fake tool: records one argument per line, copies its first argument's file when
    // asked, runs `before` (shell), prints `output` line by line, runs `after` and exits
    // with `code`.
    void fakeTool(const QString& name, int code, bool copyScript, const QStringList& output = {},
                  const QString& before = {}, const QString& after = {}) {
        QString text =
            QStringLiteral("#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/") +
            name + QStringLiteral(".args\"\n");
        if (copyScript) text += QStringLiteral("cp \"$1\" \"$d/") + name + QStringLiteral(".script\"\n");
        if (!before.isEmpty()) text += before + QLatin1Char('\n');
        text += QStringLiteral("cat <<'END_OF_OUTPUT'\n");
        for (const QString& line : output.isEmpty() ? QStringList{name + QStringLiteral(" says hello")} : output)
            text += line + QLatin1Char('\n');
        text += QStringLiteral("END_OF_OUTPUT\n");
        if (!after.isEmpty()) text += after + QLatin1Char('\n');
        text += QStringLiteral("exit %1\n").arg(code);
        writeScript(name, text);
    }
    void writeScript(const QString& name, const QString& text) {
        QFile f(bin + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Starts the F407 boot loader write with a new file.
    void flash() {
        answers.push_back(writeFile(QStringLiteral("bl.zyrbl"), {1, 2, 3}));
        page->btn2->click();
    }
    // Waits for the next run's verdict line ("烧写完成" or "烧写失败…") and returns it.
    std::string verdict(int ms = 10000) {
        const auto verdicts = [&] {
            std::vector<std::string> v;
            for (const std::string& l : rig.logs())
                if (l.starts_with("烧写完成") || l.starts_with("烧写失败")) v.push_back(l);
            return v;
        };
        waitUntil([&] { return verdicts().size() > verdictsSeen; }, ms);
        const auto v = verdicts();
        return v.size() > verdictsSeen ? v[verdictsSeen++] : std::string();
    }
    // What J-Link Commander prints for a good run of the script.
    static QStringList jlinkSuccess() {
        return {"SEGGER J-Link Commander V7.88c (Compiled Jun 12 2023 14:57:47)",
                "Connecting to J-Link via USB...O.K.",
                "Device \"STM32F407VG\" selected.",
                "Connecting to target via SWD",
                "Found SW-DP with ID 0x2BA01477",
                "Cortex-M4 identified.",
                "Downloading file [bl.zyrbl]...",
                "Comparing flash   [100%] Done.",
                "Erasing flash     [100%] Done.",
                "Programming flash [100%] Done.",
                "Verifying flash   [100%] Done.",
                "J-Link: Flash download: Bank 0 @ 0x08000000: 1 range affected (16384 bytes)",
                "J-Link: Flash download: Total time needed: 0.590s (Prepare: 0.034s, Compare: 0.004s, Erase: 0.263s)",
                "O.K.",
                "Script processing completed."};
    }
    static QStringList openocdSuccess() {
        return {"Open On-Chip Debugger 0.12.0", "Info : J-Link V9 compiled May  7 2021 16:26:12",
                "Info : clock speed 1000 kHz",  "Info : SWD DPIDR 0x1ba01477",
                "** Programming Started **",    "** Programming Finished **",
                "** Verify Started **",         "** Verified OK **",
                "** Resetting Target **",       "shutdown command invoked"};
    }
    bool stopButtonEnabled() { return page->btn_stop_flash->isEnabled(); }

    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool waitForLine(const std::string& prefix) {
        return waitUntil([&] { return countLogged(prefix) > 0; });
    }

    QString bin;
    std::size_t verdictsSeen = 0;
};

TEST_F(BinupFlashTest, JlinkGetsTheScriptPathAndTheScriptQuotesAPathWithSpaces) {
    fakeTool(QStringLiteral("JLinkExe"), 0, true, jlinkSuccess());
    const QString file = writeFile(QStringLiteral("my boot/bl.zyrbl"), {1, 2, 3});
    answers.push_back(file);
    page->btn2->click();
    ASSERT_TRUE(waitForLine("烧写完成"));
    EXPECT_EQ(filters.last(), "ZYRBootloader固件 (*.zyrbl);;bin格式固件 (*.bin);;所有文件 (*.*)");
    const QString script = dir.filePath(QStringLiteral("write.jlink"));
    const QByteArray expected =
        "si 1\rexec device=stm32f407vg\rr\rh\rloadbin \"" + file.toUtf8() + "\" 0x08000000\rr\rg\rq\r\r\n";
    EXPECT_EQ(read(script), expected);
    EXPECT_EQ(read(bin + QStringLiteral("/JLinkExe.script")), expected);
    EXPECT_EQ(read(bin + QStringLiteral("/JLinkExe.args")), script.toUtf8() + "\n") << "one argument: the script";
    EXPECT_TRUE(logged("Downloading file [bl.zyrbl]...")) << "the tool's output in the log";
    EXPECT_EQ(rig.logs().back(), "烧写完成");
    EXPECT_EQ(countLogged("烧写工具最后"), 0) << "no tail for a success";

    // Again for the F103: the script is written anew.
    answers.push_back(file);
    page->btn1->click();
    ASSERT_TRUE(waitUntil([&] { return countLogged("烧写完成") == 2; }));
    EXPECT_TRUE(read(script).contains("exec device=stm32f103cb\r"));
}

// The disk is full where the script goes (its name leads to /dev/full): the failure names
// the script and the reason, and the tool never runs a script that is not whole.
TEST_F(BinupFlashTest, AScriptThatCannotBeWrittenStartsNoTool) {
    fakeTool(QStringLiteral("JLinkExe"), 0, true, jlinkSuccess());
    const QString script = dir.filePath(QStringLiteral("write.jlink"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), script));
    flash();
    ASSERT_TRUE(waitUntil([&] { return !rig.boxes().empty(); }));
    const std::string box = rig.boxes()[0];
    EXPECT_TRUE(box.starts_with("无法写入烧写脚本" + script.toStdString() + "：")) << box;
    EXPECT_NE(box.find(std::strerror(ENOSPC)), std::string::npos) << box;
    EXPECT_FALSE(page->flashTool()->running());
    EXPECT_FALSE(QFile::exists(bin + QStringLiteral("/JLinkExe.args"))) << "the tool was started";
    EXPECT_EQ(countLogged("烧写完成"), 0);
}

TEST_F(BinupFlashTest, CancelStartsNothing) {
    fakeTool(QStringLiteral("JLinkExe"), 0, true);
    page->btn1->click();  // no answer: the dialog was cancelled
    EXPECT_EQ(filters.size(), 1);
    EXPECT_FALSE(page->flashTool()->running());
    EXPECT_FALSE(QFile::exists(bin + QStringLiteral("/JLinkExe.args")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("write.jlink"))));
    EXPECT_TRUE(rig.logs().empty());
}

TEST_F(BinupFlashTest, OpenocdWhenJlinkIsMissingAndItsFailureIsReported) {
    fakeTool(QStringLiteral("openocd"), 3, false);
    const QString file = writeFile(QStringLiteral("a b/bl.bin"), {1});
    answers.push_back(file);
    page->btn1->click();
    ASSERT_TRUE(waitForLine("烧写失败"));
    EXPECT_EQ(rig.logs().back(), "烧写失败（退出码3）");
    EXPECT_TRUE(logged("烧写工具最后1行输出：")) << "the tool's last lines come with the failure";
    EXPECT_TRUE(logged("  openocd says hello"));
    const QByteArray expected =
        "-f\ninterface/jlink.cfg\n-c\ntransport select swd\n-f\ntarget/stm32f1x.cfg\n-c\nprogram {" + file.toUtf8() +
        "} 0x08000000 verify reset exit\n";
    EXPECT_EQ(read(bin + QStringLiteral("/openocd.args")), expected);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("write.jlink"))));
}

TEST_F(BinupFlashTest, NoToolSaysWhatToInstallAndAsksForNoFile) {
    page->btn2->click();
    EXPECT_TRUE(filters.isEmpty());
    ASSERT_EQ(rig.boxes().size(), 1u);
    EXPECT_NE(rig.boxes()[0].find("openocd"), std::string::npos);
    EXPECT_NE(rig.boxes()[0].find("J-Link"), std::string::npos);
}

TEST_F(BinupFlashTest, PathTheToolCannotTakeIsRefused) {
    fakeTool(QStringLiteral("JLinkExe"), 0, true);
    answers.push_back(writeFile(QStringLiteral("quote\"d.bin"), {1}));
    page->btn2->click();
    ASSERT_EQ(rig.boxes().size(), 1u);
    EXPECT_TRUE(rig.boxes()[0].starts_with("J-Link Commander无法接受这个文件路径")) << rig.boxes()[0];
    EXPECT_FALSE(page->flashTool()->running());
    EXPECT_FALSE(QFile::exists(bin + QStringLiteral("/JLinkExe.args")));
}

// J-Link Commander ends a script with exit code 0 even when it could not reach the target:
// the verdict comes from its output.
TEST_F(BinupFlashTest, JlinkFailedConnectWithExitCodeZeroIsAFailure) {
    fakeTool(QStringLiteral("JLinkExe"), 0, true,
             {"SEGGER J-Link Commander V7.88c (Compiled Jun 12 2023 14:57:47)", "Connecting to J-Link via USB...O.K.",
              "Connecting to target via SWD", "Cannot connect to target.", "Script processing completed."});
    flash();
    EXPECT_EQ(verdict(), "烧写失败（连接失败：Cannot connect to target.）");
    EXPECT_EQ(countLogged("烧写完成"), 0);
    const auto l = rig.logs();
    const std::vector<std::string> tail(l.end() - 7, l.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"烧写工具最后5行输出：",
                                              "  SEGGER J-Link Commander V7.88c (Compiled Jun 12 2023 14:57:47)",
                                              "  Connecting to J-Link via USB...O.K.", "  Connecting to target via SWD",
                                              "  Cannot connect to target.", "  Script processing completed.",
                                              "烧写失败（连接失败：Cannot connect to target.）"}))
        << "the tool's last lines, then the verdict as the last line";
    EXPECT_TRUE(rig.boxes().empty());
    EXPECT_FALSE(stopButtonEnabled());
}

TEST_F(BinupFlashTest, JlinkDownloadErrorWithExitCodeZeroIsAFailure) {
    fakeTool(QStringLiteral("JLinkExe"), 0, true,
             {"Connecting to J-Link via USB...O.K.", "Cortex-M4 identified.", "Downloading file [bl.zyrbl]...",
              "****** Error: Programming failed @ address 0x08000000 (block verification error)",
              "Script processing completed."});
    flash();
    EXPECT_EQ(verdict(),
              "烧写失败（烧写工具报告错误：****** Error: Programming failed @ address 0x08000000 (block verification "
              "error)）");
}

TEST_F(BinupFlashTest, JlinkSuccessLinesWithANonZeroExitCodeIsAFailure) {
    fakeTool(QStringLiteral("JLinkExe"), 1, true, jlinkSuccess());
    flash();
    EXPECT_EQ(verdict(), "烧写失败（退出码1）") << "both signals must say success";
    EXPECT_TRUE(logged("烧写工具最后10行输出：")) << "at most ten lines";
    EXPECT_EQ(countLogged("  "), 10);
    EXPECT_EQ(rig.logs()[rig.logs().size() - 2], "  Script processing completed.");
}

TEST_F(BinupFlashTest, OpenocdSuccessLinesGiveDoneAndItsErrorLinesAFailure) {
    fakeTool(QStringLiteral("openocd"), 0, false, openocdSuccess());
    flash();
    EXPECT_EQ(verdict(), "烧写完成");

    fakeTool(QStringLiteral("openocd"), 0, false,
             {"Open On-Chip Debugger 0.12.0", "Info : J-Link V9 compiled May  7 2021 16:26:12",
              "Error: Error connecting DP: cannot read IDR", "shutdown command invoked"});
    flash();
    EXPECT_EQ(verdict(), "烧写失败（烧写工具报告错误：Error: Error connecting DP: cannot read IDR）");
}

// A tool that never ends is killed at the time-out (set short here; 120 s by default), with
// whatever it started, and the run is a failure.
TEST_F(BinupFlashTest, HungToolIsKilledAtTheTimeout) {
    EXPECT_EQ(page->flashTool()->timeout(), 120s);
    page->flashTool()->setTimeout(300ms);
    fakeTool(QStringLiteral("JLinkExe"), 0, true, {"Downloading file [bl.zyrbl]..."}, {},
             QStringLiteral("sleep 600 &\necho $! > \"$d/sleep.pid\"\nwait"));
    flash();
    ASSERT_TRUE(waitUntil([&] { return stopButtonEnabled(); }));
    EXPECT_EQ(verdict(), "烧写失败（超过300毫秒仍未结束，已强行结束烧写工具）");
    EXPECT_EQ(countLogged("烧写完成"), 0);
    EXPECT_TRUE(logged("  Downloading file [bl.zyrbl]..."));
    EXPECT_FALSE(page->flashTool()->running());
    EXPECT_FALSE(stopButtonEnabled());
#ifdef Q_OS_LINUX
    // The tool's own child went with it (gone, or a zombie waiting to be reaped).
    const QByteArray pid = read(bin + QStringLiteral("/sleep.pid")).trimmed();
    ASSERT_FALSE(pid.isEmpty());
    EXPECT_TRUE(waitUntil([&] {
        const QByteArray stat = read(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/stat"));
        const qsizetype close = stat.lastIndexOf(')');
        return stat.isEmpty() || (close > 0 && stat.mid(close + 2, 1) == "Z");
    }));
#endif
}

TEST_F(BinupFlashTest, StopButtonEndsAHungTool) {
    EXPECT_FALSE(stopButtonEnabled());
    EXPECT_EQ(page->btn_stop_flash->text(), "停止烧写");
    fakeTool(QStringLiteral("openocd"), 0, false, {"Open On-Chip Debugger 0.12.0"}, {},
             QStringLiteral("exec sleep 600"));
    flash();
    ASSERT_TRUE(waitUntil([&] { return stopButtonEnabled(); }));
    pump(100);
    EXPECT_TRUE(page->flashTool()->running()) << "still hanging";
    page->btn_stop_flash->click();
    EXPECT_EQ(verdict(), "烧写失败（已按“停止烧写”强行结束烧写工具）");
    EXPECT_EQ(countLogged("烧写完成"), 0);
    EXPECT_FALSE(stopButtonEnabled());

    // The next run starts as usual.
    fakeTool(QStringLiteral("openocd"), 0, false, openocdSuccess());
    flash();
    EXPECT_EQ(verdict(), "烧写完成");
}

// Nothing is ever typed into the tool: one that waits for input reads the end of its input
// and goes on, instead of hanging.
TEST_F(BinupFlashTest, ToolWaitingForInputReadsTheEndAtOnce) {
    fakeTool(QStringLiteral("JLinkExe"), 0, true, jlinkSuccess(),
             QStringLiteral("if read answer; then echo \"got input\"; else echo \"input closed\"; fi"));
    flash();
    EXPECT_EQ(verdict(5000), "烧写完成");
    EXPECT_TRUE(logged("input closed"));
}

TEST_F(BinupFlashTest, ToolThatCannotStartIsReported) {
    writeScript(QStringLiteral("JLinkExe"), QStringLiteral("#!/nonexistent/interpreter\n"));
    flash();
    ASSERT_TRUE(waitUntil([&] { return !rig.boxes().empty(); }));
    EXPECT_TRUE(rig.boxes()[0].starts_with("无法启动烧写工具")) << rig.boxes()[0];
    EXPECT_TRUE(logged(rig.boxes()[0]));
    EXPECT_EQ(countLogged("烧写完成"), 0);
    EXPECT_TRUE(waitUntil([&] { return !stopButtonEnabled() && !page->flashTool()->running(); }));
}

// The kept output is bounded (200 lines, 64 KiB) and says what it dropped; the verdict still
// sees lines that are no longer kept.
TEST_F(BinupFlashTest, KeptOutputIsBoundedAndTheVerdictSeesEveryLine) {
    const QString filler =
        QStringLiteral("i=0\nwhile [ $i -lt 1000 ]; do echo \"Programming flash line $i\"; i=$((i+1)); done");
    // Downloading, 1000 lines, O.K.: a success although the download line is long gone.
    writeScript(QStringLiteral("JLinkExe"), QStringLiteral("#!/bin/sh\necho \"Downloading file [bl.zyrbl]...\"\n") +
                                                filler + QStringLiteral("\necho O.K.\nexit 0\n"));
    flash();
    EXPECT_EQ(verdict(), "烧写完成");
    const auto& out = page->flashTool()->output();
    EXPECT_EQ(out.lines().size(), 200u);
    EXPECT_EQ(out.dropped(), 802u);
    EXPECT_EQ(out.lines().back(), "O.K.");

    // 1000 lines and an error: the failure says how many lines there were and what was dropped.
    writeScript(QStringLiteral("JLinkExe"), QStringLiteral("#!/bin/sh\n") + filler +
                                                QStringLiteral("\necho \"ERROR: Flash write failed\"\nexit 0\n"));
    flash();
    EXPECT_EQ(verdict(), "烧写失败（烧写工具报告错误：ERROR: Flash write failed）");
    EXPECT_TRUE(logged("烧写工具最后10行输出（共1001行，较早的801行已不再保留）："));

    // One endless line without a line end: cut into pieces, the kept bytes stay bounded.
    writeScript(QStringLiteral("JLinkExe"),
                QStringLiteral("#!/bin/sh\nhead -c 300000 /dev/zero | tr '\\0' 'x'\nexit 0\n"));
    flash();
    EXPECT_EQ(verdict(), "烧写失败（烧写工具的输出中没有下载固件的记录）");
    EXPECT_LE(page->flashTool()->output().bytes(), 64u * 1024u);
    EXPECT_GT(page->flashTool()->output().dropped(), 0u);
    // The log shows its first piece and says once that the rest is not shown, instead of
    // 73 pieces of 4 KiB.
    EXPECT_EQ(countLogged(std::string(64, 'x')), 1);
    EXPECT_EQ(countLogged("（烧写工具输出的这一行超过4096字节，其余部分不再显示）"), 1);
}

}  // namespace
