// One chart slot drawn on the chart: a plottable that reads its slot's point store and
// draws, per pixel column, only what the column needs (see decimate()), so a repaint costs
// in proportion to the pixels whatever the number of points. Optional point labels show
// each drawn point's value above it with an arrow of 30 pixels.
#pragma once

#include <qcustomplot.h>

#include <vector>

#include "wave/wave_spans_core.h"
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
    // Rectangles the last repaint filled instead of drawing the polyline (0 when it drew
    // the line).
    std::size_t lastFilledRects() const { return filled_; }

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    // Whether the next thing drawn on this curve's layer is a curve too.
    bool nextDrawnIsCurve() const;
    void drawLabels(QCPPainter* painter, const QVector<QPointF>& pixels) const;

    const zyr::wave::WaveStore* store_;
    bool drawAll_ = false;
    bool labels_ = false;
    std::vector<zyr::wave::WavePoint> line_;
    QVector<QPointF> pixels_;
    // What the line of the last repaint was made from.
    struct LineKey {
        uint64_t revision = 0;
        double keyLower = 0, keyUpper = 0, valueLower = 0, valueUpper = 0;
        double keyPixelLower = 0, keyPixelUpper = 0, valuePixelLower = 0, valuePixelUpper = 0;
        int columns = 0;
        QRect clip;
        bool all = false;
        bool keyLogarithmic = false;
        bool valueLogarithmic = false;
        bool valid = false;
        bool operator==(const LineKey&) const = default;
    };
    LineKey lineKey_;
    bool rectsValid_ = false;  // rects_ are the columns of line_
    std::size_t filled_ = 0;
    // Kept between repaints so a repaint allocates nothing.
    zyr::wave::ColumnRuns runs_;
    std::vector<zyr::wave::PixelPoint> runPoints_;
    std::vector<zyr::wave::PixelRect> rects_;
    QVector<QRect> qrects_;
};
