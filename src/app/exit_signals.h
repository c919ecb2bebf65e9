// Ending by request from outside. SIGTERM, SIGINT and SIGHUP (on Windows the console's
// Ctrl+C, Ctrl+Break and close) become a Qt signal on the window's thread, so the program
// ends through the same path as its close button: settings written, recordings finished,
// companions told to stop. The system side is the platform file's (installExitRequests). A
// second request, while the first is still being handled, ends the process at once with the
// shell's usual status (128 + the signal's number).
//
// One instance per process.
#pragma once

#include <QObject>
#include <QString>

class ExitSignals : public QObject {
    Q_OBJECT
public:
    explicit ExitSignals(QObject* parent = nullptr);
    ~ExitSignals() override;
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // True when the handlers are in place.
    bool installed() const { return installed_; }
    // "SIGTERM", "SIGINT", "SIGHUP" (or "signal N"; the console's events on Windows).
    static QString name(int signo);

signals:
    void received(int signo);

private:
    bool installed_ = false;
};
