#include "cli/pid_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace zyr::cli {

bool writeTextFile(const std::string& path, const std::string& text, std::string& error) {
    const QString name = QString::fromStdString(path);
    const auto size = static_cast<qint64>(text.size());
    const QFileInfo target(QFileInfo(name).canonicalFilePath().isEmpty() ? name : QFileInfo(name).canonicalFilePath());
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device (e.g. /dev/stdout) cannot be replaced: written in place, the flush and
        // the close checked, since a write only fills Qt's buffer.
        QFile f(target.filePath());
        bool ok = f.open(QIODevice::WriteOnly) && f.write(text.data(), size) == size && f.flush();
        if (ok) {
            f.close();
            ok = f.error() == QFileDevice::NoError;
        }
        if (!ok) error = "cannot write " + path + ": " + f.errorString().toStdString();
        return ok;
    }
    // Whole or not at all: a temporary file next to the target replaces it once complete.
    QSaveFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), size) != size) {
        error = "cannot write " + path + ": " + f.errorString().toStdString();
        f.cancelWriting();
        return false;
    }
    // The flush is checked on its own, with the system's reason: commit() does not see the
    // last buffered write fail.
    errno = 0;
    if (!f.flush()) {
        const int why = errno;
        error = "cannot write " + path + ": " + (why ? std::strerror(why) : f.errorString().toStdString());
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        error = "cannot write " + path + ": " + f.errorString().toStdString();
        return false;
    }
    return true;
}

std::optional<std::string> readTextFile(const std::string& path, std::string& error) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path + ": " + f.errorString().toStdString();
        return std::nullopt;
    }
    // An empty file gives an empty text, not nullopt.
    return f.readAll().toStdString();
}

}  // namespace zyr::cli
