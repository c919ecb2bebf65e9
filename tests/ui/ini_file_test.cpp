// IniFile on real files in a temporary folder: files written by older Windows versions of
// the program in the Chinese code page, a byte-order mark, entries in file order, and a
// save that fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "ui/ini_file.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("WAVESET.INI")) const { return dir.filePath(name); }
    void write(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read() {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(IniFileTest, GbkFileFromAnOlderVersionReadsAsChinese) {
    // "[波形设置]\r\nLINE_WITH=3\r\n[帧设置0]\r\n帧头=AAAA\r\n" in GBK, as the Windows profile
    // functions of a Chinese system write it.
    const QByteArray gbk = QByteArray::fromHex(
        "5bb2a8d0cec9e8d6c35d0d0a4c494e455f574954483d330d0a"
        "5bd6a1c9e8d6c3305d0d0ad6a1cdb73d414141410d0a");
    QStringEncoder check("GB18030");
    ASSERT_EQ(gbk, QByteArray(check.encode(QStringLiteral("[波形设置]\r\nLINE_WITH=3\r\n[帧设置0]\r\n帧头=AAAA\r\n"))));
    write(gbk);
    const IniFile ini(path());
    EXPECT_EQ(zyr::iniInt(ini.lookup(), "波形设置", "LINE_WITH", 1), 3);
    EXPECT_EQ(ini.value(QStringLiteral("帧设置0"), QStringLiteral("帧头")), QStringLiteral("AAAA"));
    // Saved again it is UTF-8, without a byte-order mark.
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QStringLiteral("[波形设置]\r\nLINE_WITH=3\r\n[帧设置0]\r\n帧头=AAAA\r\n").toUtf8());
}

TEST_F(IniFileTest, ByteOrderMarkIsSkippedAndNotWrittenBack) {
    write(QByteArray("\xEF\xBB\xBF") + QStringLiteral("[通道]\r\nA=1\r\n").toUtf8());
    IniFile ini(path());
    EXPECT_TRUE(zyr::iniBool(ini.lookup(), "通道", "A", false));
    ini.setValue(QStringLiteral("通道"), QStringLiteral("B"), QStringLiteral("2"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QStringLiteral("[通道]\r\nA=1\r\nB=2\r\n").toUtf8());
}

TEST_F(IniFileTest, EntriesReplaceValuesKeepOrderAndLeaveOtherSectionsAlone) {
    write("[CAMSET]\r\nIP=192.168.1.20\r\n[S]\r\nb=old\r\n");
    IniFile ini(path());
    ini.setEntries({{"S", "a", "1"}, {"S", "b", "new"}, {"T", "c", "x"}});
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("[CAMSET]\r\nIP=192.168.1.20\r\n[S]\r\nb=new\r\na=1\r\n[T]\r\nc=x\r\n"));
    const IniFile again(path());
    const zyr::IniLookup lookup = again.lookup();
    EXPECT_EQ(lookup("S", "a"), std::optional<std::string>("1"));
    EXPECT_EQ(lookup("S", "missing"), std::nullopt);
    EXPECT_EQ(zyr::iniInt(lookup, "S", "b", 7), 7);  // not a number
}

TEST_F(IniFileTest, AFailedSaveIsReportedThroughTheLog) {
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("RX1SET.INI")));
    IniFile ini(path(QStringLiteral("RX1SET.INI")));
    ini.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1"));
    QStringList lines;
    EXPECT_FALSE(ini.save([&](const QString& line) { lines << line; }));
    EXPECT_EQ(lines, QStringList{QStringLiteral("RX1SET.INI 保存失败")});
    IniFile ok(path(QStringLiteral("OK.INI")));
    EXPECT_TRUE(ok.save([&](const QString& line) { lines << line; }));
    EXPECT_EQ(lines.size(), 1);
}

}  // namespace
