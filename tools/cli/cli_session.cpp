/*
 * Opens the link to a device and waits on the event loop for its answers. Session::open turns the
 * link choice into settings, has the link manager open it, and maps a failure to one line and an
 * exit code. runUntil then runs a local event loop that a short timer polls. Two flags can end
 * that wait early: lost_, set when the link manager reports a closed link, and g_interrupted, set
 * by the signal handler.
 */
#include "cli/cli_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace zyr::cli {

// Atomic because a signal handler writes it. Nothing in this file clears it, so once set it also
// ends later waits at their first poll.
std::atomic<bool> g_interrupted{false};

namespace {
// Only stores the flag, as little else is allowed in a signal handler; runUntil acts on it.
extern "C" void onInterrupt(int) { g_interrupted = true; }

// The IPv4 address of `host`, a dotted address or a name.
std::optional<QHostAddress> ipv4Of(const std::string& host) {
    QHostAddress a;
    // A literal address is settled without a lookup, and an IPv6 literal is refused here rather
    // than looked up as a name.
    if (a.setAddress(QString::fromStdString(host))) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a;
        return std::nullopt;
    }
    // The lookup blocks until it has an answer; the first IPv4 address in it is taken.
    for (const QHostAddress& r : QHostInfo::fromName(QString::fromStdString(host)).addresses())
        if (r.protocol() == QAbstractSocket::IPv4Protocol) return r;
    return std::nullopt;
}
}  // namespace

void installInterruptHandler() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

void complain(const std::string& line) {
    std::fprintf(stderr, "zyrgs-cli: %s\n", line.c_str());
    std::fflush(stderr);
}

Session::Session() {
    // A closing reported while open is still at work does not count as a loss, since open clears
    // the flag on success.
    QObject::connect(&links, &LinkManager::linkClosed, [this] { lost_ = true; });
}

Session::~Session() {
    // A PID writer still waiting for this thread gets its answer before it is joined.
    links.shutdown();
}

int Session::open(const LinkChoice& link) {
    LinkSettings s;
    switch (link.kind) {
        case LinkChoice::Kind::Udp: {
            const auto address = ipv4Of(link.host);
            if (!address) {
                complain("unknown host " + link.host + " (an IPv4 address or a name that has one is needed)");
                return kLinkUnavailable;
            }
            const quint32 ip = address->toIPv4Address();
            s.rdg_linkmode = link_mode::UDP;
            // The number has its first part in the highest byte: 0x0A000102 becomes {10, 0, 1, 2}.
            s.nbe_socket1_ip = {int(ip >> 24), int((ip >> 16) & 0xFF), int((ip >> 8) & 0xFF), int(ip & 0xFF)};
            s.nbe_socket1_host_port = link.port;
            s.nbe_socket1_local_port = link.localPort;
            break;
        }
        case LinkChoice::Kind::Serial:
            s.rdg_linkmode = link_mode::COM;
            s.nrDeviceBox_com = link.device;
            s.cbb_baud = std::to_string(link.baud);
            break;
        case LinkChoice::Kind::Hid: {
            s.rdg_linkmode = link_mode::USB_HID;
            links.nrDeviceBox_hidDropDown();
            const auto& list = links.hidDevices();
            int found = -1;
            // The loop stops at the first match, so of two devices with the same ids the one
            // listed first is used.
            for (std::size_t i = 0; i < list.size() && found < 0; ++i)
                if (list[i].vendorId == link.vendorId && list[i].productId == link.productId)
                    found = static_cast<int>(i);
            if (found < 0) {
                complain("no " + link.describe() + " is connected");
                return kLinkUnavailable;
            }
            links.nrDeviceBox_hidChange(found);
            break;
        }
        case LinkChoice::Kind::None:
            complain("no link given");
            return kUsage;
    }
    links.setSettings(s);

    // The station's own lines about a failed opening are replaced by one line here.
    hooks.setEcho(false);
    links.btn_linkClick();
    // Back on before the result is looked at, so no return path below leaves the echo off.
    hooks.setEcho(true);
    if (links.Link_OK()) {
        lost_ = false;
        return kOk;
    }
    const LinkOpenFailure& f = links.lastOpenFailure();
    // Cases that return have an exit code of their own; those that break share kLinkUnavailable.
    switch (f.kind) {
        case LinkOpenFailure::Kind::PermissionDenied:
            complain(f.advice);
            return kPermissionDenied;
        case LinkOpenFailure::Kind::NotFound:
            complain("cannot open " + link.describe() + ": no such device");
            break;
        case LinkOpenFailure::Kind::Busy:
            complain(link.describe() + " is in use by another program");
            break;
        case LinkOpenFailure::Kind::BadSetting:
            complain(f.detail);
            return kUsage;
        default:
            if (link.kind == LinkChoice::Kind::Udp)
                complain("cannot listen on UDP port " + std::to_string(link.localPort) + ": " + f.detail);
            else
                complain("cannot open " + link.describe() + (f.detail.empty() ? "" : ": " + f.detail));
    }
    return kLinkUnavailable;
}

bool Session::runUntil(const std::function<bool()>& done, int timeoutMs) {
    // A condition that already holds returns at once, without handling any event.
    if (done()) return true;
    QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Checked every 5 ms, so `done` is called many times and must be cheap and repeatable.
        // Even a timeout of 0 runs the loop until the first tick.
        if (done() || deadline.hasExpired() || g_interrupted || lost_) loop.quit();
    });
    poll.start();
    loop.exec();
    // Asked once more, so a condition met just as the time ran out still counts. False covers
    // timeout, interrupt and lost link alike; linkLost() tells the last one apart.
    return done();
}

}  // namespace zyr::cli
