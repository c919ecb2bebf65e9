/*
 * Makes a label act as a double-clickable caption: while the pointer is over it a timer switches
 * its style between red and the default, and leaving stops the timer and restores the default.
 */
#include "state/blink_label.h"

#include <QMouseEvent>
#include <QTimer>

BlinkLabel::BlinkLabel(const QString& text, const QString& hint, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
    blink_ = new QTimer(this);
    blink_->setInterval(blinkInterval);
    connect(blink_, &QTimer::timeout, this, &BlinkLabel::toggle);
}

bool BlinkLabel::blinking() const { return blink_->isActive(); }

void BlinkLabel::toggle() {
    dim_ = !dim_;
    setStyleSheet(dim_ ? QStringLiteral("color: #d02020;") : QString());
}

void BlinkLabel::enterEvent(QEnterEvent* event) {
    blink_->start();
    // Turns red at once instead of after the first 300 ms interval.
    toggle();
    QLabel::enterEvent(event);
}

void BlinkLabel::leaveEvent(QEvent* event) {
    blink_->stop();
    // Reset so that the next entry starts with red again.
    dim_ = false;
    setStyleSheet(QString());
    QLabel::leaveEvent(event);
}

void BlinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}
