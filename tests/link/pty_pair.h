// A pty pair made by socat: the link opens devicePath(), the test plays the device on
// peerPath(). socat removes both links when it ends, as a device node vanishes when its
// adapter is pulled.
#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qt_test_support.h"

namespace zyr::test {

class PtyPair {
public:
    PtyPair() {
        devicePath_ = dir_.filePath(QStringLiteral("ttyZYR"));
        peerPath_ = dir_.filePath(QStringLiteral("ttyPEER"));
        socat_.setProgram(QStringLiteral("socat"));
        socat_.setArguments({QStringLiteral("pty,raw,echo=0,link=") + devicePath_,
                             QStringLiteral("pty,raw,echo=0,link=") + peerPath_});
        socat_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        socat_.start();
        started_ = socat_.waitForStarted(5000) &&
                   waitUntil([&] { return QFileInfo::exists(devicePath_) && QFileInfo::exists(peerPath_); }, 5000);
        if (!started_) return;
        peer_ = ::open(peerPath_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (peer_ >= 0) {
            termios t{};
            ::tcgetattr(peer_, &t);
            ::cfmakeraw(&t);
            ::tcsetattr(peer_, TCSANOW, &t);
        }
    }
    ~PtyPair() {
        if (peer_ >= 0) ::close(peer_);
        kill();
    }

    bool ok() const { return started_ && peer_ >= 0; }
    QString devicePath() const { return devicePath_; }
    QString folder() const { return dir_.path(); }

    // Ends socat, as if the adapter were pulled, and waits until it is gone. The Qt event
    // loop does not run meanwhile.
    void kill() {
        if (socat_.state() == QProcess::NotRunning) return;
        socat_.terminate();
        if (!socat_.waitForFinished(5000)) {
            socat_.kill();
            socat_.waitForFinished(5000);
        }
    }

    void write(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(::write(peer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads what the link wrote, pumping the event loop, until `n` bytes came or `ms` passed.
    std::vector<uint8_t> read(std::size_t n, int ms = 5000) {
        std::vector<uint8_t> got;
        waitUntil(
            [&] {
                uint8_t buf[512];
                for (ssize_t r; (r = ::read(peer_, buf, sizeof buf)) > 0;) got.insert(got.end(), buf, buf + r);
                return got.size() >= n;
            },
            ms);
        return got;
    }

private:
    QTemporaryDir dir_;
    QString devicePath_, peerPath_;
    QProcess socat_;
    bool started_ = false;
    int peer_ = -1;
};

}  // namespace zyr::test
