#include "ui/whole_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace zyr::ui {

namespace {

QString reasonOf(const QFileDevice& f, const QString& filled) {
    if (!filled.isEmpty()) return filled;
    const QString why = f.errorString();
    return why.isEmpty() ? QCoreApplication::translate("WholeFile", "未知错误") : why;
}

}  // namespace

bool writeWholeFile(const QString& path, QByteArrayView data, QString& error) {
    return writeWholeFile(
        path, [data](QIODevice& device, QString&) { return device.write(data.data(), data.size()) == data.size(); },
        error);
}

bool writeWholeFile(const QString& path, const std::function<bool(QIODevice&, QString& error)>& fill, QString& error) {
    error.clear();
    const QFileInfo target(QFileInfo(path).canonicalFilePath().isEmpty() ? path : QFileInfo(path).canonicalFilePath());
    if (target.isDir()) {
        error = QCoreApplication::translate("WholeFile", "这是一个文件夹");
        return false;
    }
    if (target.exists() && !target.isFile()) {
        // A device cannot be replaced by a renamed file: written in place, with every step
        // checked (a write only fills Qt's buffer; the flush is what reaches the device).
        QFile f(target.filePath());
        QString filled;
        if (!f.open(QIODevice::WriteOnly) || !fill(f, filled) || !f.flush()) {
            error = reasonOf(f, filled);
            return false;
        }
        f.close();
        if (f.error() != QFileDevice::NoError) {
            error = f.errorString();
            return false;
        }
        return true;
    }
    QSaveFile f(path);
    QString filled;
    if (!f.open(QIODevice::WriteOnly)) {
        error = reasonOf(f, filled);
        return false;
    }
    if (!fill(f, filled)) {
        error = reasonOf(f, filled);
        f.cancelWriting();
        return false;
    }
    // The last buffered bytes are written by the flush: commit() does not see that write
    // fail (a full disk would leave a cut file under the name), so the flush is checked here,
    // with the system's reason (the device's error text does not keep it).
    errno = 0;
    if (!f.flush()) {
        const int why = errno;
        error = why ? QString::fromLocal8Bit(std::strerror(why)) : reasonOf(f, filled);
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        error = reasonOf(f, filled);
        return false;
    }
    return true;
}

}  // namespace zyr::ui
