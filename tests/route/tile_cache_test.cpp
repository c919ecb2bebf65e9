// The tile cache's bounds against servers on 127.0.0.1: a body that never ends is cut off
// at the tile limit, a server that never answers times out, a server that was down has its
// tiles drawn once it is up, the disk cache keeps to its size with the oldest files going
// first, and the memory cache keeps to its bytes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "qt_test_support.h"
#include "route/geo.h"
#include "route/map_view.h"
#include "route/route_window.h"
#include "route/tile_cache.h"
#include "tile_server.h"

using namespace zyr;
using namespace zyr::route;
using namespace zyr::test;

namespace {

// A server answering every request its own way: a body without end (with or without a
// length that says so), or nothing at all.
class HandServer : public QObject {
public:
    enum Mode { Endless, EndlessAnnounced, Silent };
    explicit HandServer(Mode mode) : mode_(mode) {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, this, [this, s] {
                    ++closed;
                    s->deleteLater();
                });
            }
        });
    }
    QString urlTemplate() const {
        return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(server.serverPort());
    }

    QTcpServer server;
    int requests = 0;
    int closed = 0;
    qint64 sent = 0;

private:
    void answer(QTcpSocket* s) {
        if (!s->readAll().contains("\r\n\r\n")) return;
        ++requests;
        if (mode_ == Silent) return;
        s->write(mode_ == EndlessAnnounced
                     ? "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1000000000\r\n\r\n"
                     : "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
        // More whenever the last piece has gone, for as long as the client stays.
        const auto more = [this, s] {
            if (s->state() != QAbstractSocket::ConnectedState || s->bytesToWrite() > 0) return;
            sent += s->write(QByteArray(64 * 1024, 'x'));
        };
        connect(s, &QTcpSocket::bytesWritten, s, more);
        more();
    }
    Mode mode_;
};

class TileCacheTest : public ::testing::Test {
protected:
    QString cacheDir() const { return dir.filePath(QStringLiteral("cache")); }
    qint64 bytesOnDisk() const {
        qint64 n = 0;
        QDirIterator it(cacheDir(), {QStringLiteral("*.tile")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) n += it.nextFileInfo().size();
        return n;
    }
    QTemporaryDir dir;
};

TEST_F(TileCacheTest, ABodyPastTheTileLimitIsCutOffAndNotAskedForAgain) {
    for (const HandServer::Mode mode : {HandServer::Endless, HandServer::EndlessAnnounced}) {
        SCOPED_TRACE(mode);
        HandServer server(mode);
        TileCache cache(cacheDir());
        cache.setMaxTileBytes(256 * 1024);
        cache.setTransferTimeout(600000);  // the limit, not the timeout, ends it
        ASSERT_TRUE(cache.setUrlTemplate(server.urlTemplate()));
        EXPECT_TRUE(cache.tile({3, 1, 2}).isNull());
        ASSERT_TRUE(waitUntil([&] { return cache.failed() == 1 && cache.inFlight() == 0; }, 20000))
            << "sent " << server.sent;
        // The network layer may take a few seconds to drop the aborted connection.
        ASSERT_TRUE(waitUntil([&] { return server.closed == 1; }, 20000)) << "the client hung up";
        EXPECT_EQ(cache.fetched(), 0);
        EXPECT_FALSE(cache.retryPending());
        EXPECT_TRUE(cache.tile({3, 1, 2}).isNull());
        pump(50);
        EXPECT_EQ(server.requests, 1);
    }
}

TEST_F(TileCacheTest, AServerThatNeverAnswersTimesOutAndIsAskedAgainLater) {
    HandServer server(HandServer::Silent);
    TileCache cache(cacheDir());
    cache.setTransferTimeout(200);
    cache.setRetryPauses(50, 50);
    ASSERT_TRUE(cache.setUrlTemplate(server.urlTemplate()));
    cache.tile({3, 1, 2});
    ASSERT_TRUE(waitUntil([&] { return cache.failed() == 1 && cache.inFlight() == 0; }));
    EXPECT_TRUE(cache.retryPending());
    // Until the pause is over the tile is not asked for; then it is, when drawn again.
    cache.tile({3, 1, 2});
    EXPECT_EQ(cache.inFlight(), 0);
    bool again = false;
    QObject::connect(&cache, &TileCache::tileArrived, [&] { again = true; });
    ASSERT_TRUE(waitUntil([&] { return again; }));
    cache.tile({3, 1, 2});
    EXPECT_EQ(cache.inFlight(), 1);
    ASSERT_TRUE(waitUntil([&] { return server.requests == 2; }));
}

TEST_F(TileCacheTest, APlannerStartedWhileTheServerIsDownDrawsItsTilesOnceItIsUp) {
    quint16 port = 0;
    {
        TileServer probe;
        port = probe.server.serverPort();
    }
    const QString tpl = QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(port);
    RouteWindowOptions o;
    o.tileTemplate = tpl;
    o.cacheDir = cacheDir();
    o.startCentre = {39.9087, 116.3975};
    RouteWindow w(o);
    w.tiles()->setRetryPauses(20, 200);
    w.map()->setZoom(12);
    w.resize(1100, 720);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Plain http is pointed out once; the cache's size is in the status bar.
    EXPECT_EQ(w.statusBar()->currentMessage(), RouteWindow::plainHttpWarning());
    EXPECT_EQ(w.lbl_cache->text(), QStringLiteral("瓦片缓存 0.0 / 500.0 MB"));
    ASSERT_TRUE(waitUntil([&] {
        w.map()->repaint();
        return w.tiles()->failed() >= 4 && w.tiles()->retryPending();
    }));

    TileServer server(port);
    ASSERT_TRUE(server.server.isListening());
    const WorldPoint c = project(w.map()->centre(), 12);
    const QPoint probe(w.map()->width() / 2 + 3, w.map()->height() / 2 + 30);
    const QColor want =
        TileServer::colourOf(12, static_cast<int>((c.x + 3) / kTileSize), static_cast<int>((c.y + 30) / kTileSize));
    ASSERT_TRUE(waitUntil([&] { return w.map()->grab().toImage().pixelColor(probe) == want; }, 10000));
    EXPECT_GT(w.tiles()->fetched(), 0);
    EXPECT_EQ(w.tiles()->diskUsed(), bytesOnDisk());
    EXPECT_EQ(w.lbl_cache->text(),
              QStringLiteral("瓦片缓存 %1 / 500.0 MB").arg(static_cast<double>(bytesOnDisk()) / 1e6, 0, 'f', 1));
}

TEST_F(TileCacheTest, TheDiskCacheDropsItsOldestFilesToKeepItsSize) {
    // Ten tiles of 10 000 bytes, each a minute newer than the one before.
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < 10; ++i) {
        const QString folder = QDir(cacheDir()).filePath(QStringLiteral("old/%1").arg(i % 3));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(QDir(folder).filePath(QStringLiteral("%1.tile").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(10000, char(i)));
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(t0.addSecs(60 * i), QFileDevice::FileModificationTime));
    }
    TileCache cache(cacheDir());
    EXPECT_EQ(cache.diskUsed(), 100000);
    qint64 reported = -1;
    QObject::connect(&cache, &TileCache::diskUsageChanged, [&](qint64 b) { reported = b; });
    cache.setDiskLimit(45000);
    EXPECT_EQ(cache.diskUsed(), 40000);
    EXPECT_EQ(reported, 40000);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(QFile::exists(QDir(cacheDir()).filePath(QStringLiteral("old/%1/%2.tile").arg(i % 3).arg(i))), i >= 6)
            << i;

    // Downloads keep to the bound too.
    TileServer server;
    ASSERT_TRUE(cache.setUrlTemplate(server.urlTemplate()));
    for (int x = 0; x < 8; ++x) cache.tile({4, x, 3});
    ASSERT_TRUE(waitUntil([&] { return cache.fetched() == 8; }));
    EXPECT_LE(cache.diskUsed(), 45000);
    EXPECT_EQ(cache.diskUsed(), bytesOnDisk());
    EXPECT_GT(bytesOnDisk(), 0);
}

TEST_F(TileCacheTest, TheMemoryCacheKeepsToItsBytes) {
    TileServer server;
    TileCache cache(cacheDir());
    const qint64 oneTile = 256 * 256 * 4;
    cache.setMemoryLimit(3 * oneTile);
    ASSERT_TRUE(cache.setUrlTemplate(server.urlTemplate()));
    for (int x = 0; x < 10; ++x) cache.tile({5, x, 7});
    ASSERT_TRUE(waitUntil([&] { return cache.fetched() == 10; }));
    EXPECT_LE(cache.memoryUsed(), 3 * oneTile);
    EXPECT_GE(cache.memoryUsed(), oneTile);
    // The newest are at hand without the server.
    EXPECT_FALSE(cache.tile({5, 9, 7}).isNull());
}

}  // namespace
