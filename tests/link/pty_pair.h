// A pty pair made in this process: the link opens devicePath(), a link in a temporary folder
// to the pty's slave side; the test plays the device on the master side. kill() closes the
// master and removes the link, as a device node vanishes when its adapter is pulled.
//
// No helper process is started: a child started from a test process would leave the thread
// sanitizer blind to the locking of the test's main thread for the rest of the run.
#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "qt_test_support.h"

namespace zyr::test {

class PtyPair {
public:
    PtyPair() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        const char* slave = ::ptsname(master_);
        if (!slave) return;
        // Held open for the pair's life: the master then reads "nothing yet" rather than an
        // error while the link is closed, and the raw mode set here stays.
        slaveHold_ = ::open(slave, O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (slaveHold_ < 0) return;
        termios t{};
        ::tcgetattr(slaveHold_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slaveHold_, TCSANOW, &t);
        devicePath_ = dir_.filePath(QStringLiteral("ttyZYR"));
        linked_ = QFile::link(QString::fromLocal8Bit(slave), devicePath_);
    }
    ~PtyPair() { kill(); }

    bool ok() const { return master_ >= 0 && linked_; }
    QString devicePath() const { return devicePath_; }
    QString folder() const { return dir_.path(); }

    // The adapter is pulled: the device side closes and the device node goes.
    void kill() {
        if (slaveHold_ >= 0) ::close(slaveHold_);
        if (master_ >= 0) ::close(master_);
        slaveHold_ = master_ = -1;
        QFile::remove(devicePath_);
    }

    void write(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads what the link wrote, pumping the event loop, until `n` bytes came or `ms` passed.
    std::vector<uint8_t> read(std::size_t n, int ms = 5000) {
        std::vector<uint8_t> got;
        waitUntil(
            [&] {
                uint8_t buf[512];
                for (ssize_t r; master_ >= 0 && (r = ::read(master_, buf, sizeof buf)) > 0;)
                    got.insert(got.end(), buf, buf + r);
                return got.size() >= n;
            },
            ms);
        return got;
    }

private:
    QTemporaryDir dir_;
    QString devicePath_;
    int master_ = -1;
    int slaveHold_ = -1;
    bool linked_ = false;
};

}  // namespace zyr::test
