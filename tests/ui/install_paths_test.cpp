// Finding companions and data files: the installed layout beside the program first, then the
// build folder's for a program run from the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/install_paths.h"

namespace {

void writeFile(const QString& path, QFileDevice::Permissions perms) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(perms));
}

TEST(InstallPaths, InstalledLayoutIsFoundRelativeToTheProgram) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const auto exec = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    writeFile(prefix.filePath(QStringLiteral("libexec/zyrgs/zyrgs-companion-test")), exec);
    writeFile(prefix.filePath(QStringLiteral("libexec/zyrgs/not-executable")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeFile(prefix.filePath(QStringLiteral("share/zyrgs/help/HELP-TEST.pdf")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_EQ(zyr::companionProgram(QStringLiteral("zyrgs-companion-test"), bin),
              QFileInfo(prefix.filePath(QStringLiteral("libexec/zyrgs/zyrgs-companion-test"))).absoluteFilePath());
    EXPECT_EQ(zyr::companionProgram(QStringLiteral("not-executable"), bin), QString());
    EXPECT_EQ(zyr::companionProgram(QStringLiteral("missing"), bin), QString());
    EXPECT_EQ(zyr::installedDataFile(QStringLiteral("help/HELP-TEST.pdf"), bin),
              QFileInfo(prefix.filePath(QStringLiteral("share/zyrgs/help/HELP-TEST.pdf"))).absoluteFilePath());
    EXPECT_EQ(zyr::installedDataFile(QStringLiteral("help/none.pdf"), bin), QString());
    // The installed folder comes before the build folder.
    EXPECT_EQ(zyr::companionFolders(bin).value(0), QDir::cleanPath(prefix.filePath(QStringLiteral("libexec/zyrgs"))));
    EXPECT_EQ(zyr::dataFolders(bin).value(0), QDir::cleanPath(prefix.filePath(QStringLiteral("share/zyrgs"))));
    // An installed program never looks into the build folder; one run from it (this test) does.
    EXPECT_EQ(zyr::companionFolders(bin).size(), 1);
    EXPECT_EQ(zyr::dataFolders(bin).size(), 1);
    EXPECT_EQ(zyr::companionFolders().size(), 2);
    EXPECT_EQ(zyr::dataFolders().size(), 2);
}

}  // namespace
