#include "setup/six_face_picture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct V3 {
    double x, y, z;  // body: x forward, y left, z up
};

// Rotation of body axes into the world for each face.
V3 pose(int face, V3 v) {
    switch (face) {
        case 2:
            return {-v.z, v.y, v.x};  // nose up
        case 3:
            return {v.x, -v.z, v.y};  // left side up
        case 4:
            return {v.x, v.z, -v.y};  // right side up
        case 5:
            return {v.z, v.y, -v.x};  // tail up
        case 6:
            return {v.x, -v.y, -v.z};  // upside down
        default:
            return v;  // level
    }
}

// Seen from the front left, a little above: nose towards the viewer's left.
QPointF project(V3 w, double scale, QPointF centre) {
    const double sx = -0.80 * w.x + 0.60 * w.y;
    const double sy = 0.30 * w.x + 0.30 * w.y - 0.95 * w.z;
    return centre + QPointF(sx * scale, sy * scale);
}
// Larger is nearer the viewer.
double depth(V3 w) { return 0.55 * w.x + 0.55 * w.y + 0.4 * w.z; }

struct Face {
    std::vector<V3> points;  // world
    QColor fill;
    QColor line;
};

std::vector<V3> disc(V3 c, double r, double zOff, int n = 20) {
    std::vector<V3> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a), zOff});
    }
    return pts;
}

}  // namespace

QPixmap sixFacePicture(int face, int size) {
    // Pixels for the sharpest screen; the painter still draws in `size` units.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm((QSizeF(size, size) * ratio).toSize());
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = size * 0.28;
    const QPointF centre(size * 0.5, size * 0.45);
    const double lift = 1.1;  // the aircraft's centre above the table

    // The table under the aircraft.
    const double t = 1.4, floor = -lift - 0.05;
    QPolygonF table;
    for (V3 c : {V3{t, t, floor}, V3{t, -t, floor}, V3{-t, -t, floor}, V3{-t, t, floor}})
        table << project(c, scale, centre);
    p.setPen(QColor(150, 120, 90));
    p.setBrush(QColor(222, 200, 170));
    p.drawPolygon(table);

    std::vector<Face> faces;
    auto add = [&](const std::vector<V3>& body, QColor fill, QColor line) {
        Face f{{}, fill, line};
        for (V3 v : body) f.points.push_back(pose(face, v));
        faces.push_back(f);
    };
    const double h = 0.08, a = 0.28;
    // Centre plate: top blue, underside grey.
    add({{a, a, h}, {a, -a, h}, {-a, -a, h}, {-a, a, h}}, QColor(60, 110, 200), Qt::black);
    add({{a, a, -h}, {a, -a, -h}, {-a, -a, -h}, {-a, a, -h}}, QColor(150, 150, 150), Qt::black);
    // Arms and propellers on an X frame.
    for (int i = 0; i < 4; ++i) {
        const double ang = std::numbers::pi / 4 + i * std::numbers::pi / 2;
        const V3 tip{0.95 * std::cos(ang), 0.95 * std::sin(ang), 0};
        const double w = 0.05;
        const V3 side{-std::sin(ang) * w, std::cos(ang) * w, 0};
        add({{side.x, side.y, 0},
             {tip.x + side.x, tip.y + side.y, 0},
             {tip.x - side.x, tip.y - side.y, 0},
             {-side.x, -side.y, 0}},
            QColor(40, 40, 40), QColor(20, 20, 20));
        const bool front = tip.x > 0;
        add(disc(tip, 0.38, 0.12), front ? QColor(230, 80, 60, 170) : QColor(90, 90, 90, 150), QColor(30, 30, 30));
    }
    // Nose arrow on the top plate.
    add({{0.55, 0, h + 0.01}, {0.1, 0.18, h + 0.01}, {0.1, -0.18, h + 0.01}}, QColor(220, 40, 40), Qt::black);

    std::vector<std::pair<double, const Face*>> order;
    for (const Face& f : faces) {
        double d = 0;
        for (V3 v : f.points) d += depth(v);
        order.emplace_back(d / static_cast<double>(f.points.size()), &f);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [d, f] : order) {
        QPolygonF poly;
        for (V3 v : f->points) poly << project(v, scale, centre);
        p.setPen(QPen(f->line, 1.2));
        p.setBrush(f->fill);
        p.drawPolygon(poly);
    }

    // Which way is up, in words the operator knows from the question.
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(std::max(10, size / 12));
    p.setFont(font);
    p.drawText(QRectF(0, size * 0.86, size, size * 0.14), Qt::AlignCenter, QStringLiteral("%1 / 6").arg(face));
    return pm;
}
