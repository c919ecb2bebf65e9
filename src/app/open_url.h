// OPEN_URL: a web address or document opened with the desktop's default handler.
#pragma once

#include <QDesktopServices>
#include <QString>
#include <QUrl>

inline void OPEN_URL(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }
