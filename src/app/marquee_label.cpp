#include "marquee_label.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kStepPixels = 2;
constexpr int kStepMs = 40;
}  // namespace

MarqueeLabel::MarqueeLabel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RzMarqueeStatus1"));
    setToolTip(QStringLiteral("ZYR广告条"));
    setCursor(Qt::PointingHandCursor);
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &MarqueeLabel::step);
    timer_.start();
}

void MarqueeLabel::setCaption(const QString& text) {
    text_ = text;
    offset_ = 0;
    update();
}

void MarqueeLabel::setScroll(Scroll s) {
    scroll_ = s;
    offset_ = 0;
    if (s == Scroll::None) timer_.stop();
    else timer_.start();
    update();
}

void MarqueeLabel::step() {
    if (scroll_ == Scroll::None) return;
    offset_ += kStepPixels;
    if (offset_ > width() + fontMetrics().horizontalAdvance(text_)) offset_ = 0;
    update();
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int y = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    const int x = scroll_ == Scroll::None ? 4 : width() - offset_;
    p.drawText(x, y, text_);
}

void MarqueeLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked();
}
