// Route files: the JSON format round-trips exactly and refuses what it cannot load whole;
// the KML export carries every point in lon,lat,alt order with its text escaped.
#include <gtest/gtest.h>

#include <string>

#include "route/route_file.h"

using namespace zyr::route;

namespace {

// Passes text directly to the JSON reader and writer and to the KML writer, so no file on disk is
// involved. A read returns ok, error and route together: the tests look at ok first, then at the
// points or at the reason. Accepted input is compared point by point without a tolerance, and
// refused input must leave the returned route empty.
TEST(RouteJson, WaypointsRoundTripExactly) {
    Route r;
    ASSERT_TRUE(r.append({{39.908716123456789, 116.39751234567891}, 30, 5}));
    ASSERT_TRUE(r.append({{-33.8688, 151.2093}, 0.1, 0}));
    ASSERT_TRUE(r.append({{-90, 180}, kMaxAltitude, kMaxSpeed}));
    // Values this small tempt a writer to use an exponent or to round to 0; either way the reader
    // must give back the identical double.
    ASSERT_TRUE(r.append({{1e-7, -1e-7}, -12.75, 2.5}));
    const RouteRead back = routeFromJson(routeToJson(r));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.route.points(), r.points());

    // A refused read also returns an empty route, so ok is what tells a valid route without points
    // from a failure.
    const RouteRead empty = routeFromJson(routeToJson(Route{}));
    ASSERT_TRUE(empty.ok) << empty.error;
    EXPECT_TRUE(empty.route.empty());
}

TEST(RouteJson, HandWrittenFilesLoadWithDefaultsAndUnknownMembers) {
    const RouteRead r = routeFromJson(R"({
        "version": 1, "format": "zyrgs-route", "name": "\u822a\u7ebf \ud83d\ude81", "extra": [null, true, {"a": []}],
        "waypoints": [ {"lon": 116.4, "lat": 39.9}, {"lat": 40, "lon": 116, "alt": 1.5e2, "speed": 7, "note": "x"} ]
    })");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.route.size(), 2u);
    EXPECT_EQ(r.route.points()[0], (Waypoint{{39.9, 116.4}, 30, 5})) << "altitude and speed default";
    EXPECT_EQ(r.route.points()[1], (Waypoint{{40, 116}, 150, 7}));
}

TEST(RouteJson, FilesThatCannotBeLoadedWholeAreRefused) {
    // Leaves the outer object open, so a case appends its list and the closing brace.
    const std::string head = R"({"format": "zyrgs-route", "version": 1, "waypoints": )";
    // Number overflow (1e999) and nesting 100 deep are reported like broken syntax, although the
    // brackets do balance. Waypoints are counted from 1 in the messages.
    const std::pair<std::string, std::string> cases[] = {
        {"", "not a JSON file"},
        {"{\"format\": \"zyrgs-route\", ", "not a JSON file"},
        {head + "[]} trailing", "not a JSON file"},
        {head + "[{\"lat\": 1, \"lon\": 2,}]}", "not a JSON file"},
        {head + "[{\"lat\": 01x}]}", "not a JSON file"},
        {head + "[{\"lat\": 1e999, \"lon\": 0}]}", "not a JSON file"},
        {std::string(100, '[') + std::string(100, ']'), "not a JSON file"},
        {R"({"format": "other", "version": 1, "waypoints": []})", "not a route file"},
        {R"({"format": "zyrgs-route", "version": 2, "waypoints": []})", "format version 2 is not supported"},
        {R"({"format": "zyrgs-route", "waypoints": []})", "no format version"},
        {R"({"format": "zyrgs-route", "version": 1})", "no waypoint list"},
        {head + "[{\"lat\": 1}]}", "waypoint 1: lat and lon must be numbers"},
        {head + "[{\"lat\": 1, \"lon\": 2}, 3]}", "waypoint 2: not an object"},
        {head + "[{\"lat\": \"1\", \"lon\": 2}]}", "waypoint 1: lat and lon must be numbers"},
        {head + "[{\"lat\": 1, \"lon\": 2, \"alt\": \"high\"}]}", "waypoint 1: alt must be a number"},
        {head + "[{\"lat\": 91, \"lon\": 2}]}", "waypoint 1: latitude out of range"},
        {head + "[{\"lat\": 1, \"lon\": 2}, {\"lat\": 1, \"lon\": 2, \"speed\": -1}]}",
         "waypoint 2: speed out of range"},
    };
    for (const auto& [text, why] : cases) {
        const RouteRead r = routeFromJson(text);
        EXPECT_FALSE(r.ok) << text;
        // rfind with position 0 tests for a prefix, so a message may go on with further detail.
        EXPECT_EQ(r.error.rfind(why, 0), 0u) << text << " -> " << r.error;
        EXPECT_TRUE(r.route.empty());
    }
}

TEST(RouteKml, CarriesEveryPointInLonLatAltOrderAndEscapesText) {
    Route r;
    ASSERT_TRUE(r.append({{39.9, 116.4}, 30, 5}));
    ASSERT_TRUE(r.append({{40.1, 116.25}, 45.5, 8}));
    const std::string kml = routeToKml(r, "A & <B> \"航线\"");
    EXPECT_TRUE(
        kml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"));
    EXPECT_NE(kml.find("<name>A &amp; &lt;B&gt; &quot;航线&quot;</name>"), std::string::npos);
    EXPECT_NE(kml.find("<coordinates>116.4,39.9,30 116.25,40.1,45.5</coordinates>"), std::string::npos) << kml;
    EXPECT_NE(kml.find("<name>WP2</name>"), std::string::npos);
    // With the tags directly on both sides, this matches the point's own element and not the
    // line's list, where another point comes first.
    EXPECT_NE(kml.find("<coordinates>116.25,40.1,45.5</coordinates>"), std::string::npos);
    EXPECT_EQ(kml.find("A & <B>"), std::string::npos);

    Route one;
    ASSERT_TRUE(one.append({{1, 2}, 3, 4}));
    // A KML line needs at least two positions.
    EXPECT_EQ(routeToKml(one, "x").find("<LineString>"), std::string::npos) << "no line through one point";
}

}  // namespace
