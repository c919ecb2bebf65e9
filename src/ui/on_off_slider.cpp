/*
 * Draws a checkable button as a sliding switch and announces a new position before taking it.
 * Clicks and setPosition() each emit the announcement themselves, then the base class changes the
 * state and the toggled signal updates the caption.
 */
#include "ui/on_off_slider.h"

#include <QPainter>

OnOffSlider::OnOffSlider(const QString& objectName, bool on, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(objectName);
    setCheckable(true);
    setChecked(on);
    // Set by hand because the toggled connection does not exist yet.
    setText(on ? onText_ : offText_);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::toggled, this, [this](bool now) { setText(now ? onText_ : offText_); });
}

void OnOffSlider::setCaptions(const QString& onText, const QString& offText) {
    onText_ = onText;
    offText_ = offText;
    setText(isChecked() ? onText_ : offText_);
}

void OnOffSlider::setPosition(bool on) {
    if (on == isChecked()) return;
    // Slots run before the change, so position() still returns the old value there; the new one is
    // the argument.
    emit aboutToChange(on);
    setChecked(on);
}

// Qt calls this for a click but not for setChecked(), so setPosition() does not announce twice,
// and a direct setChecked() announces nothing.
void OnOffSlider::nextCheckState() {
    emit aboutToChange(!isChecked());
    QAbstractButton::nextCheckState();
}

void OnOffSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(on ? QColor(60, 160, 80) : QColor(200, 200, 200));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // At 64 x 24 the track is 62 x 22 and the knob 18 wide, starting at x = 43 when on and x = 3
    // when off.
    const qreal knob = r.height() - 4;
    const QRectF k(on ? r.right() - knob - 2 : r.left() + 2, r.top() + 2, knob, knob);
    p.setBrush(Qt::white);
    p.drawEllipse(k);
    p.setPen(on ? Qt::white : QColor(60, 60, 60));
    // The caption gets the side the knob leaves free, 36 wide in both positions at that size.
    const QRectF textArea = on ? QRectF(r.left() + 4, r.top(), r.width() - knob - 8, r.height())
                               : QRectF(k.right() + 2, r.top(), r.right() - k.right() - 6, r.height());
    p.drawText(textArea, Qt::AlignCenter, text());
}
