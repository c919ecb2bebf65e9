#include "route/route_file.h"

#include <array>
#include <charconv>
#include <cmath>

#include "protocol/json_read.h"
#include "protocol/json_text.h"

namespace zyr::route {

std::string numberText(double v) {
    std::array<char, 32> buf{};
    // The shortest form of a double takes at most 24 characters, so it fits in 32 and the error
    // code needs no test. No terminating zero is written; r.ptr marks the end.
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), r.ptr);
}

std::string routeToJson(const Route& route) {
    std::string out = "{\n  \"format\": " + jsonQuoted(kRouteFormat) +
                      ",\n  \"version\": " + std::to_string(kRouteFormatVersion) + ",\n  \"waypoints\": [";
    bool first = true;
    for (const Waypoint& w : route.points()) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"lat\": " + numberText(w.pos.lat) + ", \"lon\": " + numberText(w.pos.lon) +
               ", \"alt\": " + numberText(w.altitude) + ", \"speed\": " + numberText(w.speed) + "}";
    }
    // With no waypoints, first is still true and the list closes on the same line as [].
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

namespace {

RouteRead refused(std::string why) {
    // Starts from a fresh result, so waypoints already read into out are dropped and the caller
    // gets an empty route with ok false.
    RouteRead r;
    r.error = std::move(why);
    return r;
}

}  // namespace

RouteRead routeFromJson(std::string_view text) {
    using nlohmann::json;
    constexpr int kMaxDepth = 32;
    const JsonRead parsed = readJson(text, kMaxDepth);
    if (!parsed.ok) return refused("not a JSON file: " + parsed.error);
    const json& root = parsed.value;
    const json* format = jsonMember(root, "format");
    if (!format || !format->is_string() || format->get_ref<const std::string&>() != kRouteFormat)
        return refused("not a route file");
    const json* version = jsonMember(root, "version");
    if (!version || !version->is_number()) return refused("no format version");
    if (version->get<double>() != kRouteFormatVersion)
        return refused("format version " + numberText(version->get<double>()) + " is not supported");
    const json* list = jsonMember(root, "waypoints");
    if (!list || !list->is_array()) return refused("no waypoint list");
    if (list->size() > kMaxWaypoints) return refused("too many waypoints");

    RouteRead out;
    std::size_t n = 0;
    for (const json& item : *list) {
        ++n;
        const std::string where = "waypoint " + std::to_string(n) + ": ";
        if (!item.is_object()) return refused(where + "not an object");
        Waypoint w;
        const json* lat = jsonMember(item, "lat");
        const json* lon = jsonMember(item, "lon");
        if (!lat || !lat->is_number() || !lon || !lon->is_number())
            return refused(where + "lat and lon must be numbers");
        w.pos = {lat->get<double>(), lon->get<double>()};
        if (const json* alt = jsonMember(item, "alt")) {
            if (!alt->is_number()) return refused(where + "alt must be a number");
            w.altitude = alt->get<double>();
        }
        if (const json* speed = jsonMember(item, "speed")) {
            if (!speed->is_number()) return refused(where + "speed must be a number");
            w.speed = speed->get<double>();
        }
        if (const std::string problem = waypointProblem(w); !problem.empty()) return refused(where + problem);
        out.route.append(w);
    }
    out.ok = true;
    return out;
}

namespace {

// Each input character is handled once, so the & of an added entity is not escaped again: a<b
// becomes a&lt;b.
std::string xmlEscaped(std::string_view s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // The cast to unsigned matters where char is signed: the bytes of UTF-8 text above
            // 0x7F would be negative, fall below 0x20 and be dropped.
            default:
                // Control characters other than tab and line breaks are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
        }
    }
    return out;
}

std::string kmlCoordinates(const Waypoint& w) {
    // KML wants longitude first, the reverse of the order used elsewhere here. Latitude 30.5,
    // longitude 114.25 and altitude 50 give 114.25,30.5,50, without spaces, since a space
    // separates points.
    return numberText(w.pos.lon) + "," + numberText(w.pos.lat) + "," + numberText(w.altitude);
}

}  // namespace

std::string routeToKml(const Route& route, std::string_view name) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>" +
        xmlEscaped(name) + "</name>\n";
    // A line needs two points. A single waypoint gives only its placemark, and an empty route a
    // document with just a name.
    if (route.size() >= 2) {
        out += "<Placemark>\n<name>" + xmlEscaped(name) +
               "</name>\n<LineString>\n<altitudeMode>relativeToGround</altitudeMode>\n<coordinates>";
        bool first = true;
        for (const Waypoint& w : route.points()) {
            if (!first) out += ' ';
            first = false;
            out += kmlCoordinates(w);
        }
        out += "</coordinates>\n</LineString>\n</Placemark>\n";
    }
    std::size_t n = 0;
    for (const Waypoint& w : route.points()) {
        ++n;
        out += "<Placemark>\n<name>WP" + std::to_string(n) + "</name>\n<description>alt " + numberText(w.altitude) +
               " m, speed " + numberText(w.speed) +
               " m/s</description>\n<Point>\n<altitudeMode>relativeToGround</altitudeMode>\n<coordinates>" +
               kmlCoordinates(w) + "</coordinates>\n</Point>\n</Placemark>\n";
    }
    out += "</Document>\n</kml>\n";
    return out;
}

}  // namespace zyr::route
