/*
 * Checks a template, fills it in for one tile, and derives the tile's relative cache path.
 * tileUrl() does no checking, so a template should pass tileTemplateProblem() first.
 */
#include "route/tile_source.h"

#include <cstdint>
#include <cstdio>

namespace zyr::route {

std::string tileTemplateProblem(std::string_view t) {
    if (t.empty()) return {};
    if (!t.starts_with("http://") && !t.starts_with("https://"))
        return "the address must start with http:// or https://";
    for (std::string_view field : {"{z}", "{x}", "{y}"})
        if (t.find(field) == std::string_view::npos) return "the address must contain {z}, {x} and {y}";
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and being
    // refused.
    for (const char c : t)
        if (static_cast<unsigned char>(c) <= 0x20) return "the address must not contain spaces or control characters";
    return {};
}

std::string tileUrl(std::string_view t, const TileId& tile) {
    std::string out;
    // One pass over the template: "a/{z}/{x}" with z 3 and x 5 gives "a/3/5". Other text in braces
    // is copied as it is.
    for (std::size_t i = 0; i < t.size();) {
        const std::string_view rest = t.substr(i);
        if (rest.starts_with("{z}")) {
            out += std::to_string(tile.z);
        } else if (rest.starts_with("{x}")) {
            out += std::to_string(tile.x);
        } else if (rest.starts_with("{y}")) {
            out += std::to_string(tile.y);
        } else {
            out += t[i++];
            continue;
        }
        i += 3;
    }
    return out;
}

// The hash names the folder, so changing how it is computed would leave tiles already on disk
// unfound.
std::string tileCachePath(std::string_view t, const TileId& tile) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char c : t) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the closing zero.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
    return std::string(name) + "/" + std::to_string(tile.z) + "/" + std::to_string(tile.x) + "/" +
           std::to_string(tile.y) + ".tile";
}

}  // namespace zyr::route
