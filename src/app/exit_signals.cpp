#include "app/exit_signals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#endif

namespace {

#ifdef Q_OS_UNIX
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};  // [0] written by the handler, [1] read on the window's thread
std::atomic<int> signalsSeen{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

// Only async-signal-safe calls here.
extern "C" void onExitSignal(int signo) {
    if (signalsSeen.fetch_add(1) > 0) _exit(128 + signo);
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}
#endif

}  // namespace

ExitSignals::ExitSignals(QObject* parent) : QObject(parent) {
#ifdef Q_OS_UNIX
    if (pipeEnds[0] >= 0) return;  // one instance per process
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ExitSignals::readPending);
    struct sigaction sa = {};
    sa.sa_handler = onExitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &sa, nullptr);
    installed_ = true;
#endif
}

ExitSignals::~ExitSignals() {
#ifdef Q_OS_UNIX
    if (!installed_) return;
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals) sigaction(s, &sa, nullptr);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
    signalsSeen = 0;
#endif
}

QString ExitSignals::name(int signo) {
#ifdef Q_OS_UNIX
    switch (signo) {
        case SIGTERM:
            return QStringLiteral("SIGTERM");
        case SIGINT:
            return QStringLiteral("SIGINT");
        case SIGHUP:
            return QStringLiteral("SIGHUP");
        default:
            break;
    }
#endif
    return QStringLiteral("signal %1").arg(signo);
}

void ExitSignals::readPending() {
#ifdef Q_OS_UNIX
    unsigned char byte = 0;
    while (::read(pipeEnds[1], &byte, 1) == 1) emit received(byte);
#endif
}
