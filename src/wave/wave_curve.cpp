#include "wave/wave_curve.h"

#include <cmath>

#include "protocol/number_text.h"

using zyr::wave::MinMax;
using zyr::wave::WavePoint;

WaveCurve::WaveCurve(QCPAxis* keyAxis, QCPAxis* valueAxis, const zyr::wave::WaveStore* store)
    : QCPAbstractPlottable(keyAxis, valueAxis), store_(store) {}

void WaveCurve::draw(QCPPainter* painter) {
    QCPAxis* keyAxis = mKeyAxis.data();
    QCPAxis* valueAxis = mValueAxis.data();
    if (!keyAxis || !valueAxis || store_->empty()) {
        line_.clear();
        return;
    }
    const QCPRange range = keyAxis->range();
    const int columns = std::max(1, keyAxis->axisRect()->width());
    zyr::wave::decimate(*store_, range.lower, range.upper, columns, drawAll_, line_);

    pixels_.clear();
    pixels_.reserve(static_cast<qsizetype>(line_.size()));
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    applyDefaultAntialiasingHint(painter);
    // A dense envelope (more points than pixel columns) fills its columns anyway; smoothing
    // it only costs time.
    if (line_.size() > static_cast<std::size_t>(columns)) painter->setAntialiasing(false);
    // A value that is not a number breaks the line.
    auto flush = [&] {
        if (pixels_.size() > 1)
            painter->drawPolyline(pixels_.constData(), static_cast<int>(pixels_.size()));
        else if (pixels_.size() == 1)
            painter->drawPoint(pixels_.front());
    };
    QVector<QPointF> all;
    if (labels_) all.reserve(static_cast<qsizetype>(line_.size()));
    for (const WavePoint& p : line_) {
        if (!std::isfinite(p.y)) {
            flush();
            pixels_.clear();
            continue;
        }
        const QPointF px(keyAxis->coordToPixel(p.x), valueAxis->coordToPixel(p.y));
        pixels_.push_back(px);
        if (labels_) all.push_back(px);
    }
    flush();
    if (labels_) drawLabels(painter, all);
}

void WaveCurve::drawLabels(QCPPainter* painter, const QVector<QPointF>& pixels) const {
    QCPAxis* valueAxis = mValueAxis.data();
    const QRect clip = clipRect();
    const QFontMetrics fm(painter->font());
    double nextFree = -1e9;
    int drawn = 0;
    for (const QPointF& px : pixels) {
        if (!clip.contains(px.toPoint())) continue;
        const double value = valueAxis->pixelToCoord(px.y());
        const QString text = QString::fromStdString(zyr::fixedText(value, 2));
        const int w = fm.horizontalAdvance(text) + 6, h = fm.height() + 2;
        // Labels that would overlap the previous one are left out.
        if (px.x() - w / 2.0 < nextFree) continue;
        // Above the point, or below it when there is no room above.
        const bool above = px.y() - 30 - h >= clip.top();
        const QPointF tip(px.x(), above ? px.y() - 30 : px.y() + 30);
        const QRectF box(tip.x() - w / 2.0, above ? tip.y() - h : tip.y(), w, h);
        painter->setPen(mPen.color());
        painter->drawLine(px, tip);
        painter->setBrush(QColor(255, 255, 225));
        painter->drawRect(box);
        painter->setPen(Qt::black);
        painter->drawText(box, Qt::AlignCenter, text);
        painter->setBrush(Qt::NoBrush);
        nextFree = box.right() + 4;
        if (++drawn >= 500) break;
    }
}

void WaveCurve::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    painter->setPen(mPen);
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

double WaveCurve::selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const {
    if ((onlySelectable && mSelectable == QCP::stNone) || store_->empty()) return -1;
    QCPAxis* keyAxis = mKeyAxis.data();
    QCPAxis* valueAxis = mValueAxis.data();
    if (!keyAxis || !valueAxis || !keyAxis->axisRect()->rect().contains(pos.toPoint())) return -1;
    const double tol = mParentPlot->selectionTolerance();
    double k0 = keyAxis->pixelToCoord(pos.x() - tol), k1 = keyAxis->pixelToCoord(pos.x() + tol);
    if (k0 > k1) std::swap(k0, k1);
    const auto& s = *store_;
    std::size_t a = s.lowerBound(k0), b = s.upperBound(k1);
    if (a > 0) --a;
    if (b < s.size()) ++b;
    if (b - a > 64) {
        // Many points under the pointer: the curve covers its vertical extent there.
        const MinMax mm = s.minMax(a, b);
        if (!mm.valid()) return -1;
        const double yTop = valueAxis->coordToPixel(mm.max), yBottom = valueAxis->coordToPixel(mm.min);
        const double lo = std::min(yTop, yBottom), hi = std::max(yTop, yBottom);
        if (pos.y() >= lo && pos.y() <= hi) return 0;
        return std::min(std::abs(pos.y() - lo), std::abs(pos.y() - hi));
    }
    double best = -1;
    for (std::size_t i = a; i + 1 < b; ++i) {
        const QPointF p(keyAxis->coordToPixel(s.x(i)), valueAxis->coordToPixel(s.y(i)));
        const QPointF q(keyAxis->coordToPixel(s.x(i + 1)), valueAxis->coordToPixel(s.y(i + 1)));
        const double d = std::sqrt(QCPVector2D(pos).distanceSquaredToLine(p, q));
        if (std::isfinite(d) && (best < 0 || d < best)) best = d;
    }
    if (b - a == 1) {
        const QPointF p(keyAxis->coordToPixel(s.x(a)), valueAxis->coordToPixel(s.y(a)));
        best = QLineF(p, pos).length();
    }
    return best;
}

QCPRange WaveCurve::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    foundRange = !store_->empty();
    if (!foundRange) return {};
    return QCPRange(store_->firstX(), store_->lastX());
}

QCPRange WaveCurve::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange& inKeyRange) const {
    MinMax mm;
    if (inKeyRange == QCPRange())
        mm = store_->minMax(0, store_->size());
    else
        mm = store_->valueRange(inKeyRange.lower, inKeyRange.upper);
    foundRange = mm.valid();
    return foundRange ? QCPRange(mm.min, mm.max) : QCPRange();
}
