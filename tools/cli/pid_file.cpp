/*
 * Reads and writes whole files as raw bytes, so line ends stay as they are, and reports a failure
 * as a line in `error`.
 */
#include "cli/pid_file.h"

#include <QFile>

namespace zyr::cli {

bool writeTextFile(const std::string& path, const std::string& text, std::string& error) {
    QFile f(QString::fromStdString(path));
    // Opening empties an existing file; a write that takes fewer bytes than given counts as a
    // failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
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
