// The joystick page in a host window, built from a page rig with a temporary data folder,
// a send function that records the frames (and can play a closed link), and helpers to
// read the channels and the settings file.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

#include "control/control_page.h"
#include "page_rig.h"
#include "qt_test_support.h"
#include "virtual_joystick.h"

namespace zyr::test {

class ControlPageTest : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;

    void TearDown() override {
        page.reset();
        sticks.clear();
    }

    VirtualJoystick& plug(const std::string& name = "ZYR Test Stick",
                          SDL_JoystickType type = SDL_JOYSTICK_TYPE_FLIGHT_STICK) {
        sticks.push_back(std::make_unique<VirtualJoystick>(name, type));
        EXPECT_TRUE(sticks.back()->attached()) << SDL_GetError();
        return *sticks.back();
    }

    void writeControlSet(const QByteArray& text) {
        QFile f(dir.filePath(QStringLiteral("ControlSet.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The settings file with its Windows line ends as "\n".
    QString controlSetText() const {
        QFile f(dir.filePath(QStringLiteral("ControlSet.INI")));
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                   : QString();
    }

    void build() {
        PageContext ctx = rig.context(dir.path() + QDir::separator());
        ctx.setAlert = [this](const QString& text) { alert = text; };
        ctx.sendBytes = [this](std::span<const uint8_t> b) {
            sent.emplace_back(b.begin(), b.end());
            return linkUp;
        };
        host.resize(1150, 720);
        page = std::make_unique<TForm_control>(ctx, &host);
        page->resize(host.size());
        host.show();
    }

    zyr::control::Channels channels() const { return page->channels(); }
    bool logged(const std::string& prefix) {
        for (const std::string& l : rig.logs())
            if (l.starts_with(prefix)) return true;
        return false;
    }

    QTemporaryDir dir;
    PageRig rig;
    QWidget host;
    std::vector<std::unique_ptr<VirtualJoystick>> sticks;
    std::unique_ptr<TForm_control> page;
    std::vector<Bytes> sent;
    bool linkUp = true;
    QString alert;  // the shell's standing alert as the page last set it
};

}  // namespace zyr::test
