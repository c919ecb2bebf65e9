// The camera page's surroundings in tests: a private runtime folder for the two sockets,
// a data folder, the page rig, and a stand-in for the camera program's command socket
// that records every command it receives.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "cam/cam_core.h"
#include "cam/cam_link.h"
#include "cam/cam_page.h"
#include "page_rig.h"
#include "qt_test_support.h"

namespace zyr::test {

class CamFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    void TearDown() override {
        page.reset();
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }

    QString dataDir() const { return data.path() + QStringLiteral("/"); }

    // The page, sending device frames into `frames`.
    void makePage() {
        PageContext c = rig.context(dataDir());
        c.sendBytes = [this](std::span<const uint8_t> b) {
            frames.emplace_back(b.begin(), b.end());
            return true;
        };
        page = std::make_unique<TForm_cam>(c);
    }

    // The camera program's command socket, recording what arrives.
    void serveCommands() {
        commandServer = std::make_unique<cam::MessageServer>(cam::commandLength);
        ASSERT_TRUE(commandServer->listen(cam::socketPath(cam::kCommandSocketName)))
            << commandServer->errorString().toStdString();
        QObject::connect(commandServer.get(), &cam::MessageServer::message,
                         [this](const QByteArray& m) { commands.emplace_back(m.begin(), m.end()); });
    }

    // Waits for `n` commands in all.
    bool waitCommands(std::size_t n) {
        return waitUntil([&] { return commands.size() >= n; });
    }

    QTemporaryDir runtime;
    QTemporaryDir data;
    QByteArray oldRuntime;
    PageRig rig;
    std::unique_ptr<TForm_cam> page;
    std::vector<cam::Bytes> frames;
    std::unique_ptr<cam::MessageServer> commandServer;
    std::vector<cam::Bytes> commands;
};

}  // namespace zyr::test
