#include "route/map_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "route/tile_cache.h"
#include "route/vehicle_track.h"
#include "route/waypoints.h"

namespace zyr::route {

namespace {
constexpr double kHitRadius = 10.0;     // pixels around a waypoint that pick it
constexpr double kDragThreshold = 4.0;  // pixels before a press becomes a drag
const QColor kGridColour(200, 206, 214);
const QColor kRouteColour(230, 120, 20);
const QColor kTrackColour(30, 110, 230);
}  // namespace

MapView::MapView(Route& route, const VehicleTrack& track, TileCache& tiles, QWidget* parent)
    : QWidget(parent), route_(route), track_(track), tiles_(tiles) {
    setObjectName(QStringLiteral("map"));
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 240);
    // A tile that was missing in one paint shows up through this repaint. update() is overloaded,
    // so qOverload<> picks the form without arguments.
    connect(&tiles_, &TileCache::tileArrived, this, qOverload<>(&QWidget::update));
}

void MapView::setCentre(LatLon c) {
    // Mercator stretches without limit towards the poles, so latitude is held in range. Longitude
    // stays as given, since toScreen() picks the nearest copy of a point anyway.
    centre_ = {std::clamp(c.lat, -kMaxLatitude, kMaxLatitude), c.lon};
    update();
    emit viewChanged();
}

void MapView::setZoom(int z) {
    zoom_ = std::clamp(z, kMinZoom, kMaxZoom);
    update();
    emit viewChanged();
}

QPointF MapView::toScreen(LatLon p) const {
    const WorldPoint c = centreWorld();
    WorldPoint w = project(p, zoom_);
    // The copy of the point nearest to the centre, so routes across the date line draw whole.
    const double size = worldSize(zoom_);
    // With a world 1000 pixels wide, a centre at 990 and a point at 10, the quotient 0.98 rounds
    // to 1. The point moves to 1010 and is drawn 20 pixels right of the centre, not 980 left of
    // it.
    w.x += std::round((c.x - w.x) / size) * size;
    return {w.x - c.x + width() / 2.0, w.y - c.y + height() / 2.0};
}

// Undoes toScreen() for the current centre and zoom, so call it before changing either if the old
// view is meant.
LatLon MapView::toLatLon(QPointF s) const {
    const WorldPoint c = centreWorld();
    return unproject({c.x + s.x() - width() / 2.0, c.y + s.y() - height() / 2.0}, zoom_);
}

// Finds the nearest waypoint within the pick radius by shrinking bestD as it goes. On equal
// distances the later waypoint wins, which is also the one drawn on top.
std::optional<std::size_t> MapView::waypointAt(QPointF s) const {
    std::optional<std::size_t> best;
    double bestD = kHitRadius;
    for (std::size_t i = 0; i < route_.size(); ++i) {
        const QPointF d = toScreen(route_.points()[i].pos) - s;
        const double dist = std::hypot(d.x(), d.y());
        if (dist <= bestD) {
            bestD = dist;
            best = i;
        }
    }
    return best;
}

void MapView::select(std::optional<std::size_t> index) {
    if (index && *index >= route_.size()) index.reset();
    // Stopping here when nothing changes ends the round trip with the window's table, where
    // selecting a row calls select() again with the same index.
    if (index == selected_) return;
    selected_ = index;
    update();
    emit selectionChanged();
}

// ---- drawing ------------------------------------------------------------------------------

void MapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(244, 246, 248));
    // Starts true so that the grid is drawn when tiles are off and drawTiles() never runs to set
    // it.
    bool anyMissing = true;
    if (tiles_.enabled()) drawTiles(p, anyMissing);
    p.setRenderHint(QPainter::Antialiasing);
    // Offline, or while tiles are still coming: the metric grid keeps the map readable.
    if (anyMissing) drawGrid(p);
    drawTrack(p);
    drawRoute(p);
    drawVehicle(p);
    drawScaleAndNorth(p);
}

void MapView::drawTiles(QPainter& p, bool& anyMissing) {
    anyMissing = false;
    const WorldPoint c = centreWorld();
    const double left = c.x - width() / 2.0, top = c.y - height() / 2.0;
    // floor() matters for negative edges: a left edge just below zero must give column -1, while a
    // plain cast would give 0 and leave a strip undrawn.
    const int64_t x0 = static_cast<int64_t>(std::floor(left / kTileSize));
    const int64_t y0 = static_cast<int64_t>(std::floor(top / kTileSize));
    const int64_t x1 = static_cast<int64_t>(std::floor((left + width()) / kTileSize));
    const int64_t y1 = static_cast<int64_t>(std::floor((top + height()) / kTileSize));
    for (int64_t ty = y0; ty <= y1; ++ty)
        for (int64_t tx = x0; tx <= x1; ++tx) {
            TileId id{zoom_, tx, ty};
            // The id is normalised for the lookup, but the target below uses the raw tx and ty, so
            // a tile seen across the date line lands where it is visible. A rejected id does not
            // count as missing, so it does not bring up the grid.
            if (!normaliseTile(id)) continue;
            const QImage img = tiles_.tile(id);
            if (img.isNull()) {
                anyMissing = true;
                continue;
            }
            const QRectF target(static_cast<double>(tx * kTileSize) - left, static_cast<double>(ty * kTileSize) - top,
                                kTileSize, kTileSize);
            p.drawImage(target, img);
        }
}

// Lines every `step` metres east and north of the centre's grid origin, labelled in metres
// from the vehicle's home (or the view's centre when there is none).
void MapView::drawGrid(QPainter& p) {
    const double mpp = metresPerPixel(centre_.lat, zoom_);
    // Asks for a round length near 100 pixels of ground; at 0.5 m per pixel that is
    // niceLength(50). The scale is the one at the centre's latitude, so spacing is less exact far
    // north or south of it.
    gridMetres_ = niceLength(mpp * 100.0);
    // A step of zero would keep the loops below from ever advancing.
    if (gridMetres_ <= 0) return;
    const double stepPx = gridMetres_ / mpp;
    const LatLon origin = track_.home().value_or(centre_);
    const QPointF o = toScreen(origin);
    p.setPen(QPen(kGridColour, 1));
    QFont f = font();
    f.setPointSizeF(7.5);
    p.setFont(f);
    // Finds the grid line at or just left of the widget. With the origin at x = 250 and a step of
    // 100, ceil(2.5) is 3, so lines start at -50 and one falls exactly on 250.
    const double firstX = o.x() - std::ceil(o.x() / stepPx) * stepPx;
    for (double x = firstX; x <= width(); x += stepPx) {
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
        // Rounded to a whole step count, so the small errors that build up in x do not reach the
        // label. In that example x = 50 gives -2, two steps west of the origin.
        const long n = std::lround((x - o.x()) / stepPx);
        p.drawText(QPointF(x + 2, 12), QStringLiteral("%1 m").arg(static_cast<double>(n) * gridMetres_));
    }
    const double firstY = o.y() - std::ceil(o.y() / stepPx) * stepPx;
    for (double y = firstY; y <= height(); y += stepPx) {
        p.drawLine(QPointF(0, y), QPointF(width(), y));
        // Subtracted the other way round than for x, because screen y grows downwards and north is
        // to count as positive.
        const long n = std::lround((o.y() - y) / stepPx);
        p.drawText(QPointF(2, y - 2), QStringLiteral("%1 m").arg(static_cast<double>(n) * gridMetres_));
    }
}

void MapView::drawTrack(QPainter& p) {
    if (track_.size() >= 2) {
        // Points closer than a pixel to the last one drawn add nothing to the picture; a long
        // hover would otherwise cost thousands of segments.
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(track_.size()));
        line << toScreen(track_.at(0));
        for (std::size_t i = 1; i < track_.size(); ++i) {
            const QPointF s = toScreen(track_.at(i));
            const QPointF d = s - line.back();
            // Distance is measured from the last point kept, not the previous sample, so slow
            // creep adds up until it is drawn: samples one pixel apart in a row keep every second
            // one. The newest sample is kept whatever its distance, so the line ends at the latest
            // position.
            if (std::abs(d.x()) + std::abs(d.y()) >= 2.0 || i + 1 == track_.size()) line << s;
        }
        // A plain one-pixel line: a wide or smoothed polyline of thousands of segments costs
        // several frames' time in the raster engine, this one a fraction of one.
        p.save();
        // Changed between save() and restore(), so the home mark, route and vehicle drawn later
        // stay smooth.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kTrackColour, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
        p.restore();
    }
    if (const auto home = track_.home()) {
        const QPointF h = toScreen(*home);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(60, 200, 90));
        p.drawRect(QRectF(h.x() - 6, h.y() - 6, 12, 12));
        p.drawText(h + QPointF(8, -8), QStringLiteral("H"));
    }
}

void MapView::drawRoute(QPainter& p) {
    const auto& pts = route_.points();
    if (pts.size() >= 2) {
        QPolygonF legs;
        legs.reserve(static_cast<qsizetype>(pts.size()));
        // The legs are drawn before the discs, which then cover the line ends and keep the numbers
        // readable.
        for (const Waypoint& w : pts) legs << toScreen(w.pos);
        p.setPen(QPen(kRouteColour, 2.5));
        p.drawPolyline(legs);
    }
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(8);
    p.setFont(f);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const QPointF s = toScreen(pts[i].pos);
        const bool sel = selected_ && *selected_ == i;
        p.setPen(QPen(sel ? Qt::red : Qt::black, sel ? 2.5 : 1.5));
        p.setBrush(kRouteColour);
        // A radius of 9 stays inside the 10-pixel pick radius, so a press on the disc finds its
        // waypoint.
        p.drawEllipse(s, 9, 9);
        p.setPen(Qt::white);
        p.drawText(QRectF(s.x() - 9, s.y() - 9, 18, 18), Qt::AlignCenter, QString::number(i + 1));
    }
}

void MapView::drawVehicle(QPainter& p) {
    const auto fix = track_.latest();
    if (!fix || fix->status == 0) return;
    const QPointF s = toScreen(fix->pos);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(kTrackColour);
    p.drawEllipse(s, 8, 8);
    if (const auto b = track_.homeBearing(); b && track_.homeDistance().value_or(0) > 0.5) {
        // A line pointing the way home.
        const double r = *b * std::numbers::pi / 180.0;
        p.setPen(QPen(QColor(60, 200, 90), 2));
        p.drawLine(s, s + QPointF(std::sin(r) * 30, -std::cos(r) * 30));
    }
}

void MapView::drawScaleAndNorth(QPainter& p) {
    const double mpp = metresPerPixel(centre_.lat, zoom_);
    scaleMetres_ = niceLength(mpp * 120.0);
    // The bar is as long as the rounded length needs, not a fixed 120 pixels: 50 m at 0.5 m per
    // pixel is drawn 100 pixels long.
    const double px = scaleMetres_ / mpp;
    const QPointF a(12, height() - 16), b(12 + px, height() - 16);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(a, b);
    p.drawLine(a, a - QPointF(0, 6));
    p.drawLine(b, b - QPointF(0, 6));
    const QString label = scaleMetres_ >= 1000 ? QStringLiteral("%1 km").arg(scaleMetres_ / 1000)
                                               : QStringLiteral("%1 m").arg(scaleMetres_);
    QFont f = font();
    f.setPointSizeF(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(a + QPointF(0, -9), label);

    const QPointF n(width() - 24, 36);
    QPainterPath arrow;
    arrow.moveTo(n + QPointF(0, -20));
    arrow.lineTo(n + QPointF(8, 4));
    arrow.lineTo(n);
    arrow.lineTo(n + QPointF(-8, 4));
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    p.drawText(QRectF(n.x() - 10, n.y() + 4, 20, 16), Qt::AlignCenter, QStringLiteral("N"));
}

// ---- mouse and keys -----------------------------------------------------------------------

void MapView::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const QPointF at = e->position();
    if (e->button() == Qt::RightButton) {
        if (const auto i = waypointAt(at)) {
            route_.remove(*i);
            // After a removal the old index could name a different waypoint, so the selection is
            // dropped even if another one was selected.
            select(std::nullopt);
            update();
            emit routeEdited();
        }
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    pressAt_ = lastAt_ = at;
    pressCentre_ = centreWorld();
    // Fixed at the press, so a drag that passes over other waypoints keeps moving the one it began
    // on.
    dragIndex_ = waypointAt(at);
    if (dragIndex_) select(dragIndex_);
    drag_ = Drag::Pending;
}

void MapView::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    if (drag_ == Drag::Pending) {
        const QPointF d = at - pressAt_;
        // A move of 3 by 2 pixels is 3.6 long and still counts as a click; 3 by 3 is 4.2 and
        // starts a drag. Once started, a drag stays one even if the pointer returns.
        if (std::hypot(d.x(), d.y()) < kDragThreshold) return;
        drag_ = dragIndex_ ? Drag::Waypoint : Drag::Pan;
    }
    if (drag_ == Drag::Waypoint && dragIndex_) {
        // A refused move leaves the route as it was, so nothing is repainted or signalled.
        if (route_.move(*dragIndex_, toLatLon(at))) {
            update();
            emit routeEdited();
        }
    } else if (drag_ == Drag::Pan) {
        const QPointF d = at - pressAt_;
        // Worked out from the centre at the press rather than from the last move, so rounding does
        // not build up. Dragging 100 pixels right lowers the centre's x by 100, which shifts the
        // map right with the pointer.
        centre_ = unproject({pressCentre_.x - d.x(), pressCentre_.y - d.y()}, zoom_);
        update();
        emit viewChanged();
    }
    lastAt_ = at;
}

void MapView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Still Pending means the pointer never passed the threshold, so this was a click. On a
    // waypoint the press has already selected it, and nothing is added.
    if (drag_ == Drag::Pending && !dragIndex_) {
        Waypoint w;
        w.pos = toLatLon(e->position());
        if (!route_.empty()) {
            // A new waypoint takes the altitude and speed of the last one; the first keeps the
            // defaults of Waypoint.
            w.altitude = route_.points().back().altitude;
            w.speed = route_.points().back().speed;
        }
        if (route_.append(w)) {
            select(route_.size() - 1);
            update();
            emit routeEdited();
        }
    }
    drag_ = Drag::None;
    dragIndex_.reset();
}

void MapView::wheelEvent(QWheelEvent* e) {
    // One wheel notch is 120 units, so 240 moves two levels and anything under 120 moves none.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0) return;
    // Keep the point under the pointer where it is.
    const QPointF at = e->position();
    // Must be read before zoom_ changes, because toLatLon() uses it.
    const LatLon under = toLatLon(at);
    zoom_ = std::clamp(zoom_ + steps, kMinZoom, kMaxZoom);
    const WorldPoint w = project(under, zoom_);
    // This is toScreen() solved for the centre. In a view 800 wide with the pointer at 600 and the
    // point at world x 5000, the centre goes to 4800, which puts the point back under the pointer.
    centre_ = unproject({w.x - (at.x() - width() / 2.0), w.y - (at.y() - height() / 2.0)}, zoom_);
    update();
    emit viewChanged();
}

void MapView::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && selected_) {
        route_.remove(*selected_);
        select(std::nullopt);
        update();
        emit routeEdited();
        return;
    }
    // Equal is accepted too, as it shares a key with plus on many keyboards and so works without
    // Shift.
    if (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal) return setZoom(zoom_ + 1);
    if (e->key() == Qt::Key_Minus) return setZoom(zoom_ - 1);
    QWidget::keyPressEvent(e);
}

}  // namespace zyr::route
