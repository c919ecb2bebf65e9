// The route planner's window: the map, the waypoint table with altitude and speed, the
// route's length, the live vehicle's state, and the file and tile-server controls.
#pragma once

#include <QMainWindow>
#include <QString>

#include "route/vehicle_track.h"
#include "route/waypoints.h"

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zyr::route {

class MapView;
class PlannerLink;
class TileCache;

struct RouteWindowOptions {
    QString tileTemplate;                         // "" : offline
    QString cacheDir;                             // where tiles are kept
    QString socketName;                           // where the station's frames arrive; "" : not listening
    qint64 diskCacheBytes = 500ll * 1000 * 1000;  // bound of the tile cache on disk
    LatLon startCentre{0, 0};
};

class RouteWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RouteWindow(const RouteWindowOptions& options, QWidget* parent = nullptr);

    MapView* map() const { return map_; }
    TileCache* tiles() const { return tiles_; }
    PlannerLink* link() const { return link_; }
    Route& route() { return route_; }
    const VehicleTrack& track() const { return track_; }

    // File operations without dialogs (the menu's actions ask for the name and call these).
    // On failure they return false with the reason in lastError().
    bool saveRoute(const QString& path);
    bool loadRoute(const QString& path);
    bool exportKml(const QString& path);
    QString lastError() const { return lastError_; }
    // Waypoints changed since the route was last saved or opened (or since the window opened).
    bool modified() const { return modified_; }
    // The file the route was last saved to or opened from; "" when none.
    QString routePath() const { return routePath_; }

    // A GPS fix from the station.
    void showFix(const GpsFix& fix);

    // The help text shown by the help button.
    static QString helpText();

    QLineEdit* edt_tiles = nullptr;
    QCheckBox* chk_follow = nullptr;
    QTableWidget* tbl_waypoints = nullptr;
    QLabel* lbl_total = nullptr;
    QLabel* lbl_vehicle = nullptr;
    // In the status bar: the tile cache's size on disk and its bound.
    QLabel* lbl_cache = nullptr;

    // Shown once in the status bar when the first plain-http tile address is used.
    static QString plainHttpWarning();

protected:
    // With unsaved waypoints asks to save, discard or cancel; a cancel keeps the window.
    void closeEvent(QCloseEvent* event) override;

private:
    // True when the waypoints may be replaced or dropped: nothing unsaved, or the user saved
    // them or chose to discard them when asked ("打开航线" and closing ask the same question).
    bool unsavedMayGo();
    void buildActions();
    void routeChanged();
    void tilesInUse();
    void showCacheSize(qint64 bytes);
    bool saveAs();
    void buildSidePanel();
    void refreshTable();
    void refreshTotals();
    void tableEdited(int row, int column);
    bool writeFile(const QString& path, const QByteArray& data);

    RouteWindowOptions options_;
    Route route_;
    VehicleTrack track_;
    TileCache* tiles_ = nullptr;
    MapView* map_ = nullptr;
    PlannerLink* link_ = nullptr;
    QString lastError_;
    QString routePath_;
    bool filling_ = false;
    bool modified_ = false;
    bool httpWarned_ = false;
};

}  // namespace zyr::route
