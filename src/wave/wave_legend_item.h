// A legend entry of the waveform chart: a check box that shows whether its slot is drawn,
// then the slot's title in the slot's colour, optionally followed by its newest value.
#pragma once

#include <qcustomplot.h>

class WaveCurve;

class WaveLegendItem : public QCPAbstractLegendItem {
    Q_OBJECT
public:
    WaveLegendItem(QCPLegend* legend, WaveCurve* curve, int slot);

    int slot() const { return slot_; }
    WaveCurve* curve() const { return curve_; }
    // Show the slot's newest value after its title.
    void setShowValue(bool on) { showValue_ = on; }
    QString text() const;
    // The check box's square, in widget pixels.
    QRect checkBoxRect() const;

protected:
    void draw(QCPPainter* painter) override;
    QSize minimumOuterSizeHint() const override;

private:
    WaveCurve* curve_;
    int slot_;
    bool showValue_ = false;
};
