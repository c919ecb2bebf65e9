// Earth geometry for the route planner: great-circle distances and bearings, and the
// spherical Mercator projection of slippy-map tiles (256-pixel tiles, zoom 0 .. 19, tile
// (0, 0) at the north-west corner).
#pragma once

#include <cstdint>

namespace zyr::route {

inline constexpr double kEarthRadius = 6371008.8;     // metres, mean radius
inline constexpr double kMercatorRadius = 6378137.0;  // metres, the projection's sphere
inline constexpr double kMaxLatitude = 85.0511287798066;
inline constexpr int kTileSize = 256;
inline constexpr int kMinZoom = 0;
inline constexpr int kMaxZoom = 19;

struct LatLon {
    double lat = 0.0;  // degrees, north positive
    double lon = 0.0;  // degrees, east positive
    bool operator==(const LatLon&) const = default;
};

// A point in world pixels at a zoom level: x to the east, y to the south, the world being
// kTileSize * 2^zoom pixels wide.
struct WorldPoint {
    double x = 0.0;
    double y = 0.0;
};

// Great-circle distance in metres (haversine).
double distanceMetres(LatLon a, LatLon b);
// Initial bearing from a to b, degrees clockwise from north in [0, 360).
double bearingDegrees(LatLon a, LatLon b);

double worldSize(double zoom);
// Latitudes beyond the projection's limit are clamped to it; longitudes wrap.
WorldPoint project(LatLon p, double zoom);
LatLon unproject(WorldPoint w, double zoom);
// Ground metres per screen pixel at this latitude and zoom.
double metresPerPixel(double lat, double zoom);

// The tile holding a world point, and the tile range covering a world rectangle.
struct TileId {
    int z = 0;
    int64_t x = 0;
    int64_t y = 0;
    bool operator==(const TileId&) const = default;
};
// x wraps around the world; y outside the world gives false.
bool normaliseTile(TileId& t);

// The length of a scale bar: the largest 1, 2 or 5 times a power of ten not above `maxMetres`.
double niceLength(double maxMetres);

}  // namespace zyr::route
