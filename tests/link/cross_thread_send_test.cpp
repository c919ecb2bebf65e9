// DATA_SEND_BYTES from threads other than the link's: the bytes go out on the link's thread,
// and a sender never waits forever, whatever the link's thread is doing.
#include <gtest/gtest.h>

#include <QNetworkDatagram>

#include <future>
#include <thread>

#include "fake_hid.h"
#include "link/link_manager.h"
#include "local_udp_socket.h"
#include "loopback_udp.h"
#include "qt_test_support.h"
#include "recording_hooks.h"

using namespace zyr;
using namespace zyr::test;
using namespace std::chrono_literals;

namespace {

class CrossThreadSendTest : public ::testing::Test {
protected:
    void makeLinks(std::chrono::milliseconds maxWait) {
        links = std::make_unique<LinkManager>(station, std::make_unique<FakeHidBackend>(), nullptr, maxWait);
        ASSERT_TRUE(device.bind(QHostAddress::LocalHost, 0));
        ASSERT_TRUE(zyr::test::openLoopbackUdp(*links, device.localPort()));
        std::size_t versionRequests = 0;  // the two of the opening
        ASSERT_TRUE(waitUntil([&] { return (versionRequests += drain().size()) == 2; }));
        station.TX_Count = 0;
    }
    std::vector<QByteArray> drain() {
        std::vector<QByteArray> got;
        while (device.hasPendingDatagrams()) got.push_back(device.receiveDatagram().data());
        return got;
    }
    // Starts a thread that sends one frame.
    std::future<bool> sendFromWorker() {
        return std::async(std::launch::async,
                          [send = links->sendFunction()] { return send(hex("AA AF 02 01 A0 FC")); });
    }
    // Waits, without running the event loop, until `n` sends from other threads are posted
    // to the link's thread.
    bool waitForPostedSends(std::size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (links->pendingCrossThreadSends() != n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

    RecordingHooks hooks;
    Station station{hooks};
    LocalUdpSocket device;
    std::unique_ptr<LinkManager> links;
};

TEST_F(CrossThreadSendTest, BytesFromAWorkerLeaveOnTheLinkThreadInOrder) {
    makeLinks(LinkManager::kCrossThreadWait);
    constexpr int kFrames = 50;
    std::atomic<int> sent{0};
    std::thread worker([&, send = links->sendFunction()] {
        for (int i = 0; i < kFrames; ++i)
            if (send(buildCommandFrame(host::ACK, static_cast<uint8_t>(i)))) ++sent;
    });
    std::vector<QByteArray> got;
    waitUntil([&] {
        for (auto& d : drain()) got.push_back(d);
        return got.size() >= kFrames && sent == kFrames;
    });
    worker.join();
    ASSERT_EQ(sent.load(), kFrames);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) EXPECT_EQ(static_cast<uint8_t>(got[i][4]), i) << "order kept";
    EXPECT_EQ(station.TX_Count.load(), 6 * kFrames);
}

TEST_F(CrossThreadSendTest, ALinkThreadBlockedJoiningTheSenderDoesNotDeadlock) {
    makeLinks(200ms);
    auto result = sendFromWorker();
    // The link's thread waits for the worker without running its event loop, as a window
    // does when it joins the PID writer at shutdown.
    result.wait();
    EXPECT_FALSE(result.get());
    // The withdrawn request reaches the link's thread now; a datagram it sent would be
    // waiting at the device at once (loopback).
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(drain().empty()) << "a send given up on is not made later";
    EXPECT_EQ(station.TX_Count.load(), 0);
}

TEST_F(CrossThreadSendTest, ClosingTheLinkReleasesAWaitingSender) {
    makeLinks(std::chrono::hours(1));
    auto result = sendFromWorker();
    ASSERT_TRUE(waitForPostedSends(1));  // the request is posted, the event loop not run
    links->btn_linkClick();
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready) << "the sender still waits";
    EXPECT_FALSE(result.get());
    EXPECT_FALSE(links->Link_OK());
}

TEST_F(CrossThreadSendTest, DestroyingTheManagerReleasesAWaitingSender) {
    makeLinks(std::chrono::hours(1));
    const SendBytesFn send = links->sendFunction();
    auto result = sendFromWorker();
    ASSERT_TRUE(waitForPostedSends(1));
    links.reset();
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready) << "the sender still waits";
    EXPECT_FALSE(result.get());
    EXPECT_FALSE(send(hex("01"))) << "the send function outlives the manager safely";
    EXPECT_FALSE(std::async(std::launch::async, [&] { return send(hex("01")); }).get());
}

}  // namespace
