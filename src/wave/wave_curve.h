// One chart slot drawn on the chart: a plottable that reads its slot's point store and
// draws, per pixel column, only what the column needs (see decimate()), so a repaint costs
// in proportion to the pixels whatever the number of points. Optional point labels show
// each drawn point's value above it with an arrow of 30 pixels.
#pragma once

#include <qcustomplot.h>

#include <vector>

#include "wave/wave_store_core.h"

class WaveCurve : public QCPAbstractPlottable {
    Q_OBJECT
public:
    WaveCurve(QCPAxis* keyAxis, QCPAxis* valueAxis, const zyr::wave::WaveStore* store);

    const zyr::wave::WaveStore& store() const { return *store_; }
    // Draw every point of the visible range instead of the per-column reduction.
    void setDrawAllPoints(bool on) { drawAll_ = on; }
    bool drawAllPoints() const { return drawAll_; }
    void setLabelsShown(bool on) { labels_ = on; }
    bool labelsShown() const { return labels_; }
    // Points in the polyline of the last repaint (for tests and benchmarks).
    std::size_t lastDrawnPoints() const { return line_.size(); }

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    void drawLabels(QCPPainter* painter, const QVector<QPointF>& pixels) const;

    const zyr::wave::WaveStore* store_;
    bool drawAll_ = false;
    bool labels_ = false;
    std::vector<zyr::wave::WavePoint> line_;
    QVector<QPointF> pixels_;
};
