#include "help/documents.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ui/install_paths.h"
#include "ui/language.h"
#include "ui/whole_file.h"

namespace zyr::docs {

namespace {
// The English copies lie in an "en" folder below the Chinese ones, under the same names.
QString languageFolder() { return currentLanguage() == UiLanguage::English ? QStringLiteral("en/") : QString(); }
}  // namespace

QString helpInstalledPath(const QString& fileName) { return QStringLiteral("help/") + languageFolder() + fileName; }
QString docsInstalledPath(const QString& fileName) { return QStringLiteral("docs/") + fileName; }

// The desktop service is wrapped in a replaceable function, which extractAndOpen calls for the
// finished copy.
DocumentOpener::DocumentOpener(QString dataDir, std::function<void(const QString&)> report)
    : openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      dataDir_(std::move(dataDir)),
      report_(std::move(report)) {}

bool DocumentOpener::extractAndOpen(const QString& installedPath, const QString& fileName) {
    const QString source = zyr::installedDataFile(installedPath, appFolder);
    if (source.isEmpty()) {
        report_(
            QCoreApplication::translate("DocumentOpener", "找不到文件 %1（已查找：%2）。请重新安装地面站程序。")
                .arg(fileName, zyr::dataFolders(appFolder).join(QCoreApplication::translate("DocumentOpener", "；"))));
        return false;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        report_(QCoreApplication::translate("DocumentOpener", "无法读取 %1：%2").arg(source, in.errorString()));
        return false;
    }
    // The copy replaces the old one only once it is complete: a failed write leaves the
    // old copy as it was.
    const QString target = QDir(dataDir_).filePath(fileName);
    QString why;
    if (!zyr::ui::writeWholeFile(target, in.readAll(), why)) {
        report_(QCoreApplication::translate("DocumentOpener", "无法写入文件 %1：%2")
                    .arg(QDir::toNativeSeparators(target), why));
        return false;
    }
    if (!openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()))) {
        report_(QCoreApplication::translate("DocumentOpener", "没有可以打开 %1 的程序，文件已保存在 %2。")
                    .arg(fileName, QDir::toNativeSeparators(QFileInfo(target).absolutePath())));
        return false;
    }
    return true;
}

bool DocumentOpener::openHelp(const QString& fileName) {
    // A page without a help document is no error, so nothing is reported.
    if (fileName.isEmpty()) return false;
    return extractAndOpen(helpInstalledPath(fileName), fileName);
}

bool DocumentOpener::openProtocolSheet() {
    const QString name = QString::fromLatin1(kProtocolSheet);
    return extractAndOpen(docsInstalledPath(languageFolder() + name), name);
}

bool DocumentOpener::openSampleCode() {
    // The sample code is the same in every language.
    const QString source = QString::fromLatin1(kSampleSource);
    const QString header = QString::fromLatin1(kSampleHeader);
    // Both results are stored before they are combined; a direct && would skip the header when the
    // source fails.
    const bool sourceOpened = extractAndOpen(docsInstalledPath(source), source);
    const bool headerOpened = extractAndOpen(docsInstalledPath(header), header);
    return sourceOpened && headerOpened;
}

}  // namespace zyr::docs
