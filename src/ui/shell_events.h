// The shell's own events for the pages, apart from the station's reports (StationEvents):
// the status refresh tick, the clear button, the link opening and closing, and the one
// hand-over between pages that goes through the shell (a firmware image for the upgrade
// page). The shell emits them; a page connects to the ones it needs. Window's thread only.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class ShellEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The 50 ms status refresh: pages move the station's pending view text into their views.
    // The shell empties the pending texts after the tick.
    void refreshTick();
    // "清除缓存": counters were reset; pages clear their views.
    void clearRequested();
    void linkOpened();
    void linkClosed();
    // A firmware image offered to the upgrade page (the positioning page's module firmware):
    // the upgrade page shows its upgrade tab and loads the image under `name`.
    void upgradeImageOffered(const QByteArray& image, const QString& name);
};
