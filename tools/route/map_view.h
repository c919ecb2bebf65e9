// The map: north up, spherical Mercator at whole zoom levels. Draws the tiles when a tile
// server is set (and a metric grid where a tile is missing, or everywhere offline), the
// vehicle's track, home and position, the waypoints with their legs, a scale bar and a
// north mark.
//
// Mouse: a click on empty map adds a waypoint; dragging a waypoint moves it; dragging empty
// map pans; the wheel zooms about the pointer; a right click on a waypoint deletes it. The
// Delete key deletes the selected waypoint.
#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

#include "route/geo.h"

namespace zyr::route {

class Route;
class TileCache;
class VehicleTrack;

class MapView : public QWidget {
    Q_OBJECT
public:
    MapView(Route& route, const VehicleTrack& track, TileCache& tiles, QWidget* parent = nullptr);

    LatLon centre() const { return centre_; }
    int zoom() const { return zoom_; }
    void setCentre(LatLon c);
    void setZoom(int z);

    // Screen position of a point, and the point under a screen position.
    QPointF toScreen(LatLon p) const;
    LatLon toLatLon(QPointF screen) const;

    // The waypoint drawn under a screen position, if any.
    std::optional<std::size_t> waypointAt(QPointF screen) const;
    std::optional<std::size_t> selected() const { return selected_; }
    void select(std::optional<std::size_t> index);

    // The scale bar's length in metres and in pixels, as last drawn.
    double scaleMetres() const { return scaleMetres_; }
    double gridMetres() const { return gridMetres_; }

signals:
    // The route was changed by the mouse or the keyboard.
    void routeEdited();
    void selectionChanged();
    void viewChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    WorldPoint centreWorld() const { return project(centre_, zoom_); }
    void drawTiles(class QPainter& p, bool& anyMissing);
    void drawGrid(QPainter& p);
    void drawTrack(QPainter& p);
    void drawRoute(QPainter& p);
    void drawVehicle(QPainter& p);
    void drawScaleAndNorth(QPainter& p);

    Route& route_;
    const VehicleTrack& track_;
    TileCache& tiles_;
    LatLon centre_{0, 0};
    int zoom_ = 17;
    std::optional<std::size_t> selected_;

    enum class Drag { None, Pending, Pan, Waypoint };
    Drag drag_ = Drag::None;
    QPointF pressAt_;
    QPointF lastAt_;
    WorldPoint pressCentre_;
    std::optional<std::size_t> dragIndex_;
    double scaleMetres_ = 0.0;
    double gridMetres_ = 0.0;
};

}  // namespace zyr::route
