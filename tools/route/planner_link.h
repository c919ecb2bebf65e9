// The planner's listening end for the station: each connection carries one forwarded GPS
// frame. Messages that are not exactly one GPS frame are ignored; a connection that sends
// more than one frame could hold is cut.
#pragma once

#include <QObject>
#include <QString>

#include "route/vehicle_track.h"

class QLocalServer;

namespace zyr::route {

class PlannerLink : public QObject {
    Q_OBJECT
public:
    explicit PlannerLink(QObject* parent = nullptr);

    // Starts listening at `name` (a full socket name). False, with errorString(), when
    // another planner already listens there or the socket cannot be made.
    bool listen(const QString& name);
    bool isListening() const;
    QString errorString() const { return error_; }
    quint64 refused() const { return refused_; }

signals:
    void fixReceived(const zyr::route::GpsFix& fix);

private:
    QLocalServer* server_ = nullptr;
    QString error_;
    quint64 refused_ = 0;
};

}  // namespace zyr::route
