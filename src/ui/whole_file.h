// Writing a file whole or not at all. The content goes to a temporary file next to the
// target, which replaces the target only once every byte is on disk (QSaveFile), so a full
// disk or a failing write leaves the old file as it was and never a cut one. A target that
// exists and is not a regular file (a device such as a printer port or /dev/null) cannot be
// replaced: it is written directly, and its flush and close are checked all the same.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

namespace zyr::ui {

// Writes `data` to `path`. False with `error` set to the system's reason when any step
// fails; the caller names the path.
bool writeWholeFile(const QString& path, QByteArrayView data, QString& error);
// The same with the content produced by `fill`, which writes to the device and returns
// false (leaving the device's error string, or setting `error`) when it fails.
bool writeWholeFile(const QString& path, const std::function<bool(QIODevice&, QString& error)>& fill, QString& error);

}  // namespace zyr::ui
