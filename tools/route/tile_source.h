// Slippy-map tile addresses: the user's URL template and the place of each tile in the disk
// cache. A template names the tile with {z}, {x} and {y}, e.g.
// "https://tiles.example/{z}/{x}/{y}.png".
#pragma once

#include <string>
#include <string_view>

#include "route/geo.h"

namespace zyr::route {

// Why the template cannot be used, or an empty string. An empty template is valid: no tiles.
std::string tileTemplateProblem(std::string_view urlTemplate);
std::string tileUrl(std::string_view urlTemplate, const TileId& tile);
// The tile's file below the cache folder: one folder per template, so tiles of different
// servers never mix.
std::string tileCachePath(std::string_view urlTemplate, const TileId& tile);

}  // namespace zyr::route
