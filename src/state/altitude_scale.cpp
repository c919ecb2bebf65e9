#include "state/altitude_scale.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "protocol/number_text.h"
#include "state/state_core.h"

AltitudeScale::AltitudeScale(QWidget* parent) : QWidget(parent) {
    setMinimumWidth(40);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the scale fills its whole rectangle
}

void AltitudeScale::setPosition(double value) {
    if (value != position_) position_ = value, update();
}

void AltitudeScale::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    p.fillRect(rect(), QColor(34, 36, 40));
    if (h < 20 || !std::isfinite(position_)) return;
    const double pxPerUnit = h / span;
    const double mid = h / 2;

    QFont f = font();
    f.setPixelSize(std::clamp(int(w * 0.19), 8, 14));
    p.setFont(f);
    const int lo = int(std::floor(position_ - span / 2)) - 1, hi = int(std::ceil(position_ + span / 2)) + 1;
    for (int v = lo; v <= hi; ++v) {
        const double y = mid - (v - position_) * pxPerUnit;
        const bool major = v % 5 == 0;
        p.setPen(QPen(major ? Qt::white : QColor(200, 200, 200), major ? 1.6 : 1.0));
        p.drawLine(QPointF(w - (major ? w * 0.32 : w * 0.18), y), QPointF(w - 2, y));
        if (major) {
            p.setPen(Qt::white);
            p.drawText(QRectF(2, y - 9, w * 0.62, 18), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
        }
    }
    // Caption and the pointer box with the value.
    p.setPen(QColor(170, 220, 255));
    p.drawText(QRectF(0, 2, w, 16), Qt::AlignCenter, QStringLiteral("ALT"));
    const double bh = std::max(18.0, pxPerUnit * 1.4);
    QPolygonF box;
    box << QPointF(1, mid - bh / 2) << QPointF(w - 12, mid - bh / 2) << QPointF(w - 2, mid)
        << QPointF(w - 12, mid + bh / 2) << QPointF(1, mid + bh / 2);
    p.setPen(QPen(QColor(255, 200, 0), 1.5));
    p.setBrush(QColor(0, 0, 0, 220));
    p.drawPolygon(box);
    QFont bf = f;
    bf.setBold(true);
    p.setFont(bf);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, mid - bh / 2, w - 14, bh), Qt::AlignCenter,
               QString::fromStdString(zyr::fixedText(position_, 1)));
}
