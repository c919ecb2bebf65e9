// The route planner's window with real widgets under Xvfb: the offline grid, tiles from a
// server on 127.0.0.1 and their disk cache, waypoint editing with the mouse and the table,
// JSON files, and the live vehicle fed by the station's forwarder over a real socket.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "chinese_texts.h"
#include "protocol/frame.h"
#include "qt_test_support.h"
#include "route/geo.h"
#include "route/map_view.h"
#include "route/planner_link.h"
#include "route/route_file.h"
#include "route/route_pipe.h"
#include "route/route_window.h"
#include "route/tile_cache.h"
#include "route/tile_source.h"
#include "screenshot.h"
#include "tile_server.h"
#include "ui/language.h"

using namespace zyr;
using namespace zyr::route;
using namespace zyr::test;

namespace {

// Drives real planner windows the way a user does, through mouse, keys, table cells and line
// edits, and then reads the route, the tile counters, the labels or grabbed pixels. open builds
// each window on the fixture's directory; its tile template and socket name are empty unless a
// test passes them. Windows opened within one test share the tile cache, on which the reuse
// without a server depends, while the next test starts with an empty one. Tiles and vehicle frames
// arrive through the event loop, so those checks wait with waitUntil.
class RouteWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<RouteWindow> open(const QString& tiles = {}, const QString& socket = {}) {
        RouteWindowOptions o;
        o.tileTemplate = tiles;
        o.cacheDir = dir.filePath(QStringLiteral("cache"));
        o.socketName = socket;
        // The expected scale, leg lengths and track positions are worked out from this centre, so
        // a change here has to be followed in the tests.
        o.startCentre = {39.9087, 116.3975};
        auto w = std::make_unique<RouteWindow>(o);
        w->resize(1100, 720);
        w->show();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // Looks at every second pixel in both directions, so a count is about a quarter of the
    // matching pixels. The tolerance applies to red, green and blue separately.
    static int countColour(const QImage& img, QColor c, int tolerance = 6) {
        int n = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) {
                const QColor p = img.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance &&
                    std::abs(p.blue() - c.blue()) <= tolerance)
                    ++n;
            }
        return n;
    }
    static void click(MapView* map, QPointF at, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(map, b, Qt::NoModifier, at.toPoint());
    }

    QTemporaryDir dir;
};

TEST_F(RouteWindowTest, OfflineTheMapShowsAMetricGridWithScaleAndNorth) {
    auto w = open();
    MapView* map = w->map();
    const QImage img = map->grab().toImage();
    EXPECT_GT(countColour(img, QColor(200, 206, 214), 2), 200) << "grid lines";
    EXPECT_GT(map->scaleMetres(), 0);
    // The bar is the round length chosen for 120 pixels, and the ground size of a pixel depends on
    // latitude as well as zoom.
    EXPECT_EQ(map->scaleMetres(), niceLength(metresPerPixel(39.9087, map->zoom()) * 120.0));
    EXPECT_GT(map->gridMetres(), 0);
    // Zooming out lengthens the grid and the scale bar.
    const double before = map->scaleMetres();
    // Three levels out make a pixel cover 8 times the ground; asking for more than 4 times leaves
    // room for the rounding to a nice length.
    map->setZoom(map->zoom() - 3);
    map->grab();
    EXPECT_GT(map->scaleMetres(), before * 4);
    EXPECT_GT(map->gridMetres(), 0);
    map->setZoom(17);
    saveScreenshot(w.get(), QStringLiteral("route-offline"));
}

TEST_F(RouteWindowTest, TilesComeFromTheServerAreCachedOnDiskAndReusedWithoutIt) {
    TileServer server;
    ASSERT_TRUE(server.server.isListening());
    const QString tpl = server.urlTemplate();
    auto w = open(tpl);
    MapView* map = w->map();
    map->setZoom(12);
    // Both conditions are needed: nothing is in flight before the first request either, and six
    // tiles may be served while others are still loading.
    ASSERT_TRUE(waitUntil(
        [&] {
            map->repaint();
            return server.served >= 6 && w->tiles()->inFlight() == 0;
        },
        15000))
        << server.served;
    EXPECT_EQ(w->tiles()->failed(), 0);

    // The pixel at the centre shows the tile that holds the centre.
    const WorldPoint c = project(map->centre(), 12);
    const int tx = static_cast<int>(c.x / kTileSize), ty = static_cast<int>(c.y / kTileSize);
    const QImage img = map->grab().toImage();
    const QPoint probe(map->width() / 2 + 3, map->height() / 2 + 30);
    // One screen pixel is one map pixel here, so the probe's offset of 3 and 30 carries over
    // unchanged. Its tile is worked out separately from tx and ty, because 30 pixels down may
    // already lie in the next tile.
    const QPointF world(c.x + 3, c.y + 30);
    const QColor want =
        TileServer::colourOf(12, static_cast<int>(world.x() / kTileSize), static_cast<int>(world.y() / kTileSize));
    EXPECT_EQ(img.pixelColor(probe), want);
    // The path depends on the address template as well as the tile, so the second window must be
    // given the same template to find these files.
    const QString cached =
        QDir(w->tiles()->cacheDir()).filePath(QString::fromStdString(tileCachePath(tpl.toStdString(), {12, tx, ty})));
    EXPECT_TRUE(QFile::exists(cached)) << cached.toStdString();
    saveScreenshot(w.get(), QStringLiteral("route-tiles"));

    // Without the server the same view comes from the disk.
    const int served = server.served;
    server.server.close();
    // The first window goes before the second opens, so the tiles can only come from the disk and
    // not from its memory.
    w.reset();
    auto again = open(tpl);
    again->map()->setZoom(12);
    ASSERT_TRUE(waitUntil([&] { return again->map()->grab().toImage().pixelColor(probe) == want; }));
    // fetched stays at 0 because tiles read from the disk are not counted.
    EXPECT_EQ(again->tiles()->fetched(), 0);
    EXPECT_EQ(server.served, served);
}

TEST_F(RouteWindowTest, AMissingTileLeavesTheGridAndBadAddressesAreRefused) {
    TileServer server;
    // Only the port is filled in by arg; the braces stay for the tile source. The server answers
    // this path with errors, so every request counts as failed.
    auto w = open(QStringLiteral("http://127.0.0.1:%1/nothing/{z}/{x}/{y}").arg(server.server.serverPort()));
    ASSERT_TRUE(waitUntil([&] {
        w->map()->repaint();
        return w->tiles()->failed() >= 4 && w->tiles()->inFlight() == 0;
    }));
    EXPECT_EQ(w->tiles()->fetched(), 0);
    // The same threshold as offline: failed tiles must not leave blank areas in place of the grid.
    EXPECT_GT(countColour(w->map()->grab().toImage(), QColor(200, 206, 214), 2), 200);

    const QString before = w->tiles()->urlTemplate();
    w->edt_tiles->setText(QStringLiteral("file:///etc/{z}/{x}/{y}"));
    // setText does not emit editingFinished, so the test emits it as leaving the field would.
    emit w->edt_tiles->editingFinished();
    // A refused address leaves the working one in force.
    EXPECT_EQ(w->tiles()->urlTemplate(), before);
    // An empty address is accepted, unlike a bad one, and turns the tiles off.
    w->edt_tiles->setText(QString());
    emit w->edt_tiles->editingFinished();
    EXPECT_FALSE(w->tiles()->enabled());
}

TEST_F(RouteWindowTest, WaypointsAreAddedDraggedEditedDeletedAndRoundTripThroughJson) {
    auto w = open();
    MapView* map = w->map();
    const QPointF a(300, 200), b(500, 200), c(500, 400);
    click(map, a);
    click(map, b);
    click(map, c);
    ASSERT_EQ(w->route().size(), 3u);
    EXPECT_EQ(w->tbl_waypoints->rowCount(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        // Converts the stored position back to the screen, which checks both directions of the
        // projection; one pixel is allowed for rounding.
        const QPointF s = map->toScreen(w->route().points()[i].pos);
        const QPointF want = i == 0 ? a : i == 1 ? b : c;
        EXPECT_NEAR(s.x(), want.x(), 1.0);
        EXPECT_NEAR(s.y(), want.y(), 1.0);
    }
    // a and b lie 200 pixels apart on one row. The one percent covers that row being a little
    // north of the centre latitude used for the pixel size.
    const double legAB = 200 * metresPerPixel(39.9087, map->zoom());
    EXPECT_NEAR(w->route().legMetres(1), legAB, legAB * 0.01);

    // Drag the second point down by 100 pixels; a click on a point adds nothing.
    QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, b.toPoint());
    // The button stays down over two moves, so the point has to follow more than one step; it
    // began at y 200 and must end at 300.
    QTest::mouseMove(map, (b + QPointF(0, 50)).toPoint());
    QTest::mouseMove(map, (b + QPointF(0, 100)).toPoint());
    QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, (b + QPointF(0, 100)).toPoint());
    ASSERT_EQ(w->route().size(), 3u);
    EXPECT_NEAR(map->toScreen(w->route().points()[1].pos).y(), 300, 1.0);
    click(map, a);
    EXPECT_EQ(w->route().size(), 3u);

    // Altitude and speed in the table; a value out of range is refused.
    w->tbl_waypoints->item(1, 2)->setText(QStringLiteral("85.5"));
    w->tbl_waypoints->item(2, 3)->setText(QStringLiteral("12"));
    w->tbl_waypoints->item(0, 3)->setText(QStringLiteral("-4"));
    EXPECT_EQ(w->route().points()[1].altitude, 85.5);
    EXPECT_EQ(w->route().points()[2].speed, 12);
    EXPECT_EQ(w->route().points()[0].speed, 5) << "refused";
    // The cell must go back to the value in the route, or the table would show a speed that is not
    // in use.
    EXPECT_EQ(w->tbl_waypoints->item(0, 3)->text(), QStringLiteral("5"));
    EXPECT_TRUE(w->lbl_total->text().contains(QStringLiteral("航点 3 个"))) << w->lbl_total->text().toStdString();
    saveScreenshot(w.get(), QStringLiteral("route-waypoints"));

    const QString path = dir.filePath(QStringLiteral("route.json"));
    ASSERT_TRUE(w->saveRoute(path)) << w->lastError().toStdString();
    // A copy, as the deletions below change the window's own list.
    const std::vector<Waypoint> saved = w->route().points();

    // Delete with a right click and with the Delete key.
    click(map, map->toScreen(saved[0].pos), Qt::RightButton);
    ASSERT_EQ(w->route().size(), 2u);
    // The Delete key acts on the selected point, so one has to be selected first.
    map->select(0);
    QTest::keyClick(map, Qt::Key_Delete);
    ASSERT_EQ(w->route().size(), 1u);
    EXPECT_EQ(w->tbl_waypoints->rowCount(), 1);

    auto other = open();
    ASSERT_TRUE(other->loadRoute(path)) << other->lastError().toStdString();
    // Compared exactly, so the file must keep the full precision of every coordinate, altitude and
    // speed.
    EXPECT_EQ(other->route().points(), saved);
    EXPECT_EQ(other->tbl_waypoints->rowCount(), 3);
    ASSERT_TRUE(other->exportKml(dir.filePath(QStringLiteral("route.kml"))));

    // A broken file loads nothing and says why.
    QFile bad(dir.filePath(QStringLiteral("bad.json")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Well formed apart from the latitude, 95 being beyond 90, so it is the range check that
    // refuses it and not the parser.
    bad.write(R"({"format": "zyrgs-route", "version": 1, "waypoints": [{"lat": 95, "lon": 0}]})");
    bad.close();
    EXPECT_FALSE(other->loadRoute(bad.fileName()));
    EXPECT_TRUE(other->lastError().contains(QStringLiteral("latitude out of range")));
    // A failed load leaves the earlier route whole.
    EXPECT_EQ(other->route().points(), saved);
}

TEST_F(RouteWindowTest, TheLiveVehicleArrivesFromTheStationsForwarder) {
    const QString socket = dir.filePath(QStringLiteral("planner.sock"));
    auto w = open({}, socket);
    ASSERT_TRUE(w->link()->isListening()) << w->link()->errorString().toStdString();

    RoutePipeOptions po;
    po.serverName = dir.filePath(QStringLiteral("station.sock"));
    po.plannerName = socket;
    std::vector<QString> logs;
    RoutePipe station([&](const QString& l) { logs.push_back(l); }, po);
    // Builds the frame the module would send: degrees times 1e7 with longitude first, and rta in
    // hundredths, so 45.5 goes out as 4550. Rounding matters, as plain truncation could lose the
    // last unit of a product such as 39.9087 * 1e7.
    auto send = [&](uint8_t sta, uint8_t svn, double lat, double lon, double rta) {
        std::vector<uint8_t> p;
        putU8(p, sta);
        putU8(p, svn);
        putI32(p, static_cast<int32_t>(std::lround(lon * 1e7)));
        putI32(p, static_cast<int32_t>(std::lround(lat * 1e7)));
        putI16(p, static_cast<int16_t>(std::lround(rta * 100)));
        const std::vector<uint8_t> f = buildFrame(kHeadFromDevice, dev::GPSDATA, p);
        station.PipeClient_Dmz_TX(QByteArrayView(f.data(), static_cast<qsizetype>(f.size())));
    };
    send(3, 12, 39.9087, 116.3975, 0);
    // These frames are all queued before the event loop runs, so the pipe's default queue must
    // hold 21; a shorter one would drop the first and the track would never reach that size.
    for (int i = 1; i <= 20; ++i) send(3, 12, 39.9087 + i * 0.00002, 116.3975 + i * 0.00003, 45.5);
    ASSERT_TRUE(waitUntil([&] { return w->track().size() == 21; })) << w->track().size();
    EXPECT_TRUE(logs.empty());
    const QString text = w->lbl_vehicle->text();
    EXPECT_TRUE(text.contains(QStringLiteral("卫星 12 颗"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("返航方位"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("45.50"))) << text.toStdString();
    const auto b = w->track().homeBearing();
    ASSERT_TRUE(b);
    // The vehicle moved north and east of its first position, so the way back points between south
    // and west.
    EXPECT_GT(*b, 180);
    EXPECT_LT(*b, 270);  // home lies to the south-west
    // The view follows the vehicle.
    EXPECT_NEAR(w->map()->centre().lat, 39.9087 + 20 * 0.00002, 1e-9);
    saveScreenshot(w.get(), QStringLiteral("route-vehicle"));

    // A second planner cannot take the station's frames from the first.
    PlannerLink second;
    // The name belongs to a live window, so it must be neither shared nor taken over, and the
    // failed try must leave the first listener working.
    EXPECT_FALSE(second.listen(socket));
    EXPECT_TRUE(w->link()->isListening());
}

// Answers the next modal dialog of type T with `act`, from inside the loop that dialog runs.
template <typename T>
void answerNext(std::function<void(T*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(d);
        }
    });
    poll->start();
}

void answerUnsaved(QMessageBox::StandardButton b) {
    answerNext<QMessageBox>([b](QMessageBox* box) {
        EXPECT_EQ(box->text(), QStringLiteral("航点已修改，是否保存航线？"));
        box->button(b)->click();
    });
}

TEST_F(RouteWindowTest, ClosingWithUnsavedWaypointsAsksToSaveDiscardOrCancel) {
    // Nothing changed: the window closes without a question.
    auto w = open();
    EXPECT_TRUE(w->close());

    // Cancel keeps the window and the waypoints; discard closes without writing.
    w = open();
    click(w->map(), QPointF(300, 200));
    ASSERT_TRUE(w->modified());
    answerUnsaved(QMessageBox::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->route().size(), 1u);
    answerUnsaved(QMessageBox::Discard);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());

    // A route opened from a file is saved back to it.
    const QString path = dir.filePath(QStringLiteral("route.json"));
    w = open();
    click(w->map(), QPointF(300, 200));
    ASSERT_TRUE(w->saveRoute(path));
    EXPECT_FALSE(w->modified());
    w = open();
    ASSERT_TRUE(w->loadRoute(path));
    EXPECT_FALSE(w->modified());
    click(w->map(), QPointF(500, 400));
    w->tbl_waypoints->item(1, 2)->setText(QStringLiteral("77"));
    answerUnsaved(QMessageBox::Save);
    EXPECT_TRUE(w->close());
    const std::vector<Waypoint> saved = w->route().points();
    auto check = open();
    ASSERT_TRUE(check->loadRoute(path));
    EXPECT_EQ(check->route().points(), saved);
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].altitude, 77);

    // A new route asks for the file; cancelling that keeps the window open.
    w = open();
    click(w->map(), QPointF(300, 200));
    answerUnsaved(QMessageBox::Save);
    answerNext<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    const QString named = dir.filePath(QStringLiteral("named.json"));
    answerUnsaved(QMessageBox::Save);
    answerNext<QFileDialog>([named](QFileDialog* d) {
        d->selectFile(named);
        static_cast<QDialog*>(d)->accept();  // QFileDialog::accept checks the name as a click would
    });
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(QFileInfo::exists(named));
    EXPECT_EQ(w->routePath(), named);
}

TEST_F(RouteWindowTest, OpeningARouteOverUnsavedWaypointsAsksFirst) {
    auto w = open();
    QAction* openRoute = nullptr;
    for (QAction* a : w->findChild<QToolBar*>(QStringLiteral("toolbar"))->actions())
        if (a->text() == QStringLiteral("打开航线")) openRoute = a;
    ASSERT_NE(openRoute, nullptr);
    click(w->map(), QPointF(300, 200));
    ASSERT_TRUE(w->modified());

    // Cancel: no file is asked for and the waypoints stay. (The file dialog's answer waits
    // for the next step.)
    bool fileAsked = false;
    answerNext<QFileDialog>([&](QFileDialog* d) {
        fileAsked = true;
        d->reject();
    });
    answerUnsaved(QMessageBox::Cancel);
    openRoute->trigger();
    EXPECT_FALSE(fileAsked);
    EXPECT_EQ(w->route().size(), 1u);
    EXPECT_TRUE(w->modified());

    // Discard: then the file is asked for.
    answerUnsaved(QMessageBox::Discard);
    openRoute->trigger();
    EXPECT_TRUE(fileAsked);
}

}  // namespace

// Started in English, the planner shows no Chinese character in any visible text.
TEST_F(RouteWindowTest, InEnglishShowsNoChineseText) {
    QString error;
    ASSERT_TRUE(zyr::installTranslation(zyr::UiLanguage::English, &error)) << error.toStdString();
    QStringList found;
    {
        auto w = open();
        found = chineseTexts(w.get());
        saveScreenshot(w.get(), QStringLiteral("route_en"));
    }
    zyr::installTranslation(zyr::UiLanguage::Chinese);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
