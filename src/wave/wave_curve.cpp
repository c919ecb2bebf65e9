#include "wave/wave_curve.h"

#include <algorithm>
#include <cmath>

#include "protocol/number_text.h"

using zyr::wave::MinMax;
using zyr::wave::WavePoint;

namespace {

// The dense curves of one plot are filled into one shared image and laid onto the plot's
// buffer in one go: the raster engine fills a one-pixel column a row at a time, a call and
// a cache miss per pixel, while here all curves are filled a band of rows at a time, which
// stays in the cache (fillRects), and twenty curves cost one blend of the covered area.
// Consecutive curves of a layer are collected; they are laid down before anything else is
// drawn on that layer, so curves still cover one another in their order.
class CurveCanvas : public QObject {
public:
    static constexpr const char* kName = "waveCurveCanvas";
    explicit CurveCanvas(QObject* plot) : QObject(plot) { setObjectName(QString::fromLatin1(kName)); }

    static CurveCanvas* of(QCustomPlot* plot, bool create) {
        if (!plot) return nullptr;
        auto* c = static_cast<CurveCanvas*>(
            plot->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
        if (!c && create) c = new CurveCanvas(plot);
        return c;
    }

    bool pending() const { return !dirty_.isEmpty(); }
    const QPainter* painter() const { return painter_; }

    // Adds a curve's rectangles, cut to the painter's clip, to what the next flush lays down.
    void add(QPainter* painter, const std::vector<zyr::wave::PixelRect>& rects, QColor color) {
        const QPaintDevice* device = painter->device();
        const QSize size(device->width(), device->height());
        if (image_.size() != size) {
            image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
            image_.fill(Qt::transparent);
            dirty_ = QRect();
            used_ = 0;
        }
        QRect clip = image_.rect();
        if (painter->hasClipping()) clip &= painter->clipBoundingRect().toAlignedRect();
        if (clip.isEmpty() || rects.empty()) return;
        QRect bounds;
        for (const zyr::wave::PixelRect& r : rects) bounds |= QRect(r.x, r.top, r.width, r.height);
        bounds &= clip;
        if (bounds.isEmpty()) return;
        if (used_ == curves_.size()) curves_.emplace_back();
        Curve& c = curves_[used_++];
        c.rects = rects;
        c.value = color.rgba();
        c.clip = {clip.x(), clip.y(), clip.width(), clip.height()};
        dirty_ |= bounds;
        painter_ = painter;
    }

    // Lays the added curves onto `painter`'s device, in their order, and empties the image.
    void flush(QPainter* painter) {
        if (!pending()) return;
        fills_.clear();
        for (std::size_t i = 0; i < used_; ++i)
            fills_.push_back({&curves_[i].rects, curves_[i].value, curves_[i].clip});
        zyr::wave::fillRects(reinterpret_cast<uint32_t*>(image_.bits()), image_.bytesPerLine() / 4, fills_);
        painter->save();
        painter->setClipping(false);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->drawImage(dirty_.topLeft(), image_, dirty_);
        painter->restore();
        for (int y = dirty_.top(); y <= dirty_.bottom(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image_.scanLine(y));
            std::fill(row + dirty_.left(), row + dirty_.right() + 1, 0u);
        }
        drop();
    }

    // Forgets the added curves without drawing them (they were added for another painting).
    void drop() {
        used_ = 0;
        dirty_ = QRect();
        painter_ = nullptr;
    }

private:
    struct Curve {
        std::vector<zyr::wave::PixelRect> rects;
        uint32_t value = 0;
        zyr::wave::PixelRect clip{};
    };
    QImage image_;  // transparent outside a flush
    QRect dirty_;
    const QPainter* painter_ = nullptr;
    std::vector<Curve> curves_;  // the first used_ are waiting; kept for their capacity
    std::size_t used_ = 0;
    std::vector<zyr::wave::RectFill> fills_;
};

}  // namespace

WaveCurve::WaveCurve(QCPAxis* keyAxis, QCPAxis* valueAxis, const zyr::wave::WaveStore* store)
    : QCPAbstractPlottable(keyAxis, valueAxis), store_(store) {}

bool WaveCurve::nextDrawnIsCurve() const {
    QCPLayer* l = layer();
    if (!l) return false;
    const QList<QCPLayerable*> children = l->children();
    for (qsizetype i = children.indexOf(const_cast<WaveCurve*>(this)) + 1; i > 0 && i < children.size(); ++i)
        if (children[i]->realVisibility()) return qobject_cast<WaveCurve*>(children[i]) != nullptr;
    return false;
}

void WaveCurve::draw(QCPPainter* painter) {
    QCPAxis* keyAxis = mKeyAxis.data();
    QCPAxis* valueAxis = mValueAxis.data();
    filled_ = 0;
    CurveCanvas* canvas = CurveCanvas::of(mParentPlot, false);
    // Curves filled for a painting that is gone are not drawn into this one.
    if (canvas && canvas->pending() && canvas->painter() != painter) canvas->drop();
    if (!keyAxis || !valueAxis || store_->empty()) {
        line_.clear();
        lineKey_ = {};
        if (canvas) canvas->flush(painter);
        return;
    }
    const QCPRange range = keyAxis->range();
    const int columns = std::max(1, keyAxis->axisRect()->width());
    // The same points on the same axes give the same line and the same columns: a repaint
    // for anything else (the legend, a resize of another widget, a paused chart) reuses them.
    const QCPRange values = valueAxis->range();
    const LineKey key{store_->revision(),
                      range.lower,
                      range.upper,
                      values.lower,
                      values.upper,
                      keyAxis->coordToPixel(range.lower),
                      keyAxis->coordToPixel(range.upper),
                      valueAxis->coordToPixel(values.lower),
                      valueAxis->coordToPixel(values.upper),
                      columns,
                      clipRect(),
                      drawAll_,
                      keyAxis->scaleType() == QCPAxis::stLogarithmic,
                      valueAxis->scaleType() == QCPAxis::stLogarithmic,
                      true};
    if (!(key == lineKey_)) {
        zyr::wave::decimate(*store_, range.lower, range.upper, columns, drawAll_, line_);
        lineKey_ = key;
        rectsValid_ = false;
    }

    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    applyDefaultAntialiasingHint(painter);
    // A dense envelope (more points than pixel columns) fills its columns anyway; smoothing
    // it only costs time.
    const bool dense = line_.size() > static_cast<std::size_t>(columns);
    if (dense) painter->setAntialiasing(false);
    // A thin solid line on a raster device is filled column by column instead (see
    // ColumnRuns); wider or dashed pens and vector exports (PDF) keep the polyline. An
    // opaque colour on an unscaled device goes through the shared image.
    const bool runs = dense && mPen.style() == Qt::SolidLine && mPen.widthF() <= 1 && painter->paintEngine() &&
                      painter->paintEngine()->type() == QPaintEngine::Raster;
    const bool shared = runs && mPen.color().alpha() == 255 && painter->device()->devicePixelRatio() == 1 &&
                        painter->transform().isIdentity() &&
                        painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    // What this curve paints by itself goes over the curves filled before it.
    if (!shared && canvas) canvas->flush(painter);

    // The line holds column extremes, not points in their order, where it was reduced.
    const bool reduced = !drawAll_;
    QVector<QPointF> all;
    if (!(runs && rectsValid_ && !labels_)) {
        rectsValid_ = false;
        pixels_.clear();
        pixels_.reserve(static_cast<qsizetype>(line_.size()));
        if (runs) {
            const QRect clip = clipRect();
            runs_.reset(clip.left(), clip.width(), clip.top() - 1, clip.bottom() + 1);
        }
        // A value that is not a number breaks the line.
        auto flush = [&] {
            if (runs) {
                runPoints_.clear();
                for (const QPointF& px : std::as_const(pixels_)) runPoints_.push_back({px.x(), px.y()});
                if (reduced)
                    runs_.addEnvelope(runPoints_.data(), runPoints_.size());
                else
                    runs_.addPolyline(runPoints_.data(), runPoints_.size());
            } else if (pixels_.size() > 1) {
                painter->drawPolyline(pixels_.constData(), static_cast<int>(pixels_.size()));
            } else if (pixels_.size() == 1) {
                painter->drawPoint(pixels_.front());
            }
        };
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
        if (runs) {
            runs_.rects(rects_);
            rectsValid_ = true;
        }
    }
    if (runs) filled_ = rects_.size();
    if (shared) {
        canvas = CurveCanvas::of(mParentPlot, true);
        canvas->add(painter, rects_, mPen.color());
        // Laid down now unless the next thing drawn on the layer is a curve, which adds to
        // the image or lays it down before it draws.
        if (labels_ || !nextDrawnIsCurve()) canvas->flush(painter);
    } else if (runs) {
        qrects_.resize(static_cast<qsizetype>(rects_.size()));
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            const zyr::wave::PixelRect& r = rects_[i];
            qrects_[static_cast<qsizetype>(i)] = QRect(r.x, r.top, r.width, r.height);
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(mPen.color());
        painter->drawRects(qrects_.constData(), static_cast<int>(qrects_.size()));
        painter->setPen(mPen);
        painter->setBrush(Qt::NoBrush);
    }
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

// Returns the distance from the pointer to the curve in pixels, or -1 when there is nothing to
// hit. The details argument is left untouched.
double WaveCurve::selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const {
    if ((onlySelectable && mSelectable == QCP::stNone) || store_->empty()) return -1;
    QCPAxis* keyAxis = mKeyAxis.data();
    QCPAxis* valueAxis = mValueAxis.data();
    if (!keyAxis || !valueAxis || !keyAxis->axisRect()->rect().contains(pos.toPoint())) return -1;
    const double tol = mParentPlot->selectionTolerance();
    double k0 = keyAxis->pixelToCoord(pos.x() - tol), k1 = keyAxis->pixelToCoord(pos.x() + tol);
    // On a reversed axis the left pixel has the larger coordinate, and the searches below need the
    // bounds in order.
    if (k0 > k1) std::swap(k0, k1);
    const auto& s = *store_;
    std::size_t a = s.lowerBound(k0), b = s.upperBound(k1);
    // One more point on each side brings in a segment that crosses the pointer while both its ends
    // lie outside the span. With points at x 0 and 100 and the pointer at 50, the span alone holds
    // none.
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
        // A segment that touches a value that is not a number has no finite distance and is passed
        // over.
        if (std::isfinite(d) && (best < 0 || d < best)) best = d;
    }
    // One point is left when the store holds just one or the pointer lies beyond either end of the
    // data. There is no segment then, so the distance to the point itself counts.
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
    // The default range stands for no restriction, so the whole store is searched.
    if (inKeyRange == QCPRange())
        mm = store_->minMax(0, store_->size());
    else
        mm = store_->valueRange(inKeyRange.lower, inKeyRange.upper);
    foundRange = mm.valid();
    return foundRange ? QCPRange(mm.min, mm.max) : QCPRange();
}
