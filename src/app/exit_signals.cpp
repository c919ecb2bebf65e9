#include "app/exit_signals.h"

#include "ui/platform.h"

ExitSignals::ExitSignals(QObject* parent) : QObject(parent) {
    // The platform calls back on a thread of its own; the request reaches the window's
    // thread through its event queue.
    installed_ = zyr::platform::installExitRequests([this](int code) {
        QMetaObject::invokeMethod(
            this, [this, code] { emit received(code); }, Qt::QueuedConnection);
    });
}

ExitSignals::~ExitSignals() {
    if (installed_) zyr::platform::removeExitRequests();
}

QString ExitSignals::name(int signo) { return QString::fromStdString(zyr::platform::exitRequestName(signo)); }
