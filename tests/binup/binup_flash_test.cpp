// Writing a boot loader: fake J-Link Commander and OpenOCD programs record their arguments
// (and J-Link's script) so the test sees exactly what the real tools would get.
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>

#include "binup/flash_tool.h"
#include "binup_fixture.h"
#include "qt_test_support.h"

using namespace zyr;
using namespace zyr::test;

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
    // asked, prints a line and exits with `code`.
    void fakeTool(const QString& name, int code, bool copyScript) {
        QString text =
            QStringLiteral("#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/") +
            name + QStringLiteral(".args\"\n");
        if (copyScript) text += QStringLiteral("cp \"$1\" \"$d/") + name + QStringLiteral(".script\"\n");
        text += QStringLiteral("echo \"") + name + QStringLiteral(" says hello\"\nexit %1\n").arg(code);
        QFile f(bin + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool waitForLine(const std::string& prefix) {
        return waitUntil([&] { return countLogged(prefix) > 0; });
    }

    QString bin;
};

TEST_F(BinupFlashTest, JlinkGetsTheScriptPathAndTheScriptQuotesAPathWithSpaces) {
    fakeTool(QStringLiteral("JLinkExe"), 0, true);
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
    EXPECT_TRUE(logged("JLinkExe says hello")) << "the tool's output in the log";

    // Again for the F103: the script is written anew.
    answers.push_back(file);
    page->btn1->click();
    ASSERT_TRUE(waitUntil([&] { return countLogged("烧写完成") == 2; }));
    EXPECT_TRUE(read(script).contains("exec device=stm32f103cb\r"));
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
    EXPECT_TRUE(logged("烧写失败（退出码3）"));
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

}  // namespace
