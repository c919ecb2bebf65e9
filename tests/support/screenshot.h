// Saves a picture of a widget when the environment variable ZYRGS_SCREENSHOT_DIR names a
// folder, so a person can look at every page after `make test`. Does nothing otherwise.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace zyr::test {

inline QString saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("ZYRGS_SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget) return {};
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path) ? path : QString();
}

}  // namespace zyr::test
