/*
 * Turns raw mouse input on the plot into signals and leaves the response to whoever is connected.
 * A press records the start and may open a rubber band, moves stretch it, and the release decides
 * between a drag, a click on a legend entry or curve, and a context menu. Press, move and release
 * are also passed on to QCustomPlot.
 */
#include "wave/wave_chart.h"

#include <QRubberBand>

#include "wave/wave_curve.h"
#include "wave/wave_legend_item.h"

namespace {
constexpr int kMinDrag = 5;  // pixels a drag must cover to count as a rectangle
}

WaveChart::WaveChart(QWidget* parent) : QCustomPlot(parent) {
    setInteractions(QCP::Interactions());  // the page handles every mouse action itself
    setSelectionRectMode(QCP::srmNone);
    setAutoAddPlottableToLegend(false);
}

// A hidden legend has no hits, and legend items of other types are skipped, so the result carries
// a slot to report.
WaveLegendItem* WaveChart::legendItemAt(const QPointF& pos) const {
    if (!legend || !legend->realVisibility()) return nullptr;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto* item = qobject_cast<WaveLegendItem*>(legend->item(i));
        if (item && item->outerRect().contains(pos.toPoint())) return item;
    }
    return nullptr;
}

WaveCurve* WaveChart::curveAt(const QPointF& pos) const {
    WaveCurve* best = nullptr;
    // Starting at the tolerance makes it the limit: a curve must be strictly nearer than this, and
    // on a tie the earlier one stays.
    double bestDist = selectionTolerance();
    for (int i = 0; i < plottableCount(); ++i) {
        auto* c = qobject_cast<WaveCurve*>(const_cast<WaveChart*>(this)->plottable(i));
        if (!c || !c->visible()) continue;
        // selectTest returns a negative distance when the curve cannot be hit, which must not win
        // as the smallest.
        const double d = c->selectTest(pos, false);
        if (d >= 0 && d < bestDist) {
            bestDist = d;
            best = c;
        }
    }
    return best;
}

void WaveChart::mousePressEvent(QMouseEvent* event) {
    // Recorded for every button, since the release uses it to tell clicks from drags for right
    // clicks too.
    pressPos_ = event->pos();
    // Ctrl is left out so that a Ctrl-click can pick a curve without starting a zoom rectangle.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ControlModifier) &&
        axisRect()->rect().contains(event->pos())) {
        banding_ = true;
        bandOrigin_ = event->pos();
        if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
        // The band is reused between drags; the empty size clears the previous rectangle before it
        // is shown.
        band_->setGeometry(QRect(bandOrigin_, QSize()));
        band_->show();
    }
    QCustomPlot::mousePressEvent(event);
}

void WaveChart::mouseMoveEvent(QMouseEvent* event) {
    // Normalizing keeps the size positive when the drag goes left or up from its origin.
    if (banding_ && band_) band_->setGeometry(QRect(bandOrigin_, event->pos()).normalized());
    QCustomPlot::mouseMoveEvent(event);
}

void WaveChart::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->pos();
    // Sums both directions: a shift of (2, 2) is 4 and still a click, (3, 2) is 5 and is not.
    const bool click = (pos - pressPos_).manhattanLength() < kMinDrag;
    if (banding_) {
        banding_ = false;
        if (band_) band_->hide();
        const QPoint d = pos - bandOrigin_;
        // Direction selects the action. Right and down by at least 5 pixels each zooms; left by at
        // least 5 undoes, whatever the vertical part. A drag of (30, -20) does neither.
        if (d.x() >= kMinDrag && d.y() >= kMinDrag) {
            emit zoomRectDrawn(QRect(bandOrigin_, pos).normalized());
        } else if (d.x() <= -kMinDrag) {
            emit undoZoomRequested();
        }
    }
    if (click && event->button() == Qt::LeftButton) {
        // The legend is tested first because it can lie over curves, so an entry wins over a curve
        // beneath it.
        if (WaveLegendItem* item = legendItemAt(pos)) {
            emit legendEntryClicked(item->slot());
        } else if (event->modifiers() == Qt::ControlModifier) {
            if (WaveCurve* c = curveAt(pos)) emit curveCtrlClicked(c);
        }
    } else if (click && event->button() == Qt::RightButton) {
        if (WaveLegendItem* item = legendItemAt(pos)) {
            emit legendEntryRightClicked(item->slot(), mapToGlobal(pos));
        } else if (!(legend && legend->realVisibility() && legend->outerRect().contains(pos))) {
            // A right click on the legend that hits no entry does nothing.
            emit contextMenuWanted(mapToGlobal(pos));
        }
    }
    QCustomPlot::mouseReleaseEvent(event);
}

void WaveChart::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    // A purely horizontal turn has dy 0 and is not reported.
    if (dy != 0) emit wheelTurned(dy > 0, event->modifiers());
    // Accepting the event keeps a surrounding scroll area from scrolling too. The base handler is
    // not called, so the plot does no wheel zoom of its own.
    event->accept();
}

void WaveChart::leaveEvent(QEvent* event) {
    emit mouseLeft();
    QCustomPlot::leaveEvent(event);
}
