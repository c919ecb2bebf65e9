// The main window as the window tests open it: an optional MainSet.INI written first, the
// data folder given, the window shown. The caller waits for it to be exposed.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>

#include "app/main_window.h"
#include "app/start_options.h"

namespace zyr::test {

inline std::unique_ptr<TForm_main> openMainWindow(const QString& dataDir, QStringList args = {},
                                                  const QByteArray& mainSet = {}) {
    if (!mainSet.isEmpty()) {
        QFile f(QDir(dataDir).filePath(QStringLiteral("MainSet.INI")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(mainSet);
    }
    args << QStringLiteral("--data-dir") << dataDir;
    auto w = std::make_unique<TForm_main>(app::parseStartOptions(args, {}));
    w->show();
    return w;
}

}  // namespace zyr::test
