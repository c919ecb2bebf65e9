#include "ui/install_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zyr {

namespace {

QString applicationFolder(const QString& given) {
    if (!given.isEmpty()) return given;
    // Before a QCoreApplication exists there is no application path; the build folder
    // fallback still works then.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QStringList folders(const QString& appFolder, const QString& installedBelowPrefix, const char* buildFolder) {
    QStringList out;
    const QString app = applicationFolder(appFolder);
    if (!app.isEmpty()) out << QDir::cleanPath(app + QStringLiteral("/../") + installedBelowPrefix);
    // An installed program (its prefix has share/zyrgs) never looks into the folder it was
    // built in; only a program run from a build folder falls back to it.
    const bool installed = !app.isEmpty() && QFileInfo(app + QStringLiteral("/../share/zyrgs")).isDir();
    const QString build = QString::fromUtf8(buildFolder);
    if (!build.isEmpty() && !installed && !out.contains(build)) out << build;
    return out;
}

}  // namespace

QStringList companionFolders(const QString& appFolder) {
    return folders(appFolder, QStringLiteral("libexec/zyrgs"), ZYRGS_BUILD_LIBEXEC_DIR);
}

QStringList dataFolders(const QString& appFolder) {
    return folders(appFolder, QStringLiteral("share/zyrgs"), ZYRGS_BUILD_DATA_DIR);
}

QString companionProgram(const QString& name, const QString& appFolder) {
    for (const QString& dir : companionFolders(appFolder)) {
        const QFileInfo info(dir + QLatin1Char('/') + name);
        if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    }
    return {};
}

QString installedDataFile(const QString& relativePath, const QString& appFolder) {
    for (const QString& dir : dataFolders(appFolder)) {
        const QFileInfo info(dir + QLatin1Char('/') + relativePath);
        if (info.isFile()) return info.absoluteFilePath();
    }
    return {};
}

}  // namespace zyr
