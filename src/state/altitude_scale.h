// Vertical altitude tape: a scale that slides behind a fixed pointer, showing a window of
// 25 units around the current position, with the value in a box at the pointer.
#pragma once

#include <QWidget>

class AltitudeScale : public QWidget {
    Q_OBJECT
public:
    explicit AltitudeScale(QWidget* parent = nullptr);

    void setPosition(double value);
    double position() const { return position_; }
    static constexpr double span = 25.0;  // units visible over the widget's height

    QSize sizeHint() const override { return {64, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double position_ = 0;
};
