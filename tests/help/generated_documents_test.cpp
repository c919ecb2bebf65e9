// The documents built with the program: every help PDF renders with its Chinese text
// extractable and its font embedded, and the protocol workbook lists every function code of
// the protocol core. Read back with the command-line tools a user's machine would have.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <vector>

#include "app/page_table.h"
#include "protocol/frame.h"
#include "protocol/function_codes.h"
#include "ui/install_paths.h"

namespace {

struct ToolRun {
    int code = -1;
    QString out;
};

ToolRun run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Every help document the window can open: one per page row that names one, and the
// camera page's own.
std::vector<QString> helpDocuments() {
    std::vector<QString> names;
    for (const PageRow& row : pageTable())
        if (*row.helpFile) names.push_back(QString::fromUtf8(row.helpFile));
    names.push_back(QStringLiteral("HELP_CAM.pdf"));
    return names;
}

TEST(GeneratedDocuments, EveryHelpPdfRendersWithChineseTextAndEmbeddedFont) {
    const std::vector<QString> names = helpDocuments();
    ASSERT_GE(names.size(), 11u);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString pdf = zyr::installedDataFile(QStringLiteral("help/") + name);
        ASSERT_FALSE(pdf.isEmpty()) << "not built";

        const ToolRun info = run(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_EQ(info.code, 0) << info.out.toStdString();
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out);
        ASSERT_TRUE(pages.hasMatch());
        EXPECT_GE(pages.captured(1).toInt(), 1);

        const ToolRun text = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        ASSERT_EQ(text.code, 0);
        // Real help: a good page of Chinese, with the sections every help text has.
        const qsizetype han = text.out.count(QRegularExpression(QStringLiteral("\\p{Han}")));
        EXPECT_GT(han, 300) << text.out.left(200).toStdString();
        for (const char* section : {"常见问题", "示例"})
            EXPECT_TRUE(text.out.contains(QString::fromUtf8(section))) << section;

        const ToolRun fonts = run(QStringLiteral("pdffonts"), {pdf});
        ASSERT_EQ(fonts.code, 0);
        const QStringList rows = fonts.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        ASSERT_FALSE(rows.isEmpty());
        for (const QString& row : rows) {
            // Columns: name type encoding emb sub uni object ID
            const QStringList cols = row.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            ASSERT_GE(cols.size(), 7);
            EXPECT_EQ(cols.at(cols.size() - 5), QStringLiteral("yes")) << "not embedded: " << row.toStdString();
        }
    }
}

QString unzipMember(const QString& zip, const QString& member) {
    return run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member}).out;
}

TEST(GeneratedDocuments, ProtocolWorkbookListsEveryFunctionCodeOfTheCore) {
    const QString xlsx = zyr::installedDataFile(QStringLiteral("docs/ZYR_XIEYI.xlsx"));
    ASSERT_FALSE(xlsx.isEmpty()) << "not built";
    const QString workbook = unzipMember(xlsx, QStringLiteral("xl/workbook.xml"));
    for (const char* sheet : {"帧格式", "下位机到上位机", "上位机到下位机", "命令值", "用户帧类型"})
        EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"%1\"").arg(QString::fromUtf8(sheet)))) << sheet;

    // The device sheet (sheet 2) names every code of the core's table with its name.
    const QString strings = unzipMember(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    const QString device = unzipMember(xlsx, QStringLiteral("xl/worksheets/sheet2.xml"));
    ASSERT_FALSE(strings.isEmpty());
    ASSERT_FALSE(device.isEmpty());
    // Shared strings in order, so a cell's index can be read back as its text.
    QStringList shared;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>")).globalMatch(strings))
        shared << m.captured(1);
    QStringList firstColumn;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("<c r=\"A\\d+\"[^>]*t=\"s\"[^>]*><v>(\\d+)</v></c>")).globalMatch(device))
        firstColumn << shared.value(m.captured(1).toInt());
    for (const zyr::FunctionCode& fc : zyr::kDeviceCodes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", fc.code);
        EXPECT_TRUE(firstColumn.contains(QString::fromLatin1(hex))) << hex;
    }
    // Codes the core does not decode are not listed as if it did.
    EXPECT_FALSE(firstColumn.contains(QStringLiteral("0x16")));
    EXPECT_EQ(firstColumn.size() - 1, static_cast<qsizetype>(std::size(zyr::kDeviceCodes)));  // minus the header

    // Each field sits at the offset its decoder reads it from: the upgrade reply's two values
    // come from bytes 2 and 3 (byte 1 is not read).
    const auto offsetOf = [&](const QString& field) -> int {
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("<c r=\"G(\\d+)\"[^>]*t=\"s\"[^>]*><v>(\\d+)</v></c>"))
                 .globalMatch(device))
            if (shared.value(m.captured(2).toInt()) == field) {
                const QRegularExpressionMatch v =
                    QRegularExpression(QStringLiteral("<c r=\"E%1\"[^>]*><v>([0-9]+)</v></c>").arg(m.captured(1)))
                        .match(device);
                return v.hasMatch() ? v.captured(1).toInt() : -1;
            }
        return -1;
    };
    EXPECT_EQ(offsetOf(QStringLiteral("Data_IAPCommand")), 0);
    EXPECT_EQ(offsetOf(QStringLiteral("Data_IAPCommand_Data1")), 2);
    EXPECT_EQ(offsetOf(QStringLiteral("Data_IAPCommand_Data2")), 3);
}

}  // namespace
