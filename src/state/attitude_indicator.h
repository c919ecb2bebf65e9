// Attitude indicator of a glass cockpit: a horizon with a pitch ladder that rolls and
// pitches behind a fixed aircraft symbol, a roll scale with a sky pointer, and readouts of
// roll, pitch and course. Drawn with QPainter; scales with its (square) size.
//
// What never moves (the background around the face, the bezel, the roll scale and the
// aircraft symbol) is drawn once per size into a layer; each repaint fills the horizon, lays
// the layer over it (its hole is the face) and writes the readouts. The widget paints every
// pixel it covers, so its parent is not repainted under it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class QPainter;

class AttitudeIndicator : public QWidget {
    Q_OBJECT
public:
    explicit AttitudeIndicator(QWidget* parent = nullptr);

    // Degrees. Positive roll banks right (horizon turns anticlockwise), positive pitch is
    // nose up (horizon moves down), course is the heading shown in the readout.
    void setRoll(double degrees);
    void setPitch(double degrees);
    void setCourse(double degrees);
    double roll() const { return roll_; }
    double pitch() const { return pitch_; }
    double course() const { return course_; }

    void setSkyColor(const QColor& color);
    QColor skyColor() const { return sky_; }
    static QColor restSkyColor() { return QColor(180, 128, 255); }

    QSize sizeHint() const override { return {300, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Face;
    void drawHorizon(QPainter& p, const Face& face) const;
    void drawPitchLadder(QPainter& p, const Face& face, double pxPerDeg, double pitchPx) const;
    void drawRollScale(QPainter& p, const Face& face) const;
    void drawAircraftSymbol(QPainter& p, const Face& face) const;
    void drawReadouts(QPainter& p, const Face& face) const;
    const QPixmap& readoutBox(const QSizeF& box, double unit, qreal dpr, double& margin) const;
    Face face() const;
    const QPixmap& caseLayer();

    double roll_ = 0, pitch_ = 0, course_ = 0;
    QColor sky_ = restSkyColor();
    QPixmap case_;                // the fixed layer; null when it must be drawn again
    mutable QImage horizon_;      // sky and ground of the last repaint, kept for its memory
    mutable QPixmap readoutBox_;  // the readouts' box for readoutBoxSize_
    mutable QSizeF readoutBoxSize_;
};
