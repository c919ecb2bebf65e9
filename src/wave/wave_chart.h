// The waveform chart widget: the chart library's plot with the mouse rules of the
// waveform page. Dragging a rectangle to the right zooms into it, dragging to the left
// undoes the last zoom; the wheel, a right click on a legend entry, a right click
// elsewhere, Ctrl+click on a curve and leaving the widget are reported as signals. The page
// decides what they do.
#pragma once

#include <qcustomplot.h>

class QRubberBand;
class WaveCurve;
class WaveLegendItem;

class WaveChart : public QCustomPlot {
    Q_OBJECT
public:
    explicit WaveChart(QWidget* parent = nullptr);

    // The legend entry at a widget position, or null.
    WaveLegendItem* legendItemAt(const QPointF& pos) const;
    // The curve under a widget position, or null.
    WaveCurve* curveAt(const QPointF& pos) const;

signals:
    void zoomRectDrawn(const QRect& pixels);
    void undoZoomRequested();
    void wheelTurned(bool up, Qt::KeyboardModifiers modifiers);
    void legendEntryRightClicked(int slot, const QPoint& globalPos);
    void contextMenuWanted(const QPoint& globalPos);
    void curveCtrlClicked(WaveCurve* curve);
    void legendEntryClicked(int slot);
    void mouseLeft();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRubberBand* band_ = nullptr;
    QPoint bandOrigin_;
    bool banding_ = false;
    QPoint pressPos_;
};
