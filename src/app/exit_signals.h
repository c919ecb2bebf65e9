// Ending by signal. SIGTERM, SIGINT and SIGHUP become a Qt signal on the window's thread, so
// the program ends through the same path as its close button: settings written, recordings
// finished, companions told to stop. The handler itself only writes the signal's number to a
// socket pair. A second signal, while the first is still being handled, ends the process at
// once with the shell's usual status (128 + the signal's number).
//
// One instance per process; on systems without POSIX signals it does nothing.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

class ExitSignals : public QObject {
    Q_OBJECT
public:
    explicit ExitSignals(QObject* parent = nullptr);
    ~ExitSignals() override;
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // True when the handlers are in place.
    bool installed() const { return installed_; }
    // "SIGTERM", "SIGINT", "SIGHUP" (or "signal N").
    static QString name(int signo);

signals:
    void received(int signo);

private:
    void readPending();

    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
};
