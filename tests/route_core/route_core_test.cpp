// Geometry, the waypoint model, tile addresses and the live vehicle track.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "protocol/frame.h"
#include "route/geo.h"
#include "route/tile_source.h"
#include "route/vehicle_track.h"
#include "route/waypoints.h"

using namespace zyr;
using namespace zyr::route;

namespace {

TEST(Geo, DistancesAndBearingsOfKnownPairs) {
    struct Case {
        LatLon a, b;
        double metres, bearing;
    };
    const double degree = kEarthRadius * std::numbers::pi / 180.0;  // one degree of a great circle
    const Case cases[] = {
        {{0, 0}, {0, 1}, degree, 90},
        {{0, 0}, {1, 0}, degree, 0},
        {{1, 0}, {0, 0}, degree, 180},
        {{0, 1}, {0, 0}, degree, 270},
        {{0, 179.5}, {0, -179.5}, degree, 90},  // across the date line, the short way
        {{39.9, 116.4}, {39.9, 116.4}, 0, 0},
        {{51.5074, -0.1278}, {48.8566, 2.3522}, 343556, 148.1},  // London to Paris
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(distanceMetres(c.a, c.b), c.metres, c.metres * 1e-3 + 1e-6) << c.a.lat << "," << c.a.lon;
        EXPECT_NEAR(bearingDegrees(c.a, c.b), c.bearing, 0.1) << c.a.lat << "," << c.a.lon;
    }
}

TEST(Geo, ProjectionMatchesTheTileGridAndRoundTrips) {
    // The centre of the world, its corners, and a known tile.
    EXPECT_NEAR(project({0, 0}, 1).x, 256, 1e-9);
    // At zoom 1 the world is 2 * 256 = 512 pixels wide, so its centre lies at 256 on both axes.
    EXPECT_NEAR(project({0, 0}, 1).y, 256, 1e-9);
    EXPECT_NEAR(project({kMaxLatitude, -180}, 0).y, 0, 1e-6);
    EXPECT_NEAR(project({89.9, 0}, 0).y, 0, 1e-6) << "clamped to the projection's limit";
    const WorldPoint london = project({51.5074, -0.1278}, 10);
    // Zoom 10 has 1024 columns: (180 - 0.1278) / 360 * 1024 = 511.6, which is column 511.
    EXPECT_EQ(static_cast<int>(london.x / kTileSize), 511);
    EXPECT_EQ(static_cast<int>(london.y / kTileSize), 340);

    for (const LatLon p : {LatLon{39.9087, 116.3975}, LatLon{-33.8688, 151.2093}, LatLon{0, -179.99}, LatLon{80, 10}})
        for (const double z : {0.0, 5.5, 12.0, 19.0}) {
            const LatLon back = unproject(project(p, z), z);
            EXPECT_NEAR(back.lat, p.lat, 1e-9);
            EXPECT_NEAR(back.lon, p.lon, 1e-9);
        }
    // Ten pixels left of the west edge is 14.0625 degrees past the date line, so the result is
    // 165.9375 and not a value below -180.
    EXPECT_NEAR(unproject({-10, 128}, 0).lon, 180 - 10 * 360.0 / 256, 1e-9) << "longitudes wrap";
    EXPECT_NEAR(metresPerPixel(0, 0), 156543.034, 1e-3);
    // The cosine of 60 degrees halves the scale and zoom 1 halves it again, hence a quarter.
    EXPECT_NEAR(metresPerPixel(60, 1), 156543.034 / 4, 1e-3);
}

TEST(Geo, TilesWrapEastWestAndEndAtThePoles) {
    struct Case {
        TileId in;
        bool ok;
        int64_t x;
    };
    // Zoom 3 has columns and rows 0 to 7. Columns wrap, so -1 becomes 7 and 17 becomes 1; rows do
    // not, and zoom 20 is refused even for tile 0, 0.
    const Case cases[] = {{{3, -1, 0}, true, 7},  {{3, 8, 7}, true, 0},  {{3, 17, 2}, true, 1},
                          {{3, 0, -1}, false, 0}, {{3, 0, 8}, false, 0}, {{20, 0, 0}, false, 0}};
    // Taken by value because normaliseTile() rewrites the tile it is given.
    for (Case c : cases) {
        EXPECT_EQ(normaliseTile(c.in), c.ok);
        if (c.ok) {
            EXPECT_EQ(c.in.x, c.x);
        }
    }
}

TEST(Geo, ScaleBarLengthsAreRound) {
    // The result is the largest 1, 2 or 5 times a power of ten that does not exceed the input: 499
    // gives 200 and 99999 gives 50000. Zero and negative lengths give 0.
    const std::pair<double, double> cases[] = {{0, 0},     {-5, 0},    {0.7, 0.5},   {3, 2},        {10, 10},
                                               {499, 200}, {500, 500}, {1234, 1000}, {99999, 50000}};
    for (auto [in, out] : cases) EXPECT_DOUBLE_EQ(niceLength(in), out) << in;
}

TEST(RouteModel, EditsKeepPointsInBoundsAndDistancesAddUp) {
    Route r;
    EXPECT_TRUE(r.append({{0, 0}, 30, 5}));
    EXPECT_TRUE(r.append({{0, 1}, 40, 10}));
    EXPECT_TRUE(r.insert(1, {{1, 0}, 50, 0}));
    const double degree = kEarthRadius * std::numbers::pi / 180.0;
    EXPECT_NEAR(r.legMetres(1), degree, 1);
    EXPECT_NEAR(r.totalMetres(), degree + distanceMetres({1, 0}, {0, 1}), 1e-6);
    EXPECT_NEAR(r.totalSeconds(), distanceMetres({1, 0}, {0, 1}) / 10, 1e-6) << "a leg at speed 0 is not timed";

    // Refused: out of range values and indexes; nothing changes.
    const std::vector<Waypoint> before = r.points();
    EXPECT_FALSE(r.append({{91, 0}, 30, 5}));
    EXPECT_FALSE(r.append({{0, 181}, 30, 5}));
    EXPECT_FALSE(r.append({{NAN, 0}, 30, 5}));
    EXPECT_FALSE(r.setAltitude(0, kMaxAltitude + 1));
    EXPECT_FALSE(r.setSpeed(0, -1));
    EXPECT_FALSE(r.setSpeed(0, INFINITY));
    EXPECT_FALSE(r.move(3, {0, 0}));
    EXPECT_FALSE(r.move(0, {-90.5, 0}));
    EXPECT_FALSE(r.remove(3));
    EXPECT_FALSE(r.insert(4, {{0, 0}, 30, 5}));
    EXPECT_EQ(r.points(), before);

    EXPECT_TRUE(r.move(1, {0, 2}));
    EXPECT_TRUE(r.setAltitude(1, 120));
    EXPECT_TRUE(r.setSpeed(1, 12.5));
    EXPECT_EQ(r.points()[1], (Waypoint{{0, 2}, 120, 12.5}));
    EXPECT_TRUE(r.remove(1));
    EXPECT_EQ(r.size(), 2u);
    EXPECT_NEAR(r.totalMetres(), degree, 1);
}

TEST(TileSource, TemplatesAreCheckedAndExpanded) {
    const std::pair<const char*, bool> templates[] = {
        {"", true},
        {"http://127.0.0.1:8080/{z}/{x}/{y}.png", true},
        {"https://t.example/tiles?z={z}&x={x}&y={y}", true},
        {"ftp://t.example/{z}/{x}/{y}", false},
        {"https://t.example/{z}/{x}.png", false},
        {"https://t.example/{z}/{x}/{y} .png", false},
        {"file:///etc/{z}{x}{y}", false},
    };
    // An empty problem text means the template is accepted. Another scheme, a missing placeholder
    // and a space are refused, while an empty template passes.
    for (auto [t, ok] : templates) EXPECT_EQ(tileTemplateProblem(t).empty(), ok) << t;

    // A placeholder may occur more than once; both {z} are replaced.
    EXPECT_EQ(tileUrl("https://t.example/{z}/{x}/{y}.png?k={z}", {12, 3370, 1552}),
              "https://t.example/12/3370/1552.png?k=12");
    const std::string a = tileCachePath("http://a/{z}/{x}/{y}", {5, 1, 2});
    EXPECT_TRUE(a.ends_with("/5/1/2.tile")) << a;
    EXPECT_NE(a, tileCachePath("http://b/{z}/{x}/{y}", {5, 1, 2})) << "each server has its own folder";
    EXPECT_EQ(a.find(".."), std::string::npos);
}

// Builds a valid frame with a 12-byte payload. Longitude comes before latitude, both in units of
// 1e-7 degree, and the return angle is in hundredths: 1163975000 is 116.3975 and -9000 is -90.
std::vector<uint8_t> gps(uint8_t sta, uint8_t svn, int32_t lng, int32_t lat, int16_t rta) {
    std::vector<uint8_t> p;
    putU8(p, sta);
    putU8(p, svn);
    putI32(p, lng);
    putI32(p, lat);
    putI16(p, rta);
    return buildFrame(kHeadFromDevice, dev::GPSDATA, p);
}

TEST(VehicleTrack, ForwardedFramesAreDecodedAndOthersRefused) {
    const auto ok = parseGpsMessage(gps(3, 11, 1163975000, 399087000, -9000));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 3);
    EXPECT_EQ(ok->satellites, 11);
    EXPECT_DOUBLE_EQ(ok->pos.lon, 116.3975);
    EXPECT_DOUBLE_EQ(ok->pos.lat, 39.9087);
    EXPECT_FLOAT_EQ(ok->returnAngle, -90.0f);

    std::vector<std::vector<uint8_t>> bad;
    bad.push_back(gps(3, 11, 1, 2, 3));
    // The payload starts at offset 4, so byte 6 belongs to the longitude. The changed value is
    // still a valid longitude, which leaves the checksum as the reason to refuse.
    bad.back()[6] ^= 1;  // checksum no longer matches
    bad.push_back(gps(3, 11, 1, 2, 3));
    bad.back().push_back(0);  // two messages' worth or trailing bytes
    // Same payload size as a GPS frame, so the function byte has to tell them apart; the next case
    // differs in the head instead.
    bad.push_back(buildFrame(kHeadFromDevice, dev::STATUS, std::vector<uint8_t>(12)));
    bad.push_back(buildFrame(kHeadToDevice, dev::GPSDATA, std::vector<uint8_t>(12)));
    bad.push_back(buildFrame(kHeadFromDevice, dev::GPSDATA, std::vector<uint8_t>(8)));  // short payload
    bad.push_back(gps(3, 11, 1900000000, 0, 0));                                        // 190 degrees east
    bad.push_back({});
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(parseGpsMessage(bad[i])) << i;
}

// The planner's socket reads one connection in whatever pieces it arrives; more than a
// message can hold is cut off and decodes to nothing, whatever follows.
TEST(VehicleTrack, AConnectionIsReadInPiecesAndCutOffPastTheBound) {
    const std::vector<uint8_t> frame = gps(3, 11, 1163975000, 399087000, -9000);
    GpsMessageReader split;
    for (const uint8_t b : frame) ASSERT_TRUE(split.feed(std::span(&b, 1)));
    ASSERT_TRUE(split.finish());
    EXPECT_DOUBLE_EQ(split.finish()->pos.lat, 39.9087);

    GpsMessageReader flood;
    const std::vector<uint8_t> filler(GpsMessageReader::kMaxMessage - frame.size() + 1, 0);
    ASSERT_TRUE(flood.feed(frame));
    EXPECT_FALSE(flood.feed(filler));
    EXPECT_TRUE(flood.overlong());
    EXPECT_EQ(flood.kept(), 0u);
    EXPECT_FALSE(flood.feed(std::span<const uint8_t>()));
    EXPECT_FALSE(flood.finish());
}

TEST(VehicleTrack, KeepsTheNewestPointsAndKnowsTheWayHome) {
    VehicleTrack t(3);
    t.add({0, 4, {10, 10}, 0});  // no fix: shown as the latest state, not tracked, not home
    EXPECT_EQ(t.size(), 0u);
    EXPECT_FALSE(t.home());
    EXPECT_FALSE(t.homeBearing());
    // Longitudes 0 to 0.004 go into a track of three, which keeps 0.002 to 0.004. Home stays at
    // the first fix, 0, although that point has been dropped, so the way back is due west.
    for (int i = 0; i < 5; ++i) t.add({3, 9, {0, i * 0.001}, 0});
    ASSERT_EQ(t.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(t.at(i).lon, (i + 2) * 0.001);
    ASSERT_TRUE(t.home());
    EXPECT_DOUBLE_EQ(t.home()->lon, 0.0);
    EXPECT_NEAR(*t.homeBearing(), 270.0, 1e-6);
    EXPECT_NEAR(*t.homeDistance(), distanceMetres({0, 0.004}, {0, 0}), 1e-9);

    VehicleTrack full;
    // The default capacity is 10000, so the first five of 10005 points fall out and index 0 holds
    // i = 5.
    for (int i = 0; i < 10005; ++i) full.add({1, 6, {0, i * 1e-5}, 0});
    EXPECT_EQ(full.size(), 10000u);
    EXPECT_DOUBLE_EQ(full.at(0).lon, 5e-5);
    EXPECT_DOUBLE_EQ(full.at(9999).lon, 10004e-5);
}

}  // namespace
