#include "route/route_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "protocol/number_text.h"
#include "route/map_view.h"
#include "route/planner_link.h"
#include "route/route_file.h"
#include "route/tile_cache.h"
#include "route/tile_source.h"

namespace zyr::route {

namespace {

QString metresText(double m) {
    // 850 gives 850.0 m and 1234 gives 1.23 km.
    return m >= 1000 ? QStringLiteral("%1 km").arg(m / 1000, 0, 'f', 2) : QStringLiteral("%1 m").arg(m, 0, 'f', 1);
}

}  // namespace

RouteWindow::RouteWindow(const RouteWindowOptions& options, QWidget* parent) : QMainWindow(parent), options_(options) {
    setObjectName(QStringLiteral("RouteWindow"));
    setWindowTitle(tr("ZYR 航线规划"));
    resize(1100, 720);
    tiles_ = new TileCache(options.cacheDir, this);
    tiles_->setDiskLimit(options.diskCacheBytes);
    tiles_->setUrlTemplate(options.tileTemplate);
    lbl_cache = new QLabel(this);
    lbl_cache->setObjectName(QStringLiteral("lbl_cache"));
    statusBar()->addPermanentWidget(lbl_cache);
    connect(tiles_, &TileCache::diskUsageChanged, this, &RouteWindow::showCacheSize);
    showCacheSize(tiles_->diskUsed());
    map_ = new MapView(route_, track_, *tiles_, this);
    map_->setCentre(options.startCentre);
    setCentralWidget(map_);
    buildActions();
    buildSidePanel();
    connect(map_, &MapView::routeEdited, this, [this] {
        refreshTable();
        routeChanged();
    });
    connect(map_, &MapView::selectionChanged, this, [this] {
        if (const auto s = map_->selected()) tbl_waypoints->selectRow(static_cast<int>(*s));
    });

    link_ = new PlannerLink(this);
    connect(link_, &PlannerLink::fixReceived, this, &RouteWindow::showFix);
    if (!options.socketName.isEmpty() && !link_->listen(options.socketName))
        statusBar()->showMessage(tr("无法接收飞行器位置：%1").arg(link_->errorString()));
    lbl_vehicle->setText(tr("飞行器：等待地面站转发 GPS 数据"));
    refreshTable();
    tilesInUse();
}

QString RouteWindow::plainHttpWarning() {
    return tr("注意：瓦片地址使用明文 http，飞行器的位置会随瓦片请求泄露，建议改用 https");
}

// Said once: a plain-http server, or anyone on the way to it, sees which tiles are asked
// for, and so where the vehicle is.
void RouteWindow::tilesInUse() {
    if (!tiles_->plainHttp() || httpWarned_) return;
    httpWarned_ = true;
    statusBar()->showMessage(plainHttpWarning());
    qWarning("%s", qPrintable(plainHttpWarning()));
}

void RouteWindow::showCacheSize(qint64 bytes) {
    const auto mb = [](qint64 b) { return QString::number(static_cast<double>(b) / 1e6, 'f', 1); };
    lbl_cache->setText(tr("瓦片缓存 %1 / %2 MB").arg(mb(bytes), mb(tiles_->diskLimit())));
}

void RouteWindow::buildActions() {
    QToolBar* bar = addToolBar(tr("文件"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->addAction(tr("打开航线"), this, [this] {
        // Opening replaces the waypoints: unsaved ones get the close's question first.
        if (!unsavedMayGo()) return;
        const QString path = QFileDialog::getOpenFileName(this, tr("打开航线"), {}, tr("航线 (*.json)"));
        if (!path.isEmpty() && !loadRoute(path)) QMessageBox::warning(this, tr("打开航线"), lastError_);
    });
    bar->addAction(tr("保存航线"), this, [this] { saveAs(); });
    bar->addAction(tr("导出 KML"), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, tr("导出 KML"), QStringLiteral("route.kml"),
                                                          QStringLiteral("KML (*.kml)"));
        if (!path.isEmpty() && !exportKml(path)) QMessageBox::warning(this, tr("导出 KML"), lastError_);
    });
    bar->addSeparator();
    bar->addWidget(new QLabel(tr(" 地图瓦片地址："), bar));
    edt_tiles = new QLineEdit(tiles_->urlTemplate(), bar);
    edt_tiles->setObjectName(QStringLiteral("edt_tiles"));
    edt_tiles->setPlaceholderText(tr("留空＝离线网格；例如 https://瓦片服务器/{z}/{x}/{y}.png"));
    edt_tiles->setMinimumWidth(320);
    bar->addWidget(edt_tiles);
    connect(edt_tiles, &QLineEdit::editingFinished, this, [this] {
        const std::string problem = tileTemplateProblem(edt_tiles->text().trimmed().toStdString());
        if (!problem.empty() || !tiles_->setUrlTemplate(edt_tiles->text())) {
            statusBar()->showMessage(tr("瓦片地址不可用：%1").arg(QString::fromStdString(problem)));
            return;
        }
        statusBar()->showMessage(tiles_->enabled() ? tr("地图瓦片：%1").arg(tiles_->urlTemplate())
                                                   : tr("离线：显示米制网格"));
        tilesInUse();
    });
    chk_follow = new QCheckBox(tr("跟随飞行器"), bar);
    chk_follow->setObjectName(QStringLiteral("chk_follow"));
    chk_follow->setChecked(true);
    bar->addWidget(chk_follow);
    bar->addSeparator();
    bar->addAction(tr("帮助"), this, [this] { QMessageBox::information(this, tr("航线规划帮助"), helpText()); });
}

void RouteWindow::buildSidePanel() {
    auto* dock = new QDockWidget(tr("航点"), this);
    dock->setObjectName(QStringLiteral("dock_waypoints"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto* panel = new QWidget(dock);
    auto* v = new QVBoxLayout(panel);
    tbl_waypoints = new QTableWidget(0, 5, panel);
    tbl_waypoints->setObjectName(QStringLiteral("tbl_waypoints"));
    tbl_waypoints->setHorizontalHeaderLabels({tr("纬度"), tr("经度"), tr("高度 m"), tr("速度 m/s"), tr("航段")});
    tbl_waypoints->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbl_waypoints->setSelectionMode(QAbstractItemView::SingleSelection);
    tbl_waypoints->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tbl_waypoints->setMinimumWidth(380);
    connect(tbl_waypoints, &QTableWidget::cellChanged, this, &RouteWindow::tableEdited);
    connect(tbl_waypoints, &QTableWidget::itemSelectionChanged, this, [this] {
        const auto rows = tbl_waypoints->selectionModel()->selectedRows();
        map_->select(rows.isEmpty() ? std::nullopt
                                    : std::optional<std::size_t>(static_cast<std::size_t>(rows.first().row())));
    });
    v->addWidget(tbl_waypoints, 1);
    auto* buttons = new QHBoxLayout;
    auto* del = new QPushButton(tr("删除航点"), panel);
    del->setObjectName(QStringLiteral("btn_delete"));
    connect(del, &QPushButton::clicked, this, [this] {
        if (const auto s = map_->selected(); s && route_.remove(*s)) {
            map_->select(std::nullopt);
            refreshTable();
            routeChanged();
        }
    });
    auto* clear = new QPushButton(tr("清空航线"), panel);
    clear->setObjectName(QStringLiteral("btn_clear_route"));
    connect(clear, &QPushButton::clicked, this, [this] {
        const bool hadPoints = !route_.empty();
        route_.clear();
        map_->select(std::nullopt);
        refreshTable();
        if (hadPoints) routeChanged();
    });
    buttons->addWidget(del);
    buttons->addWidget(clear);
    v->addLayout(buttons);
    lbl_total = new QLabel(panel);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    v->addWidget(lbl_total);
    lbl_vehicle = new QLabel(panel);
    lbl_vehicle->setObjectName(QStringLiteral("lbl_vehicle"));
    lbl_vehicle->setWordWrap(true);
    v->addWidget(lbl_vehicle);
    dock->setWidget(panel);
    addDockWidget(Qt::RightDockWidgetArea, dock);
}

void RouteWindow::refreshTable() {
    // Without this flag each setItem() would reach tableEdited() and write the displayed text back
    // into the route. Numbers are shown with six significant digits, so an altitude of 123.4567
    // would turn into 123.457 just by being listed.
    filling_ = true;
    const auto& pts = route_.points();
    tbl_waypoints->setRowCount(static_cast<int>(pts.size()));
    for (int r = 0; r < static_cast<int>(pts.size()); ++r) {
        const Waypoint& w = pts[static_cast<std::size_t>(r)];
        // Seven decimals of a degree are about a centimetre of latitude. The cells are for display
        // only; saving uses the values in the route.
        const QString cells[] = {QString::number(w.pos.lat, 'f', 7), QString::number(w.pos.lon, 'f', 7),
                                 QString::number(w.altitude), QString::number(w.speed),
                                 metresText(route_.legMetres(static_cast<std::size_t>(r)))};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Position is edited on the map; altitude and speed here.
            if (c != 2 && c != 3) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The table owns its items and deletes the one being replaced, so no pointer to an
            // item may be kept across a refresh.
            tbl_waypoints->setItem(r, c, item);
        }
    }
    filling_ = false;
    refreshTotals();
    map_->update();
}

void RouteWindow::refreshTotals() {
    const double t = route_.totalSeconds();
    lbl_total->setText(tr("航点 %1 个，总距离 %2，预计飞行 %3 分 %4 秒")
                           .arg(route_.size())
                           .arg(metresText(route_.totalMetres()))
                           .arg(static_cast<long>(t) / 60)
                           .arg(static_cast<long>(t) % 60));
}

// Only the edited cell and the totals are rewritten: the item that reports the change must
// outlive the report.
void RouteWindow::tableEdited(int row, int column) {
    if (filling_ || row < 0 || column < 2 || column > 3) return;
    QTableWidgetItem* item = tbl_waypoints->item(row, column);
    bool ok = false;
    const double v = item->text().toDouble(&ok);
    const auto i = static_cast<std::size_t>(row);
    const bool accepted = ok && (column == 2 ? route_.setAltitude(i, v) : route_.setSpeed(i, v));
    if (!accepted)
        statusBar()->showMessage(
            tr("数值超出范围：高度 %1 … %2 m，速度 0 … %3 m/s").arg(kMinAltitude).arg(kMaxAltitude).arg(kMaxSpeed));
    if (accepted) routeChanged();
    const Waypoint& w = route_.points()[i];
    filling_ = true;
    item->setText(QString::number(column == 2 ? w.altitude : w.speed));
    filling_ = false;
    refreshTotals();
}

namespace {
QString fixed(double v, int decimals) { return QString::fromStdString(zyr::fixedText(v, decimals)); }
}  // namespace

void RouteWindow::showFix(const GpsFix& fix) {
    track_.add(fix);
    QString text = tr("飞行器：卫星 %1 颗，%2").arg(fix.satellites).arg(fix.status ? tr("已定位") : tr("未定位"));
    if (fix.status) {
        text += tr("\n纬度 %1，经度 %2").arg(fixed(fix.pos.lat, 7), fixed(fix.pos.lon, 7));
        if (const auto b = track_.homeBearing())
            text += tr("\n返航方位 %1°，距家 %2").arg(*b, 0, 'f', 1).arg(metresText(*track_.homeDistance()));
        if (chk_follow->isChecked()) map_->setCentre(fix.pos);
    }
    text += tr("\n飞控返航角 %1°").arg(fixed(static_cast<double>(fix.returnAngle), 2));
    lbl_vehicle->setText(text);
    map_->update();
}

bool RouteWindow::writeFile(const QString& path, const QByteArray& data) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        lastError_ = tr("无法写入 %1：%2").arg(path, f.errorString());
        return false;
    }
    return true;
}

bool RouteWindow::saveRoute(const QString& path) {
    if (!writeFile(path, QByteArray::fromStdString(routeToJson(route_)))) return false;
    routePath_ = path;
    modified_ = false;
    return true;
}

// Asks for the file (the last one offered first); false when cancelled or the write failed.
bool RouteWindow::saveAs() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("保存航线"), routePath_.isEmpty() ? QStringLiteral("route.json") : routePath_, tr("航线 (*.json)"));
    if (path.isEmpty()) return false;
    if (saveRoute(path)) return true;
    QMessageBox::warning(this, tr("保存航线"), lastError_);
    return false;
}

void RouteWindow::routeChanged() { modified_ = true; }

bool RouteWindow::unsavedMayGo() {
    if (!modified_) return true;
    QMessageBox box(QMessageBox::Question, tr("航线规划"), tr("航点已修改，是否保存航线？"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("msg_unsaved"));
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText(tr("保存"));
    box.button(QMessageBox::Discard)->setText(tr("不保存"));
    box.button(QMessageBox::Cancel)->setText(tr("取消"));
    const int answer = box.exec();
    if (answer == QMessageBox::Discard) return true;
    if (answer != QMessageBox::Save) return false;
    // The file it came from, or one the user names now.
    if (routePath_.isEmpty()) return saveAs();
    if (saveRoute(routePath_)) return true;
    QMessageBox::warning(this, tr("保存航线"), lastError_);
    return false;
}

void RouteWindow::closeEvent(QCloseEvent* event) {
    if (unsavedMayGo())
        event->accept();
    else
        event->ignore();
}

bool RouteWindow::exportKml(const QString& path) {
    return writeFile(path,
                     QByteArray::fromStdString(routeToKml(route_, QFileInfo(path).completeBaseName().toStdString())));
}

bool RouteWindow::loadRoute(const QString& path) {
    QFile f(path);
    constexpr qint64 kMaxFile = 16 * 1024 * 1024;
    if (!f.open(QIODevice::ReadOnly)) {
        lastError_ = tr("无法打开 %1：%2").arg(path, f.errorString());
        return false;
    }
    if (f.size() > kMaxFile) {
        lastError_ = tr("文件过大：%1").arg(path);
        return false;
    }
    const QByteArray data = f.readAll();
    const RouteRead r = routeFromJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    if (!r.ok) {
        lastError_ = tr("无法读取航线 %1：%2").arg(path, QString::fromStdString(r.error));
        return false;
    }
    route_ = r.route;
    routePath_ = path;
    modified_ = false;
    map_->select(std::nullopt);
    if (!route_.empty()) map_->setCentre(route_.points().front().pos);
    refreshTable();
    return true;
}

QString RouteWindow::helpText() {
    return tr(
        "航线规划\n\n"
        "地图：在空白处单击添加航点；拖动航点可移动；右键单击航点或选中后按 Delete 删除；"
        "拖动空白处平移，滚轮缩放。右侧表格中可修改每个航点的高度和速度，下方显示总距离和预计飞行时间。\n\n"
        "地图瓦片：在“地图瓦片地址”中填入含 {z}、{x}、{y} "
        "的瓦片地址（您自己的瓦片服务器，或您已接受其使用条款的公共服务器），"
        "瓦片会缓存在本机（默认最多 500 MB，最旧的先删除；状态栏显示当前大小）。"
        "请使用 https 地址：明文 http 会让沿途的人看到您在查看哪里的地图，也就是飞行器的位置。"
        "留空时离线工作，显示以米为单位的网格。\n\n"
        "飞行器：地面站收到的每一帧 GPS 数据都会转发到本程序，显示位置、航迹（最近 10000 个点）、卫星数和返航方位。\n\n"
        "文件：航线可保存为 JSON 文件并重新打开，也可导出为 KML 供其他软件使用。\n\n"
        "注意：本程序只用于规划和查看，不会向飞控发送任何航点或指令。");
}

}  // namespace zyr::route
